// The game for a screen reader and the keys in a real browser (Debian's chromium, headless, phone
// size): the polite status region, the controls mirrored as buttons over the canvas, Tab and Enter,
// a hidden page's silence, and the browser's reduced-motion wish.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, tempProfile, removeProfile, startServer, openGame } from './browser.mjs';
import { startConstruction } from './scripts.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let server;
let browser;
let profile;
before(async () => {
  server = await startServer();
  profile = tempProfile();
  browser = await launch({ profile });
});
after(async () => {
  await browser.close().catch(() => {});
  removeProfile(profile);
  await server.close();
});

const state = (tab) => tab.evaluate(() => window.skylift.state());
// Everything the status region has said since the page loaded, a line each: two announcements a
// frame apart (the first hint, then the line about keeping the city) are both heard, whichever the
// region shows last.
const spoken = (tab) => tab.evaluate(() => window.saidAloud.join('\n'));
const hearing = (tab) =>
  tab.evaluateOnNewDocument(() => {
    window.saidAloud = [];
    document.addEventListener('DOMContentLoaded', () => {
      const live = document.getElementById('live');
      new MutationObserver(() => {
        if (live.textContent) window.saidAloud.push(live.textContent);
      }).observe(live, { childList: true, characterData: true, subtree: true });
    });
  });
const mirror = (tab) =>
  tab.evaluate(() =>
    [...document.querySelectorAll('#controls button')].map((b) => ({
      id: b.dataset.control,
      label: b.textContent,
      box: b.getBoundingClientRect().toJSON(),
    })),
  );
const focusedControl = (tab) => tab.evaluate(() => document.activeElement?.dataset?.control ?? null);

// Each test is a new player: what an earlier test left in the profile (a construction it left
// unfinished is offered again at the next start) must not stand in its way.
async function openNew(options) {
  const blank = await browser.newPage();
  const storage = await blank.createCDPSession();
  await storage.send('Storage.clearDataForOrigin', {
    origin: new URL(server.url).origin,
    storageTypes: 'all',
  });
  await blank.close();
  return openGame(browser, server.url, options);
}

async function play(tab, script) {
  const result = await tab.evaluate((s) => window.skylift.run(s), script);
  assert.equal(result.status, 0, result.output);
}

// Polls the page until `check` gives a truthy value (the game runs between polls).
async function until(tab, check, what, seconds = 15) {
  for (let i = 0; i < seconds * 10; ++i) {
    const value = await check(tab);
    if (value) return value;
    await sleep(100);
  }
  assert.fail(`timed out waiting for ${what}`);
}

describe('a screen reader', () => {
  test('hears the hint, finds the buttons over their pictures, and presses them', async () => {
    const tab = await openNew({ args: ['--seed', '5'], beforeLoad: hearing });
    await until(tab, async (t) => (await spoken(t)).includes('Choose a building'), 'the first hint said');
    const live = await tab.evaluate(() => {
      const region = document.getElementById('live');
      return { role: region.getAttribute('role'), polite: region.getAttribute('aria-live') };
    });
    assert.deepEqual(live, { role: 'status', polite: 'polite' });

    const controls = await until(
      tab,
      async (t) => {
        const list = await mirror(t);
        return list.some((c) => c.id === 'BuildingButton_0') && list;
      },
      'the mirrored buttons',
    );
    const labels = controls.map((c) => c.label);
    for (const name of ['Next stage', 'Settings', 'Building type 1'])
      assert.ok(labels.includes(name), `${name} among ${labels}`);
    // Each lies over the game's own picture of it.
    const type1 = controls.find((c) => c.id === 'BuildingButton_0');
    const drawn = await tab.evaluate(() => window.skylift.locate('BuildingButton_0'));
    assert.ok(Math.abs(type1.box.x + type1.box.width / 2 - drawn.x) < 2, 'centred on the type button');
    assert.ok(Math.abs(type1.box.y + type1.box.height / 2 - drawn.y) < 2);
    // Pressing it as a screen reader does (a click on the element) chooses the type; the lit cells
    // become buttons too, and pressing one opens the parameters window, which says what it shows.
    await tab.evaluate(() => document.querySelector('#controls [data-control="BuildingButton_0"]').click());
    const cell = await until(
      tab,
      async (t) => (await mirror(t)).find((c) => c.id.startsWith('cell ')),
      'a cell',
    );
    assert.match(cell.label, /^Cell \d+, \d+$/);
    await tab.evaluate((id) => document.querySelector(`#controls [data-control="${id}"]`).click(), cell.id);
    await until(tab, async (t) => (await state(t)).windows.ParametersWindow, 'the parameters window');
    await until(
      tab,
      async (t) => /Buttons: .*Build/.test(await spoken(t)),
      'the window said with its buttons',
    );
    await tab.close();
  });
});

describe('the keys', () => {
  test('Tab moves the focus over the buttons, Enter presses, Escape closes, Space drops', async () => {
    const tab = await openNew({ args: ['--seed', '6'], beforeLoad: hearing });
    await until(tab, async (t) => (await mirror(t)).length > 0, 'the mirrored buttons');
    await tab.keyboard.press('Tab');
    const first = await until(tab, (t) => focusedControl(t), 'the page focus on a control');
    assert.equal((await state(tab)).access.focused, first, 'the game and the page agree');
    assert.equal(first, 'RecordsButton', 'the first control of the top row');
    await tab.keyboard.press('Tab');
    await until(tab, async (t) => (await focusedControl(t)) === 'AdvanceButton', 'the stage button next');
    await tab.keyboard.press('Enter');
    await until(tab, async (t) => (await state(t)).windows.StageWindow, 'the stage window');
    await until(tab, async (t) => (await spoken(t)).includes('Go to stage 2?'), 'the stage window said');
    await tab.keyboard.press('Escape');
    await until(tab, async (t) => !(await state(t)).windows.StageWindow, 'the stage window closed');

    await play(tab, startConstruction());
    await play(tab, 'wait-until construction.droneState == "MovingBetween2And3" 20\nwait 1\n');
    await tab.keyboard.press('Space');
    await until(
      tab,
      async (t) => (await state(t)).construction.placedBlocks >= 1,
      'a block dropped by Space',
    );
    await until(tab, async (t) => /Block 1 of \d+/.test(await spoken(t)), 'the drop said');
    await tab.close();
  });
});

describe('a hidden page', () => {
  test('is silent and holds its clock, and takes up again when shown', async () => {
    const tab = await openNew({ args: ['--seed', '7'], beforeLoad: hearing });
    await play(tab, startConstruction());
    const other = await browser.newPage();
    await other.bringToFront();
    const away = await until(
      tab,
      async (t) => {
        const s = await state(t);
        return s.access.hidden && s;
      },
      'the game out of sight',
    );
    assert.equal(away.sound.silenced, true);
    await tab.bringToFront();
    const back = await until(
      tab,
      async (t) => {
        const s = await state(t);
        return !s.access.away && s.frame > away.frame + 30 && s;
      },
      'the game back',
    );
    assert.equal(back.sound.silenced, false);
    await other.close();
    await tab.close();
  });
});

describe('the text size', () => {
  test('the page follows the game: its own notices now, its loading screen at the next visit', async () => {
    const tab = await openNew({ args: ['--seed', '8'] });
    const pageScale = (t) =>
      t.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--text-scale').trim());
    await play(
      tab,
      'click SettingsButton\nclick TextSizeButton\nwait 0.2\nexpect access.textSize == "Large"\nclick SettingsCloseButton\n',
    );
    await until(tab, async (t) => (await pageScale(t)) === '1.3', 'the page at 1.3');
    const notice = await tab.evaluate(() =>
      parseFloat(getComputedStyle(document.getElementById('notice')).fontSize),
    );
    assert.ok(Math.abs(notice - 17 * 1.3) < 0.1, `the notice at ${notice}px`);
    await tab.reload();
    assert.equal(await pageScale(tab), '1.3', 'kept for the loading screen');
    await tab.close();
  });
});

describe('a browser that asks for reduced motion', () => {
  test('calms the game until the player chooses otherwise', async () => {
    const tab = await openNew({
      args: ['--seed', '8'],
      beforeLoad: (t) => t.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]),
    });
    await until(tab, async (t) => (await state(t)).access.calmMotion, 'calm motion');
    await play(
      tab,
      'click SettingsButton\nclick CalmMotionButton\nclick SettingsCloseButton\nexpect access.calmMotion == false\n',
    );
    await tab.close();
  });
});

describe('a browser whose first language is Russian', () => {
  test('the page and the game speak Russian, and the settings switch back to English', async () => {
    const tab = await openGame(browser, server.url, {
      args: ['--seed', '9'],
      beforeLoad: (t) =>
        t.evaluateOnNewDocument(() => {
          Object.defineProperty(navigator, 'languages', { get: () => ['ru-RU', 'en-US'] });
          Object.defineProperty(navigator, 'language', { get: () => 'ru-RU' });
        }),
    });
    const page = await tab.evaluate(() => ({
      lang: document.documentElement.lang,
      name: document.getElementById('canvas').getAttribute('aria-label'),
    }));
    assert.deepEqual(page, { lang: 'ru', name: 'Skylift, игра' });
    const s = await state(tab);
    assert.equal(s.access.language, 'ru');
    assert.ok(
      (await mirror(tab)).some((c) => c.label === 'Настройки'),
      'the mirrored controls are named in Russian',
    );
    await play(tab, 'click SettingsButton\nclick LanguageButton\nframes 3\nexpect access.language == "en"\n');
    await until(
      tab,
      async (t) => (await mirror(t)).some((c) => c.label === 'Settings'),
      'the mirror in English',
    );
    await tab.close();
  });
});
