// The browser build's figures, in headless Debian chromium with software WebGL2 (SwiftShader) at a
// phone's size (390x844 CSS pixels, pixel ratio 3, the canvas capped at 2):
//   download   the game's files as a server sends them gzipped (and brotli), the fonts inside .data;
//   first      navigation to the first frame drawn, on a cold profile, against a floor page in the
//              same run that draws one WebGL2 frame as soon as it can;
//   fps        a 30-block construction played by the built-in player for 30 s (--frame-report: no
//              pacing, each frame waited for), against the floor of a WebGL2 clear at the same size;
//   memory     the peak resident memory of the page's renderer and GPU processes, and the wasm heap.
// node bench/web_bench.mjs [--runs N] [--shots DIR]   (scripts/web builds the page first)
import { readFileSync, statSync, mkdtempSync, writeFileSync } from 'node:fs';
import { gzipSync, brotliCompressSync, constants } from 'node:zlib';
import { join } from 'node:path';
import { tmpdir } from 'node:os';
import { execFileSync } from 'node:child_process';
import { launch, tempProfile, removeProfile, startServer, openGame, page as built, PHONE } from '../tests/web/browser.mjs';
import { serve } from '../scripts/web-server.mjs';

const argument = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : fallback;
};
const runs = Number(argument('--runs', '5'));
const shots = argument('--shots', null);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = (bytes) => (bytes / 1024).toFixed(0);

function downloadSizes() {
  const files = ['index.html', 'page.js', 'page.css', 'skylift.js', 'skylift.wasm', 'skylift.data', 'manifest.webmanifest', 'sw.js'];
  const rows = files.map((name) => {
    const data = readFileSync(join(built, name));
    const gzip = gzipSync(data, { level: 9 }).length;
    const brotli = brotliCompressSync(data, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    return { name, raw: data.length, gzip, brotli };
  });
  const total = rows.reduce((t, r) => ({ raw: t.raw + r.raw, gzip: t.gzip + r.gzip, brotli: t.brotli + r.brotli }), { raw: 0, gzip: 0, brotli: 0 });
  return { rows, total };
}

// The floor: a page that asks for a WebGL2 context and clears it, as soon as it loads.
const FLOOR = `<!doctype html><meta name="viewport" content="width=device-width, initial-scale=1">
<canvas id="c" style="position:fixed;inset:0;width:100vw;height:100vh"></canvas><script>
const c = document.getElementById('c'); c.width = innerWidth * 2; c.height = innerHeight * 2;
const gl = c.getContext('webgl2');
let frames = 0, start = 0;
function frame(t) {
  gl.clearColor(0.5, 0.7, 0.9, 1); gl.clear(gl.COLOR_BUFFER_BIT); gl.finish();
  if (!window.firstFrameMs) window.firstFrameMs = performance.now();
  if (frames === 0) start = t;
  if (++frames <= 600) requestAnimationFrame(frame); else window.fps = 600 / ((t - start) / 1000);
}
requestAnimationFrame(frame);
</script>`;

async function firstFrames(url, floorUrl) {
  const game = [], floor = [];
  for (let i = 0; i < runs; ++i) {
    for (const [list, address, ready] of [
      [floor, floorUrl, () => window.firstFrameMs],
      [game, `${url}?test`, () => window.skylift && window.skylift.firstFrameMs()],
    ]) {
      const profile = tempProfile();
      const browser = await launch({ profile });
      const tab = await browser.newPage();
      await tab.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
      await tab.goto(address);
      await tab.waitForFunction(ready, { timeout: 60000 });
      list.push(await tab.evaluate(ready));
      await browser.close();
      removeProfile(profile);
    }
  }
  return { game, floor };
}

function peakKb(pid) {
  try {
    const m = /VmHWM:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
    return m ? Number(m[1]) : 0;
  } catch {
    return 0;
  }
}

// The browser's renderer and GPU processes: every process below the browser's, by its --type.
function childProcesses(browserPid) {
  const rows = execFileSync('ps', ['-e', '-o', 'pid=,ppid='], { encoding: 'utf8' })
    .trim().split('\n').map((l) => l.trim().split(/\s+/).map(Number));
  const below = new Set([browserPid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, ppid] of rows) {
      if (below.has(ppid) && !below.has(pid)) {
        below.add(pid);
        grew = true;
      }
    }
  }
  const typed = (type) => [...below].filter((pid) => {
    try {
      return readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes(`--type=${type}`);
    } catch {
      return false;
    }
  });
  return { renderer: typed('renderer'), gpu: typed('gpu-process') };
}

async function construction(url, floorUrl) {
  const profile = tempProfile();
  const browser = await launch({ profile });
  const floorTab = await browser.newPage();
  await floorTab.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
  await floorTab.goto(floorUrl);
  await floorTab.waitForFunction(() => window.fps, { timeout: 120000 });
  const floorFps = await floorTab.evaluate(() => window.fps);
  await floorTab.close();

  const tab = await browser.newPage();
  const lines = [];
  tab.on('console', (m) => lines.push(m.text()));
  await tab.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
  const args = ['--construct', '0', '30', '--autoplay', '1', '--frame-report', '30'].map((a) => `arg=${a}`).join('&');
  await tab.goto(`${url}?test&${args}`);
  await tab.waitForFunction(() => window.skylift && window.skylift.firstFrameMs() !== null, { timeout: 60000 });
  if (shots) {
    await new Promise((r) => setTimeout(r, 20000));
    await shot(tab, 'web-construction.png');
  }
  const end = Date.now() + 180000;
  while (!lines.some((l) => l.startsWith('FRAMES')) && Date.now() < end) await new Promise((r) => setTimeout(r, 500));
  const frames = lines.find((l) => l.startsWith('FRAMES')) || '';
  const heap = await tab.evaluate(() => Module.HEAP8 ? Module.HEAP8.length : 0).catch(() => 0);
  const { renderer, gpu } = childProcesses(browser.process().pid);
  const rendererKb = Math.max(0, ...renderer.map(peakKb));
  const gpuKb = Math.max(0, ...gpu.map(peakKb));
  await browser.close();
  removeProfile(profile);
  const fps = Number((/fps=([\d.]+)/.exec(frames) || [])[1]);
  return { frames, fps, floorFps, heap, rendererKb, gpuKb };
}

// A screenshot for the README: the phone's screen at half its 1170x2532 pixels (the browser scales
// it), so the page stays light.
async function shot(tab, name) {
  await tab.screenshot({ path: join(shots, name), clip: { x: 0, y: 0, width: PHONE.width, height: PHONE.height, scale: 0.5 } });
}

async function planningShot(url) {
  const profile = tempProfile();
  const browser = await launch({ profile });
  const tab = await openGame(browser, url, { args: ['--seed', '5', '--autoplay', '4'] });
  // The built-in player builds four buildings, then the island is the player's.
  await tab.waitForFunction(() => {
    const s = window.skylift.state();
    return s.scene === 'PlanningScene' && s.records.length === 4 && !s.windows.ResultWindow;
  }, { timeout: 600000, polling: 500 });
  await new Promise((r) => setTimeout(r, 2000));
  await shot(tab, 'web-planning.png');
  await browser.close();
  removeProfile(profile);
}

const server = await startServer();
const floorDir = mkdtempSync(join(tmpdir(), 'skylift-floor-'));
writeFileSync(join(floorDir, 'index.html'), FLOOR);
const floorServer = await serve({ root: floorDir });

const load = execFileSync('cat', ['/proc/loadavg'], { encoding: 'utf8' }).split(' ').slice(0, 3).join(' ');
console.log(`machine: ${execFileSync('nproc', { encoding: 'utf8' }).trim()} cores, load ${load}, ${execFileSync('chromium', ['--version'], { encoding: 'utf8' }).trim()}`);

const sizes = downloadSizes();
console.log('\ndownload (KiB)          raw    gzip  brotli');
for (const r of sizes.rows) console.log(`  ${r.name.padEnd(20)} ${kb(r.raw).padStart(6)} ${kb(r.gzip).padStart(7)} ${kb(r.brotli).padStart(7)}`);
console.log(`  ${'total'.padEnd(20)} ${kb(sizes.total.raw).padStart(6)} ${kb(sizes.total.gzip).padStart(7)} ${kb(sizes.total.brotli).padStart(7)}`);

const first = await firstFrames(server.url, floorServer.url);
console.log(`\nfirst frame after navigation, ms (median of ${runs}, cold profile): game ${median(first.game).toFixed(0)} [${first.game.map((v) => v.toFixed(0)).join(' ')}], floor ${median(first.floor).toFixed(0)} [${first.floor.map((v) => v.toFixed(0)).join(' ')}], ratio ${(median(first.game) / median(first.floor)).toFixed(2)}`);

const c = await construction(server.url, floorServer.url);
console.log(`\n30-block construction at ${PHONE.width * 2}x${PHONE.height * 2}: ${c.frames}`);
console.log(`  fps ${c.fps}, floor (WebGL2 clear) ${c.floorFps.toFixed(1)}, ratio ${(c.fps / c.floorFps).toFixed(2)}`);
console.log(`  peak memory: renderer ${(c.rendererKb / 1024).toFixed(0)} MB, GPU process ${(c.gpuKb / 1024).toFixed(0)} MB, wasm heap ${(c.heap / 1048576).toFixed(0)} MB`);

if (shots) {
  await planningShot(server.url);
  console.log(`\nscreenshots in ${shots}: web-planning.png, web-construction.png`);
}
await server.close();
await floorServer.close();
