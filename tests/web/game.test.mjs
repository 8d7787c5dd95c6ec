// The game in a real browser: Debian's chromium, headless with software WebGL2, at a phone's size
// (390x844 CSS pixels at a pixel ratio of 3, touch), driven through puppeteer-core. Each group starts
// its own browser with a fresh profile; the built page (scripts/web) is served on 127.0.0.1.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, writeFileSync, mkdirSync, readdirSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, tempProfile, removeProfile, startServer, openGame, root, PHONE } from './browser.mjs';
import { buildFirstBuilding, playConstruction, startConstruction, states } from './scripts.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const shots = join(root, 'build', 'web-test-shots');
mkdirSync(shots, { recursive: true });

let server;
before(async () => {
  server = await startServer();
});
after(async () => {
  await server.close();
});

// One browser with its own profile for a group of tests; `keep` leaves the profile for the next.
function withBrowser({ profile = tempProfile(), extraArgs } = {}) {
  const b = { profile, browser: null };
  b.start = async () => {
    b.browser = await launch({ profile: b.profile, extraArgs });
    return b.browser;
  };
  b.stop = async () => {
    if (b.browser) await b.browser.close().catch(() => {});
    b.browser = null;
  };
  b.remove = async () => {
    await b.stop();
    removeProfile(b.profile);
  };
  return b;
}

// A group's own browser (a fresh profile), started before its tests and removed after them.
function ownBrowser(options) {
  const b = withBrowser(options);
  before(() => b.start());
  after(() => b.remove());
  return b;
}

// A group whose tests share one browser (a fresh profile) and the game open in it: `game.tab`.
function sharedGame(options = {}) {
  const game = { browser: withBrowser(), tab: null };
  before(async () => {
    await game.browser.start();
    game.tab = await openGame(game.browser.browser, server.url, options);
  });
  after(() => game.browser.remove());
  return game;
}

const state = (tab) => tab.evaluate(() => window.skylift.state());
const locate = (tab, what) => tab.evaluate((w) => window.skylift.locate(w), what);
const run = (tab, script) => tab.evaluate((s) => window.skylift.run(s), script);
const synced = (tab) => tab.evaluate(() => window.skylift.synced());

// Plays a script in the page; its STATE lines, after checking that it ran to its end.
async function play(tab, script) {
  const result = await run(tab, script);
  assert.equal(result.status, 0, result.output);
  return states(result.output);
}

// Touches sent straight to the page (puppeteer's touchscreen has one finger): `points` are every
// finger on the screen after the event.
async function fingers(tab) {
  const session = await tab.createCDPSession();
  return (type, points) => session.send('Input.dispatchTouchEvent', { type, touchPoints: points });
}

// Resolves once the page has drawn two more animation frames, so that the game has seen what came before.
const nextFrames = (tab) =>
  tab.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));

// Where `what` stands once a frame has passed with it in the same place: the UI of a scene that has
// just been loaded is laid out in its first frames, and a place read before then is not where the
// element will be when the tap arrives.
async function settledPlace(tab, what) {
  let point = await locate(tab, what);
  for (let tries = 0; tries < 20; ++tries) {
    const frame = (await state(tab)).frame;
    const end = Date.now() + 2000;
    while ((await state(tab)).frame === frame && Date.now() < end) await sleep(10);
    const again = await locate(tab, what);
    if (point && again && point.x === again.x && point.y === again.y) return again;
    point = again;
  }
  return point;
}

async function tapOn(tab, what) {
  const point = await settledPlace(tab, what);
  assert.ok(point, `${what} is shown`);
  await tab.touchscreen.tap(point.x, point.y);
}

// What a failed wait shows of the game: the scene, the open windows, the hint on screen.
function glance(s) {
  if (!s) return 'not running';
  const open = Object.entries(s.windows ?? {})
    .filter(([, shown]) => shown)
    .map(([name]) => name);
  return JSON.stringify({
    scene: s.scene,
    windows: open,
    hint: s.hints?.shown ?? null,
    overlay: s.ads?.overlay,
  });
}

async function waitFor(tab, holds, what, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const s = await state(tab);
    if (holds(s)) return s;
    if (Date.now() > end) {
      const shot = join(shots, `timed-out-${what.replace(/[^a-z0-9]+/gi, '-')}.png`);
      await tab.screenshot({ path: shot }).catch(() => {});
      assert.fail(`timed out waiting for ${what}; the game: ${glance(s)}; the screen: ${shot}`);
    }
    await sleep(50);
  }
}

// The pixels of a screenshot (RGB, every `step`-th pixel of the region, row by row), decoded by the
// browser itself.
async function pixels(tab, png, { x = 0, y = 0, width = null, height = null, step = 1 } = {}) {
  return tab.evaluate(
    async (base64, region) => {
      // Decoded from the bytes: the page's policy lets it fetch nothing but its own files.
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const canvas = new OffscreenCanvas(image.width, image.height);
      const g = canvas.getContext('2d');
      g.drawImage(image, 0, 0);
      const w = region.width ?? image.width - region.x;
      const h = region.height ?? image.height - region.y;
      const data = g.getImageData(region.x, region.y, w, h).data;
      const out = [];
      for (let i = 0; i < w * h; i += region.step) out.push([data[4 * i], data[4 * i + 1], data[4 * i + 2]]);
      return { width: image.width, height: image.height, rgb: out };
    },
    Buffer.from(png).toString('base64'),
    { x, y, width, height, step },
  );
}

// How many different colours a screenshot holds (a blank or one-colour page has one or two).
async function colours(tab, png) {
  const { rgb } = await pixels(tab, png, { step: 61 });
  return new Set(rgb.map(([r, g, b]) => (r << 16) | (g << 8) | b)).size;
}

describe('the page at phone size', () => {
  const game = sharedGame();

  test('the planning scene draws, filling the screen at the capped pixel ratio', async () => {
    const { tab } = game;
    const s = await state(tab);
    assert.equal(s.scene, 'PlanningScene');
    const size = await tab.evaluate(() => {
      const c = document.getElementById('canvas');
      return {
        w: c.width,
        h: c.height,
        cssW: c.clientWidth,
        cssH: c.clientHeight,
        scroll: document.scrollingElement.scrollHeight,
      };
    });
    assert.deepEqual([size.cssW, size.cssH], [PHONE.width, PHONE.height]);
    assert.deepEqual([size.w, size.h], [PHONE.width * 2, PHONE.height * 2]);
    assert.ok(size.scroll <= PHONE.height, 'nothing to scroll');
    assert.deepEqual(s.gridSize > 0 && s.labels.CoinsText.length > 0, true);
    const png = await tab.screenshot({ path: join(shots, 'planning.png') });
    assert.ok((await colours(tab, png)) > 50, 'the screenshot shows a picture');
  });

  test('the canvas follows a turn to landscape and back', async () => {
    const { tab } = game;
    const size = () =>
      tab.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    const drawn = await tab.evaluate(() => window.skylift.framesDrawn());
    await tab.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width });
    await tab.waitForFunction(
      (w) => document.getElementById('canvas').width === w,
      { timeout: 10000 },
      PHONE.height * 2,
    );
    assert.deepEqual(await size(), [PHONE.height * 2, PHONE.width * 2]);
    await tab.waitForFunction((d) => window.skylift.framesDrawn() > d, { timeout: 10000 }, drawn);
    await tab.screenshot({ path: join(shots, 'landscape.png') });
    await tab.setViewport(PHONE);
    await tab.waitForFunction(
      (w) => document.getElementById('canvas').width === w,
      { timeout: 10000 },
      PHONE.width * 2,
    );
    assert.deepEqual(await size(), [PHONE.width * 2, PHONE.height * 2]);
  });

  // Sideways the page lays the game out for a wide, short screen: a finger 23 CSS pixels off a
  // button's middle, toward its corner, still presses it, so every target is at least 46 CSS pixels
  // across each way (the game's own tests hold it to 48).
  test('held sideways, the buttons are still a finger wide', async () => {
    const { tab } = game;
    await tab.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width });
    await tab.waitForFunction(
      (w) => document.getElementById('canvas').width === w,
      { timeout: 10000 },
      PHONE.height * 2,
    );
    const offCentre = async (what) => {
      const point = await settledPlace(tab, what);
      assert.ok(point, `${what} is shown sideways`);
      await tab.touchscreen.tap(point.x - 23, point.y + 23);
    };
    await offCentre('BuildingButton_0');
    await waitFor(
      tab,
      (s) => s.pending.selectedBuildingTypeIndex === 0,
      'type 1 chosen by a tap near its corner',
    );
    await offCentre('BuildingButton_0');
    await waitFor(tab, (s) => s.pending.selectedBuildingTypeIndex === -1, 'the choice dropped again');
    await offCentre('SettingsButton');
    await waitFor(tab, (s) => s.windows.SettingsWindow === true, 'the settings open');
    await tab.screenshot({ path: join(shots, 'landscape-settings.png') });
    await offCentre('SettingsCloseButton');
    await waitFor(tab, (s) => s.windows.SettingsWindow === false, 'the settings closed');
    await tab.setViewport(PHONE);
    await tab.waitForFunction(
      (w) => document.getElementById('canvas').width === w,
      { timeout: 10000 },
      PHONE.width * 2,
    );
  });

  test('typing on the numeric keyboard reaches the block field', async () => {
    const { tab } = game;
    await tapOn(tab, 'BuildingButton_0');
    const lit = (await waitFor(tab, (s) => s.planning.litCells.length > 0, 'lit cells')).planning.litCells;
    await tapOn(tab, `cell ${lit[0][0]} ${lit[0][1]}`);
    await waitFor(tab, (s) => s.windows.ParametersWindow, 'the parameters window');
    await tapOn(tab, 'BlocksInput');
    // The page's text box takes the focus at the next frame the game steps.
    await tab.waitForFunction(() => document.activeElement && document.activeElement.id === 'text-box', {
      timeout: 10000,
    });
    const box = await tab.evaluate(() => ({
      id: document.activeElement.id,
      mode: document.activeElement.getAttribute('inputmode'),
    }));
    assert.deepEqual(box, { id: 'text-box', mode: 'numeric' });
    await tab.keyboard.type('12');
    await waitFor(tab, (s) => s.labels.BlocksInput === '12', 'the typed count');
    await tab.keyboard.press('Enter');
    const s = await waitFor(
      tab,
      (s) => s.labels.ParamsPopulationText === '120',
      'the population of 12 blocks',
    );
    assert.equal(s.labels.BlocksInput, '12');
    assert.equal(await tab.evaluate(() => document.activeElement.id), '', 'the keyboard is put away');
  });

  test('the back gesture closes the open window and stays in the game', async () => {
    const { tab } = game;
    assert.equal((await state(tab)).windows.ParametersWindow, true);
    await tab.goBack();
    const s = await waitFor(tab, (s) => !s.windows.ParametersWindow, 'the window to close');
    assert.equal(s.scene, 'PlanningScene');
    assert.ok(await tab.evaluate(() => !!window.skylift), 'still the game page');
  });

  test('sound starts with the first touch', async () => {
    const { tab } = game;
    const before = await tab.evaluate(
      () => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state,
    );
    await tab.touchscreen.tap(20, 300);
    await sleep(300);
    const after = await tab.evaluate(() => Module.SDL2.audioContext.state);
    assert.ok(before !== undefined, 'the game opened its audio');
    assert.equal(after, 'running');
  });
});

describe('a phone with a cut-out and a home bar', () => {
  const b = ownBrowser();

  test('the banner stays clear of the bottom inset', async () => {
    const tab = await openGame(b.browser, server.url);
    await waitFor(tab, (s) => s.ads.bannerShown, 'the banner');
    await sleep(500);
    const plain = await bannerGap(tab);
    assert.ok(plain !== null && plain < 2, `the banner sits on the bottom edge (${plain} px above it)`);
    const session = await tab.createCDPSession();
    await session.send('Emulation.setSafeAreaInsetsOverride', {
      insets: { top: 47, bottom: 34, left: 0, right: 0 },
    });
    const end = Date.now() + 10000;
    let gap = plain;
    while (Math.abs(gap - 34) > 1.5 && Date.now() < end) {
      await sleep(200);
      gap = await bannerGap(tab);
    }
    await tab.screenshot({ path: join(shots, 'safe-area.png') });
    assert.ok(Math.abs(gap - 34) <= 1.5, `the banner is ${gap} CSS px above the bottom edge`);
  });
});

// How far above the bottom edge of the screen the banner's lowest row is, in CSS pixels (null when no
// banner is seen): the banner is the light cream strip across the bottom of the screen.
async function bannerGap(tab) {
  const png = await tab.screenshot();
  const width = PHONE.width * PHONE.deviceScaleFactor;
  const height = PHONE.height * PHONE.deviceScaleFactor;
  const { rgb } = await pixels(tab, png, {
    x: Math.floor(width * 0.05),
    y: height / 2,
    width: 1,
    height: height / 2,
  });
  for (let i = rgb.length - 1; i >= 0; --i) {
    const [r, g, b] = rgb[i];
    if (r > 235 && g > 235 && b > 220 && b < 245) return (rgb.length - 1 - i) / PHONE.deviceScaleFactor;
  }
  return null;
}

describe('playing with the fingers', () => {
  const game = sharedGame();

  test('two fingers spread on the island zoom in, and closed again zoom out to the whole grid', async () => {
    const { tab } = game;
    const whole = (await waitFor(tab, (s) => s.planning && !s.ads.overlay, 'the island')).planning
      .orthographicSize;
    const [a, b] = [await locate(tab, 'cell 1 1'), await locate(tab, 'cell 2 2')];
    const middle = { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 };
    const touch = await fingers(tab);
    const pinch = async (from, to) => {
      const at = (half) => [
        { x: middle.x - half, y: middle.y, id: 1 },
        { x: middle.x + half, y: middle.y, id: 2 },
      ];
      await touch('touchStart', at(from).slice(0, 1));
      await touch('touchStart', at(from));
      await nextFrames(tab);
      for (let i = 1; i <= 10; ++i) {
        await touch('touchMove', at(from + ((to - from) * i) / 10));
        await nextFrames(tab);
      }
      await touch('touchEnd', at(to).slice(0, 1));
      await touch('touchEnd', []);
      await nextFrames(tab);
      return (await state(tab)).planning.orthographicSize;
    };
    const zoomed = await pinch(30, 110);
    assert.ok(zoomed < whole * 0.6, `spread: ${zoomed} from ${whole}`);
    const back = await pinch(110, 20);
    assert.ok(Math.abs(back - whole) < 1e-3 * whole, `closed: ${back}, the whole grid is ${whole}`);
    const s = await state(tab);
    assert.equal(s.windows.ParametersWindow, false, 'a pinch chooses no cell');
    // The page allows zoom, but a pinch over the game is the game's: the page itself stays at 1.
    assert.equal(await tab.evaluate(() => window.visualViewport.scale), 1, 'the page did not zoom');
  });

  test('a first building is played to the end with taps on the canvas and confirmed', async () => {
    const { tab } = game;
    await tapOn(tab, 'BuildingButton_0');
    await waitFor(tab, (s) => s.planning.litCells.length > 0, 'lit cells');
    await tapOn(tab, 'cell 1 1');
    await waitFor(tab, (s) => s.windows.ParametersWindow, 'the parameters window');
    await tapOn(tab, 'ParamsConfirmButton');
    await waitFor(tab, (s) => s.scene === 'ConstructionScene', 'the construction');
    // A steady hand: each block is let go a second and a half into the drone's sweep, the finger on
    // the middle of the sky, away from every button.
    let sweepingSince = null;
    const end = Date.now() + 120000;
    for (;;) {
      const s = await state(tab);
      if (s.windows.ResultWindow) break;
      assert.ok(Date.now() < end, 'the construction ends');
      const sweeping = s.construction.blockHanging && s.construction.droneState === 'MovingBetween2And3';
      if (!sweeping) sweepingSince = null;
      else if (sweepingSince === null) sweepingSince = Date.now();
      else if (Date.now() - sweepingSince > 1500) {
        await tab.touchscreen.tap(PHONE.width / 2, PHONE.height * 0.4);
        sweepingSince = null;
      }
      await sleep(30);
    }
    const ended = await state(tab);
    assert.ok(ended.construction.placedBlocks >= 1, 'blocks landed');
    await tab.screenshot({ path: join(shots, 'result.png') });
    await tapOn(tab, 'ResultConfirmButton');
    const s = await waitFor(tab, (s) => s.scene === 'PlanningScene', 'the island');
    assert.equal(s.records.length, 1);
    assert.deepEqual([s.records[0].gridX, s.records[0].gridZ], [1, 1]);
  });

  test('a second finger makes no tap of its own', async () => {
    const { tab } = game;
    await waitFor(tab, (s) => s.buttons.BuildingButton_0.shown && !s.ads.overlay, 'the type buttons');
    await tapOn(tab, 'BuildingButton_0');
    await waitFor(tab, (s) => s.planning.selectionActive, 'the chosen type');
    const first = await settledPlace(tab, 'cell 0 0');
    const second = await settledPlace(tab, 'cell 3 3');
    const touch = await fingers(tab);
    // Finger one goes down on a cell, finger two on another, both lift: only the first one counts.
    await touch('touchStart', [{ x: first.x, y: first.y, id: 1 }]);
    await touch('touchStart', [
      { x: first.x, y: first.y, id: 1 },
      { x: second.x, y: second.y, id: 2 },
    ]);
    await touch('touchEnd', [{ x: first.x, y: first.y, id: 1 }]);
    await touch('touchEnd', []);
    const s = await waitFor(tab, (s) => s.windows.ParametersWindow, 'the parameters window');
    assert.deepEqual([s.pending.selectedGridX, s.pending.selectedGridY], [0, 0]);
  });
});

describe('the city is kept in the browser', () => {
  const b = withBrowser();
  let built;
  before(() => b.start());
  after(() => b.remove());

  test('a script of the native runner builds the first building in the page', async () => {
    const tab = await openGame(b.browser, server.url, { args: ['--seed', '5'] });
    built = (await play(tab, buildFirstBuilding())).at(-1);
    assert.equal(built.scene, 'PlanningScene');
    assert.equal(built.records.length, 1);
    assert.equal(await synced(tab), true);
    await tab.close();
  });

  test('a reload keeps the city, the coins and the stage, and credits the time between', async () => {
    assert.ok(built, 'the city was built');
    // The next visit an hour later: the wall clock starts there.
    const later = new Date(Date.parse(built.utc) + 3600 * 1000).toISOString();
    const tab = await openGame(b.browser, server.url, { args: ['--utc-start', later] });
    const s = await state(tab);
    assert.equal(s.records.length, 1);
    assert.deepEqual(s.records[0], built.records[0]);
    assert.equal(s.stage, built.stage);
    // An hour of the building's income, as twelve times what it earns in five minutes of play.
    const fiveMinutes = (await play(tab, 'wait 300\ndump\n'))[0].coins - s.coins;
    assert.ok(fiveMinutes > 0, 'the building earns');
    const hour = fiveMinutes * 12;
    const earned = s.coins - built.coins;
    assert.ok(
      Math.abs(earned - hour) <= hour * 0.03 + 12,
      `an hour's income: ${earned}, and ${fiveMinutes} in five minutes`,
    );
    await tab.close();
  });
});

describe('the tower of the day', () => {
  const b = ownBrowser();

  test('the date gives the same tower as on a desktop, and the next day another', async () => {
    // The same figures as the native test of the plan for 2025-01-04 (type 1, 26 blocks).
    const tab = await openGame(b.browser, server.url, { args: ['--utc-start', '2025-01-04T10:00:00Z'] });
    const daily = (await state(tab)).bests.daily;
    assert.equal(daily.date, '2025-01-04');
    assert.equal(daily.typeIndex, 0);
    assert.equal(daily.blocks, 26);
    const next = (await play(tab, 'clock 86400\ndump\n'))[0].bests.daily;
    assert.equal(next.date, '2025-01-05');
    assert.notDeepEqual([next.typeIndex, next.blocks], [daily.typeIndex, daily.blocks]);
    await tab.close();
  });
});

describe('sharing the tower', () => {
  const b = ownBrowser();
  // Four blocks dropped at a steady pace, up to the result window.
  const toResult =
    'wait-until construction.droneState == "MovingBetween2And3" 20\nwait 1.5\ndrop\n'.repeat(4) +
    'wait-until windows.ResultWindow == true 30\nwait 0.3\n';

  test('without a share sheet for files the picture is downloaded as a PNG', async () => {
    const downloads = mkdtempSync(join(tmpdir(), 'skylift-shares-'));
    const session = await b.browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    const tab = await openGame(b.browser, server.url, { args: ['--construct', '0', '4'] });
    await play(tab, toResult);
    await tapOn(tab, 'ResultShareButton');
    const s = await waitFor(tab, (x) => x.labels.ShareStatusText, 'the outcome of the share');
    assert.match(s.labels.ShareStatusText, /^Downloads: skylift-tower-.*\.png$/);
    const end = Date.now() + 20000;
    let names = [];
    while (names.length === 0 && Date.now() < end) {
      names = readdirSync(downloads).filter((n) => n.startsWith('skylift-tower-') && n.endsWith('.png'));
      await sleep(100);
    }
    assert.equal(names.length, 1, 'one picture downloaded');
    const png = readFileSync(join(downloads, names[0]));
    assert.equal(png.subarray(1, 4).toString(), 'PNG');
    assert.ok(png.length > 10000, 'a real picture of the tower');
    await tab.close();
  });

  test("where the browser shares files, the picture goes to the phone's share sheet", async () => {
    const tab = await openGame(b.browser, server.url, {
      args: ['--construct', '0', '4'],
      beforeLoad: (page) =>
        page.evaluateOnNewDocument(() => {
          navigator.canShare = (data) => Boolean(data && data.files && data.files.length === 1);
          navigator.share = (data) => {
            window.sharedPicture = { name: data.files[0].name, type: data.files[0].type, text: data.text };
            return Promise.resolve();
          };
        }),
    });
    await play(tab, toResult);
    await tapOn(tab, 'ResultShareButton');
    await waitFor(tab, (x) => x.labels.ShareStatusText === 'Shared', 'the share sheet used');
    const shared = await tab.evaluate(() => window.sharedPicture);
    assert.match(shared.name, /^skylift-tower-.*\.png$/);
    assert.equal(shared.type, 'image/png');
    assert.match(shared.text, /blocks standing/);
    await tab.close();
  });
});

describe('a browser that is killed', () => {
  let restarted = null;
  const b = ownBrowser();

  test('keeps the last save (no pagehide, no last copy)', async () => {
    let tab = await openGame(b.browser, server.url, { args: ['--seed', '5'] });
    const last = (await play(tab, buildFirstBuilding())).at(-1);
    // Each replace of a file is copied to IndexedDB as it happens; this waits for the copies.
    assert.equal(await synced(tab), true);
    b.browser.process().kill('SIGKILL');
    await new Promise((resolve) => b.browser.process().once('exit', resolve));
    b.browser = null;
    await b.start();
    tab = await openGame(b.browser, server.url);
    const s = await state(tab);
    assert.equal(s.records.length, 1, 'the city');
    assert.deepEqual(s.records[0], last.records[0]);
    // The balance last stored, and the income of the seconds since.
    assert.ok(
      s.prefs.Coins >= last.prefs.Coins && s.prefs.Coins < last.prefs.Coins + 50,
      `${s.prefs.Coins} after ${last.prefs.Coins}`,
    );
    restarted = tab;
  });

  // The island of a returning player, nobody at the controls (a first start shows moving hints).
  test('a still island draws nothing and steps at the idle rate', async () => {
    const tab = restarted;
    assert.ok(tab, 'the game restarted');
    await sleep(3000);
    const before = await tab.evaluate(() => ({
      drawn: window.skylift.framesDrawn(),
      frame: window.skylift.state().frame,
    }));
    await sleep(3000);
    const after = await tab.evaluate(() => ({
      drawn: window.skylift.framesDrawn(),
      frame: window.skylift.state().frame,
    }));
    const stepped = after.frame - before.frame;
    assert.ok(stepped >= 15 && stepped <= 60, `${stepped} frames stepped in 3 s at rest`);
    // The coin label changes once a second; nothing else is drawn.
    assert.ok(after.drawn - before.drawn <= 4, `${after.drawn - before.drawn} frames drawn in 3 s at rest`);
  });
});

describe('a hidden page', () => {
  const b = ownBrowser();

  test('stops drawing, and once shown again the game is paid for the time it was hidden', async () => {
    const tab = await openGame(b.browser, server.url, { args: ['--seed', '5'] });
    await play(tab, buildFirstBuilding());
    // What the building earns in a second, over five minutes of play.
    const start = await state(tab);
    const perSecond = ((await play(tab, 'wait 300\ndump\n'))[0].coins - start.coins) / 300;
    assert.ok(perSecond > 0, 'the building earns');
    const before = await state(tab);
    const other = await b.browser.newPage();
    await other.bringToFront();
    await sleep(500);
    const hidden = await tab.evaluate(() => ({
      visibility: document.visibilityState,
      frame: window.skylift.state().frame,
    }));
    assert.equal(hidden.visibility, 'hidden');
    const away = 40;
    await sleep(away * 1000);
    assert.equal((await state(tab)).frame, hidden.frame, 'no frame while hidden');
    await tab.bringToFront();
    const back = await waitFor(tab, (s) => s.frame > hidden.frame + 90, 'the frames again');
    const earned = back.coins - before.coins;
    // Without the hidden time the few seconds shown would earn well under half of it.
    assert.ok(
      earned >= Math.floor(perSecond * away * 0.8),
      `${earned} coins for ${away} s away at ${perSecond.toFixed(3)} a second`,
    );
    await other.close();
  });
});

describe('vibration', () => {
  // What the page asks of the phone's motor.
  const game = sharedGame({
    args: ['--seed', '5'],
    beforeLoad: (t) =>
      t.evaluateOnNewDocument(() => {
        window.pulses = [];
        navigator.vibrate = (ms) => {
          window.pulses.push(ms);
          return true;
        };
      }),
  });

  test('a landed block buzzes the phone, and the settings switch turns it off', async () => {
    const { tab } = game;
    const built = await play(tab, buildFirstBuilding());
    const pulses = await tab.evaluate(() => window.pulses);
    assert.ok(pulses.length > 0 && pulses.every((ms) => ms > 0), `pulses ${pulses}`);
    assert.equal(built.at(-1).feedback.vibrations, pulses.length);
    await play(
      tab,
      'click SettingsButton\nclick VibrationButton\nclick SettingsCloseButton\n' +
        'expect feedback.vibrationOn == false\n',
    );
    await tab.evaluate(() => {
      window.pulses = [];
    });
    await play(tab, startConstruction({ cell: [2, 2] }));
    await play(tab, playConstruction((await state(tab)).construction.totalBlocks));
    assert.deepEqual(await tab.evaluate(() => window.pulses), []);
  });
});

describe('without IndexedDB', () => {
  const b = ownBrowser();

  test('the game plays on and says once that it cannot save', async () => {
    // As a private window or a browser that denies storage does it: opening a database fails.
    const game = await b.browser.newPage();
    await game.evaluateOnNewDocument(() => {
      IDBFactory.prototype.open = function () {
        throw new DOMException('The user denied permission to access the database.', 'SecurityError');
      };
    });
    await game.emulate({ viewport: PHONE, userAgent: await b.browser.userAgent() });
    await game.goto(`${server.url}?test`);
    await game.waitForFunction(() => window.skylift && window.skylift.firstFrameMs() !== null, {
      timeout: 60000,
    });
    const notice = await game.evaluate(() => {
      const n = document.getElementById('notice');
      return { shown: !n.hidden, text: n.textContent };
    });
    assert.equal(notice.shown, true);
    assert.match(notice.text, /save/);
    assert.equal((await game.evaluate(() => window.skylift.storage())).ok, false);
    await play(game, 'click BuildingButton_0\ntap-cell 1 1\nexpect windows.ParametersWindow == true\n');
  });
});

describe('offline', () => {
  const b = ownBrowser();

  test('after the first visit the game starts from the service worker with no server', async () => {
    const own = await startServer();
    let tab = await openGame(b.browser, own.url);
    await tab.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((resolve) =>
          navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }),
        );
      }
    });
    await own.close();
    await tab.reload({ waitUntil: 'load' });
    await tab.waitForFunction(() => window.skylift && window.skylift.firstFrameMs() !== null, {
      timeout: 60000,
    });
    const s = await state(tab);
    assert.equal(s.scene, 'PlanningScene');
    assert.equal(await tab.evaluate(() => !!navigator.serviceWorker.controller), true);
  });
});

describe('C++ exceptions in WebAssembly', () => {
  const b = ownBrowser();

  test('a damaged save is set aside and the game starts with an empty city', async () => {
    let tab = await openGame(b.browser, server.url);
    await tab.evaluate(() => {
      Module.FS.writeFile('/skylift/buildings.json', '{"list": [ {"gridX": 1,');
      Module.skyliftSync();
      return window.skylift.synced();
    });
    await tab.reload({ waitUntil: 'load' });
    await tab.waitForFunction(() => window.skylift && window.skylift.firstFrameMs() !== null, {
      timeout: 60000,
    });
    const s = await state(tab);
    assert.equal(s.records.length, 0);
    const files = await tab.evaluate(() => Module.FS.readdir('/skylift'));
    assert.ok(
      files.some((f) => f.startsWith('buildings.json.unreadable-')),
      files.join(', '),
    );
  });
});

describe('the same game as on a desktop', () => {
  const native = ['build/test/skylift', 'build/dev/skylift', 'build/release/skylift']
    .map((p) => process.env.SKYLIFT_NATIVE || join(root, p))
    .find((p) => existsSync(p));
  const b = ownBrowser();

  test(
    'a scripted construction dumps the same state in the page as headless',
    { skip: !native && 'no desktop build' },
    async () => {
      // A building, an hour, and the game started again on the same data.
      const script = `${buildFirstBuilding()}clock 3600\nwait 2\nrestart\nwait 1\ndump\n`;
      const dir = mkdtempSync(join(tmpdir(), 'skylift-native-'));
      writeFileSync(join(dir, 'script.txt'), script);
      const printed = execFileSync(
        native,
        [
          '--headless',
          '--seed',
          '5',
          '--screen',
          `${PHONE.width * 2}x${PHONE.height * 2}`,
          '--data-dir',
          join(dir, 'data'),
          '--script',
          join(dir, 'script.txt'),
        ],
        { encoding: 'utf8', env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' } },
      );
      const tab = await openGame(b.browser, server.url, { args: ['--seed', '5'] });
      const result = await run(tab, script);
      assert.equal(result.status, 0, result.output);
      const here = states(result.output);
      const there = states(printed);
      assert.equal(here.length, there.length);
      // The moments differ (the page ran real frames before the script); everything the game decided
      // is the same, floats to a few steps of 32-bit rounding. How firmly each platform keeps the city
      // is its own: a desktop's files are kept for good, a browser's storage only while it pleases (and
      // the page says how to keep the city, and offers one undo of an import); so what the game has
      // said aloud and the controls a reader finds include that line of the page's.
      const skip = new Set([
        'announcements',
        'lastSaid',
        'said',
        'controls',
        'frame',
        'time',
        'utc',
        'LastIncomeTime',
        'ADSTimer_TotalTime',
        'storage',
        'KeepReminder',
        'KeepReminderLabel',
        'KeepReminderDay',
        'UndoImportButton',
        'UndoImportButtonLabel',
        // What the headless mixer plays; the page plays through the device's.
        'playing',
      ]);
      for (let i = 0; i < here.length; ++i) same(here[i], there[i], `dump ${i + 1}`, skip);
    },
  );
});

function same(a, b, path, skip) {
  if (typeof a === 'number' && typeof b === 'number') {
    const tolerance = 1e-4 * Math.max(1, Math.abs(a), Math.abs(b));
    assert.ok(Math.abs(a - b) <= tolerance, `${path}: ${a} in the page, ${b} natively`);
    return;
  }
  if (a === null || b === null || typeof a !== 'object' || typeof b !== 'object') {
    assert.deepEqual(a, b, path);
    return;
  }
  const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
  for (const k of keys) {
    if (skip.has(k)) continue;
    same(a[k], b[k], `${path}.${k}`, skip);
  }
}

describe('a browser without WebGL2', () => {
  const b = ownBrowser({ extraArgs: ['--disable-webgl', '--disable-webgl2'] });

  test('says so plainly', async () => {
    const tab = await b.browser.newPage();
    await tab.goto(`${server.url}?test`, { waitUntil: 'load' });
    const message = await tab.evaluate(() => {
      const m = document.getElementById('message');
      return m.hidden ? '' : m.textContent;
    });
    assert.match(message, /WebGL 2/);
  });
});

describe('the city kept outside the browser', () => {
  const own = ownBrowser();
  const downloads = mkdtempSync(join(tmpdir(), 'skylift-downloads-'));

  // The city file the page downloads, once it is there whole.
  async function downloaded(seconds = 20) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const names = readdirSync(downloads).filter(
        (n) => n.startsWith('skylift-city-') && n.endsWith('.json'),
      );
      if (names.length > 0) return join(downloads, names[0]);
      if (Date.now() > end) assert.fail('no city file was downloaded');
      await sleep(100);
    }
  }

  // The import of `file` through the page's file picker, up to the question or the notice.
  async function pick(tab, file) {
    await tapOn(tab, 'SettingsButton');
    await waitFor(tab, (s) => s.windows.SettingsWindow, 'the settings window');
    const [chooser] = await Promise.all([tab.waitForFileChooser(), tapOn(tab, 'ImportCityButton')]);
    await chooser.accept([file]);
    return waitFor(
      tab,
      (s) => s.windows.CityQuestionWindow || s.windows.CityNoticeWindow,
      'the picked file checked',
    );
  }

  test('the persistence request is made at the first save and its answer is in the dump', async () => {
    const tab = await openGame(own.browser, server.url);
    const s = await waitFor(
      tab,
      (x) => x.storage?.persistenceRequested && x.storage.persisted !== null,
      'the answer to the persistence request',
    );
    assert.equal(typeof s.storage.persisted, 'boolean');
    assert.equal(s.storage.installed, false);
    // The first screen stays calm: with no building yet there is no city to keep, and the line
    // waits (the next test builds one and sees it).
    await nextFrames(tab);
    assert.equal((await state(tab)).buttons.KeepReminder.shown, false, 'nothing to keep yet');
    await tab.close();
  });

  test("a city exported, the site's storage cleared, and the file imported again comes back whole", async () => {
    let tab = await openGame(own.browser, server.url);
    const built = (await play(tab, buildFirstBuilding())).at(-1);
    assert.equal(built.records.length, 1);
    // While the browser keeps the storage only as it pleases, the island says how to keep the city
    // now that there is one, and a tap on the line dismisses it.
    if (!built.storage.persisted) {
      await waitFor(tab, (x) => x.buttons.KeepReminder.shown, 'the line about keeping the city');
      await tab.screenshot({ path: join(shots, 'keep-reminder.png') });
      await tapOn(tab, 'KeepReminder');
      await waitFor(tab, (x) => !x.buttons.KeepReminder.shown, 'the line dismissed');
    }
    const browserSession = await own.browser.target().createCDPSession();
    await browserSession.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await tapOn(tab, 'SettingsButton');
    await waitFor(tab, (s) => s.windows.SettingsWindow, 'the settings window');
    await tapOn(tab, 'ExportCityButton');
    await waitFor(tab, (s) => s.windows.CityNoticeWindow, 'the notice of the export');
    const file = await downloaded();
    const exported = JSON.parse(readFileSync(file, 'utf8'));
    assert.equal(exported.format, 'skylift-city');
    assert.equal(exported.preferences.Coins, built.prefs.Coins);

    // What a browser does to a site it evicts: every kind of its storage goes, once the page is
    // closed (a closing page writes its city once more).
    await tab.close();
    const blank = await own.browser.newPage();
    const cleaner = await blank.createCDPSession();
    await cleaner.send('Storage.clearDataForOrigin', {
      origin: new URL(server.url).origin,
      storageTypes: 'all',
    });
    await blank.close();
    tab = await openGame(own.browser, server.url);
    const fresh = await state(tab);
    assert.equal(fresh.records.length, 0);

    const asked = await pick(tab, file);
    assert.equal(asked.windows.CityQuestionWindow, true);
    assert.match(
      asked.labels.CityQuestionText.replace(/\n/g, ' '),
      /^Stage 1, 1 building, [\d,]+ coins — replace your city\?$/,
    );
    await tapOn(tab, 'CityReplaceButton');
    const back = await waitFor(
      tab,
      (s) => s.scene === 'PlanningScene' && s.records.length === 1,
      'the city back',
    );
    assert.deepEqual(back.records, built.records);
    assert.equal(back.stage, built.stage);
    // The coins of the file, and what the city earned since the export as a closed game does.
    assert.ok(back.prefs.Coins >= built.prefs.Coins, `${back.prefs.Coins} >= ${built.prefs.Coins}`);
    // The city it replaced is one undo away.
    await tapOn(tab, 'SettingsButton');
    const settings = await waitFor(tab, (s) => s.windows.SettingsWindow, 'the settings window');
    assert.equal(settings.buttons.UndoImportButton.interactable, true);
    await tab.screenshot({ path: join(shots, 'keep-imported-settings.png') });
    await tab.close();
  });

  test('a damaged city file is refused with a notice and the city stays', async () => {
    const tab = await openGame(own.browser, server.url);
    const before = await state(tab);
    const damaged = join(downloads, 'damaged.json');
    writeFileSync(damaged, '{"format": "skylift-city", "version": 1, "city": {"list": [');
    const told = await pick(tab, damaged);
    assert.equal(told.windows.CityNoticeWindow, true);
    assert.match(
      told.labels.CityNoticeText.replace(/\n/g, ' '),
      /damaged or cut short\. Your city is unchanged\./,
    );
    await tab.screenshot({ path: join(shots, 'keep-refused.png') });
    await tapOn(tab, 'CityNoticeButton');
    const after = await state(tab);
    assert.deepEqual(after.records, before.records);
    await tab.close();
  });
});
