// The page around the game in chromium at phone size: the loading bar over every byte, the page's
// accessibility (axe-core), a quiet console, the policy that
// allows only the site's own files, the notice that lets taps through once it fades, and the site
// packed as one archive running from a folder of another host.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  launch,
  tempProfile,
  removeProfile,
  startServer,
  openGame,
  page as site,
  root,
  PHONE,
} from './browser.mjs';
import { serve } from '../../scripts/web-server.mjs';
import { writePackage } from '../../scripts/web-site.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const axeSource = readFileSync(join(root, 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');

let server;
before(async () => {
  server = await startServer();
});
after(async () => {
  await server.close();
});

function ownBrowser(extraArgs) {
  const b = { browser: null, profile: tempProfile() };
  before(async () => {
    b.browser = await launch({ profile: b.profile, extraArgs });
  });
  after(async () => {
    await b.browser.close().catch(() => {});
    removeProfile(b.profile);
  });
  return b;
}

// The violations axe-core finds that are serious or critical, with the first element of each.
async function seriousViolations(tab) {
  await tab.evaluate(axeSource);
  return tab.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ['violations'] });
    return result.violations
      .filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .map((v) => `${v.id} (${v.impact}): ${v.nodes[0].html}`);
  });
}

describe('loading', () => {
  const b = ownBrowser();

  test('the bar follows every byte of the game, says Starting, and is gone after the first frame', async () => {
    const tab = await b.browser.newPage();
    await tab.emulate({ viewport: PHONE, userAgent: await b.browser.userAgent() });
    // A slow line, so that the download takes a while: about a megabyte a second.
    const session = await tab.createCDPSession();
    await session.send('Network.emulateNetworkConditions', {
      offline: false,
      latency: 40,
      downloadThroughput: 1024 * 1024,
      uploadThroughput: 1024 * 1024,
    });
    await tab.evaluateOnNewDocument(() => {
      window.seen = [];
      document.addEventListener('DOMContentLoaded', () => {
        const bar = document.querySelector('#loading .bar');
        const state = document.querySelector('#loading .state');
        const note = () =>
          window.seen.push({
            percent: Number(bar.getAttribute('aria-valuenow')),
            text: state.textContent,
            drawn: !!(window.skylift && window.skylift.firstFrameMs() !== null),
          });
        new MutationObserver(note).observe(document.getElementById('loading'), {
          attributes: true,
          subtree: true,
          characterData: true,
          childList: true,
        });
      });
    });
    await tab.goto(`${server.url}?test`, { waitUntil: 'load' });
    await tab.waitForFunction(() => window.skylift && window.skylift.firstFrameMs() !== null, {
      timeout: 60000,
    });
    const seen = await tab.evaluate(() => window.seen);
    const percents = seen.map((s) => s.percent);
    for (let i = 1; i < percents.length; ++i) assert.ok(percents[i] >= percents[i - 1], `${percents}`);
    const between = new Set(percents.filter((p) => p > 10 && p < 90));
    assert.ok(between.size >= 5, `the bar moves while the wasm arrives: ${[...new Set(percents)]}`);
    const starting = seen.findIndex((s) => s.text === 'Starting');
    assert.ok(starting >= 0 && !seen[starting].drawn, 'Starting, before the first frame');
    assert.equal(seen[starting].percent, 100);
    await sleep(600);
    assert.equal(await tab.evaluate(() => document.getElementById('loading')), null, 'gone from the page');
    assert.deepEqual(await seriousViolations(tab), []);
  });
});

describe('without WebGL2', () => {
  const b = ownBrowser(['--disable-webgl', '--disable-webgl2']);

  test('the message is alone, an alert, and the game is not downloaded', async () => {
    const tab = await b.browser.newPage();
    await tab.goto(`${server.url}?test`, { waitUntil: 'load' });
    await sleep(300);
    const page = await tab.evaluate(() => ({
      role: document.getElementById('message').getAttribute('role'),
      shown: !document.getElementById('message').hidden,
      loading: !!document.getElementById('loading'),
      game: performance
        .getEntriesByType('resource')
        .map((e) => e.name)
        .filter((n) => /skylift\./.test(n)),
    }));
    assert.deepEqual(page, { role: 'alert', shown: true, loading: false, game: [] });
    assert.deepEqual(await seriousViolations(tab), []);
  });
});

describe('the page while the game runs', () => {
  const b = ownBrowser();
  let tab;
  const printed = [];

  before(async () => {
    tab = await openGame(b.browser, server.url, {
      beforeLoad: (t) => {
        t.on('console', (m) => printed.push({ type: m.type(), text: m.text() }));
        return t.evaluateOnNewDocument(() => {
          window.refused = [];
          document.addEventListener('securitypolicyviolation', (e) =>
            window.refused.push(e.violatedDirective),
          );
        });
      },
    });
  });

  test('no serious or critical accessibility violation; the canvas has a name and a description', async () => {
    assert.deepEqual(await seriousViolations(tab), []);
    const canvas = await tab.evaluate(() => {
      const c = document.getElementById('canvas');
      return {
        name: c.getAttribute('aria-label'),
        about: document.getElementById(c.getAttribute('aria-describedby')).textContent,
      };
    });
    assert.ok(canvas.name.length > 0 && canvas.about.length > 20, JSON.stringify(canvas));
    assert.equal(
      await tab.evaluate(() => document.querySelectorAll('[aria-live]').length),
      1,
      'one live region',
    );
    // Legible text, as Lighthouse checks it: the buttons mirrored over the canvas included.
    const small = await tab.evaluate(() =>
      [...document.querySelectorAll('body *')]
        .filter((e) => [...e.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim()))
        .filter((e) => parseFloat(getComputedStyle(e).fontSize) < 12)
        .map((e) => e.id || e.dataset.control || e.tagName),
    );
    assert.deepEqual(small, [], 'text under 12 px');
    const viewport = await tab.evaluate(() => document.querySelector('meta[name=viewport]').content);
    assert.doesNotMatch(viewport, /user-scalable=no|maximum-scale/);
  });

  test("a quiet console: the game's log goes to the bridge, and nothing breaks the page's policy", async () => {
    const result = await tab.evaluate(() =>
      window.skylift.run('click BuildingButton_0\ntap-cell 1 1\nexpect windows.ParametersWindow == true\n'),
    );
    assert.equal(result.status, 0, result.output);
    const log = await tab.evaluate(() => window.skylift.log());
    assert.ok(
      log.some((l) => l.startsWith('I ')),
      'the log is kept',
    );
    // (The browser's own warnings, such as a deprecated audio node of the sound library, are its own.)
    const ours = printed.filter((m) => m.type === 'log' || log.includes(m.text) || /^[IE] /.test(m.text));
    assert.deepEqual(ours, [], 'none of the game in the console');
    assert.deepEqual(
      await tab.evaluate(() => window.refused),
      [],
      'no file outside the policy was asked for',
    );
    const policy = await tab.evaluate(
      () => document.querySelector('meta[http-equiv="Content-Security-Policy"]').content,
    );
    assert.match(policy, /default-src 'self'/);
  });

  test('with ?log the log is in the console too', async () => {
    const lines = [];
    const logged = await openGame(b.browser, server.url, {
      query: 'test&log',
      beforeLoad: (t) => t.on('console', (m) => lines.push(m.text())),
    });
    assert.ok(
      lines.some((l) => l.startsWith('I Window:')),
      lines.slice(0, 3).join(' | '),
    );
    await logged.close();
  });
});

describe('the storage notice', () => {
  const b = ownBrowser();

  test('once faded it takes no taps: they reach the game beneath', async () => {
    const tab = await openGame(b.browser, server.url, {
      beforeLoad: (t) =>
        t.evaluateOnNewDocument(() => {
          IDBFactory.prototype.open = function () {
            throw new DOMException('denied', 'SecurityError');
          };
        }),
    });
    const box = await tab.evaluate(() => {
      const r = document.getElementById('notice').getBoundingClientRect();
      return {
        x: r.x + r.width / 2,
        y: r.y + r.height / 2,
        shown: !document.getElementById('notice').hidden,
      };
    });
    assert.equal(box.shown, true);
    await tab.waitForFunction(() => document.getElementById('notice').hidden, { timeout: 15000 });
    const under = await tab.evaluate((p) => document.elementFromPoint(p.x, p.y).id, box);
    assert.equal(under, 'canvas');
  });
});

describe('the site as one archive', () => {
  const b = ownBrowser();

  test('runs from a folder of another host', async () => {
    const host = mkdtempSync(join(tmpdir(), 'skylift-host-'));
    try {
      const zip = join(host, 'skylift.zip');
      writePackage(site, zip);
      const folder = join(host, 'games', 'skylift');
      mkdirSync(folder, { recursive: true });
      execFileSync('python3', [
        '-c',
        'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])',
        zip,
        folder,
      ]);
      const other = await serve({ root: host });
      try {
        const tab = await openGame(b.browser, `${other.url}games/skylift/index.html`);
        const s = await tab.evaluate(() => window.skylift.state());
        assert.equal(s.scene, 'PlanningScene');
        const scope = await tab.evaluate(async () => (await navigator.serviceWorker.ready).scope);
        assert.equal(new URL(scope).pathname, '/games/skylift/');
        await tab.close();
      } finally {
        await other.close();
      }
    } finally {
      rmSync(host, { recursive: true, force: true });
    }
  });
});
