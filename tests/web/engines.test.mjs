// The core of the game in each of the three engines (tests/web/engines.mjs): it loads and draws, a
// first building is played to its end with the fingers (chromium) or the mouse (firefox, webkit) and
// saved, a reload keeps it, and the next start needs no server.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { ENGINES } from './engines.mjs';
import { root, startServer } from './browser.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const shots = join(root, 'build', 'web-test-shots');
mkdirSync(shots, { recursive: true });

const state = (tab) => tab.evaluate(() => (window.skylift ? window.skylift.state() : null));

// Polls `holds` on the game's state for `seconds`; the last state in the failure.
async function waitFor(tab, holds, what, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  let s = null;
  for (;;) {
    s = await state(tab).catch(() => null);
    if (s && holds(s)) return s;
    if (Date.now() > end) assert.fail(`timed out waiting for ${what}; scene ${s && s.scene}`);
    await sleep(100);
  }
}

async function firstFrame(tab, seconds = 90) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const at = await tab
      .evaluate(() => (window.skylift ? window.skylift.firstFrameMs() : null))
      .catch(() => null);
    if (at !== null) return at;
    if (Date.now() > end) assert.fail('the game drew no frame');
    await sleep(200);
  }
}

// Where `what` is once it stays put from one frame to the next (a scene lays itself out in its first
// frames).
async function settled(tab, what) {
  let point = null;
  for (let tries = 0; tries < 30; ++tries) {
    const again = await tab.evaluate((w) => window.skylift.locate(w), what);
    if (point && again && point.x === again.x && point.y === again.y) return again;
    point = again;
    await sleep(150);
  }
  return point;
}

async function tapOn(tab, what) {
  const point = await settled(tab, what);
  assert.ok(point, `${what} is shown`);
  await tab.tap(point.x, point.y);
}

// How many colours the page shows: a blank page has one or two.
function colours(tab, png) {
  return tab.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const g = canvas.getContext('2d');
    g.drawImage(image, 0, 0);
    const data = g.getImageData(0, 0, image.width, image.height).data;
    const seen = new Set();
    for (let i = 0; i < data.length; i += 4 * 61)
      seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return seen.size;
  }, Buffer.from(png).toString('base64'));
}

for (const engine of ENGINES) {
  describe(
    `the game in ${engine.name}`,
    { skip: !engine.available() && 'not installed or no display' },
    () => {
      let server;
      let browser;
      let tab;
      before(async () => {
        server = await startServer();
        browser = await engine.start();
      });
      after(async () => {
        if (tab) await tab.close();
        if (browser) await browser.close();
        await server.close().catch(() => {});
      });

      test('loads and draws the island', async () => {
        tab = await browser.open(`${server.url}?test`);
        await firstFrame(tab);
        const s = await waitFor(tab, (x) => x.scene === 'PlanningScene' && x.gridSize > 0, 'the island');
        assert.ok(s.labels.CoinsText.length > 0);
        await sleep(500);
        const png = await tab.screenshot();
        writeFileSync(join(shots, `${engine.name}-planning.png`), png);
        assert.ok((await colours(tab, png)) > 50, 'the screenshot shows a picture');
        assert.equal(
          await tab.evaluate(() => document.getElementById('loading')),
          null,
          'the loading screen is gone',
        );
      });

      test(`a first building is played with the ${engine.input} and saved`, async () => {
        assert.ok(tab, 'the game is open');
        // A line over the island may ask to keep the city first: a tap closes it, as a player would.
        if ((await state(tab)).buttons.KeepReminder?.shown) await tapOn(tab, 'KeepReminder');
        await tapOn(tab, 'BuildingButton_0');
        await waitFor(tab, (s) => s.planning.litCells.length > 0, 'lit cells');
        await tapOn(tab, 'cell 1 1');
        await waitFor(tab, (s) => s.windows.ParametersWindow, 'the parameters window');
        await tapOn(tab, 'ParamsConfirmButton');
        await waitFor(tab, (s) => s.scene === 'ConstructionScene', 'the construction');
        const size = await tab.evaluate(() => [innerWidth, innerHeight]);
        // A steady hand: each block let go a second and a half into the drone's sweep, on the sky.
        let sweepingSince = null;
        const end = Date.now() + 180000;
        for (;;) {
          const s = await state(tab);
          if (s.windows.ResultWindow) break;
          assert.ok(Date.now() < end, 'the construction ends');
          const sweeping = s.construction.blockHanging && s.construction.droneState === 'MovingBetween2And3';
          if (!sweeping) sweepingSince = null;
          else if (sweepingSince === null) sweepingSince = Date.now();
          else if (Date.now() - sweepingSince > 1500) {
            await tab.tap(size[0] / 2, size[1] * 0.4);
            sweepingSince = null;
          }
          await sleep(30);
        }
        writeFileSync(join(shots, `${engine.name}-result.png`), await tab.screenshot());
        assert.ok((await state(tab)).construction.placedBlocks >= 1, 'blocks landed');
        await tapOn(tab, 'ResultConfirmButton');
        const s = await waitFor(
          tab,
          (x) => x.scene === 'PlanningScene' && x.records.length === 1,
          'the island',
        );
        assert.deepEqual([s.records[0].gridX, s.records[0].gridZ], [1, 1]);
        assert.equal(await tab.evaluate(() => window.skylift.synced()), true, 'saved in IndexedDB');
      });

      test('a reload keeps the building', async () => {
        await tab.reload();
        await firstFrame(tab);
        const s = await waitFor(tab, (x) => x.scene === 'PlanningScene', 'the island');
        assert.equal(s.records.length, 1);
      });

      test('starts again with no server', async () => {
        // The worker registers after the first frame and claims the page once its copy is whole.
        const controlled = await tab.evaluate(
          () =>
            new Promise((resolve) => {
              const end = Date.now() + 30000;
              (function check() {
                if (navigator.serviceWorker.controller) return resolve(true);
                if (Date.now() > end) return resolve(false);
                setTimeout(check, 100);
              })();
            }),
        );
        assert.equal(controlled, true, 'the service worker controls the page');
        await server.close();
        await tab.reload();
        await firstFrame(tab);
        const s = await waitFor(tab, (x) => x.scene === 'PlanningScene', 'the island');
        assert.equal(s.records.length, 1);
      });
    },
  );
}
