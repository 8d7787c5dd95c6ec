// The browser build's figures, in headless Debian chromium with software WebGL2 (SwiftShader) at a
// phone's size (390x844 CSS pixels, pixel ratio 3, the canvas capped at 2: 780x1688), each beside
// the floor page of the same run (bench/web/floor.html: the same canvas, one full-screen lit quad a
// frame, the native floor's work):
//   download   the site's files as a server sends them, brotli and gzip (scripts/web-site.mjs writes
//              both beside each file), the fonts inside .data;
//   first      navigation to the first frame drawn, on a cold profile, the game against the floor
//              page, the median of the runs;
//   frames     the planning scene at the first start and a 30-block construction played by the
//              built-in player, with --frame-report (frames unpaced, each waited for), against the
//              floor page's frames run and waited for the same way, the floor just before each
//              scene; each run in a browser of its own on a cold profile; medians of the rounds;
//              ratio = the game's wall_p50_ms / the floor's;
//   memory     the peak resident memory of the page's renderer and GPU processes, and the wasm heap,
//              in the construction's last run;
//   start      the main thread's long tasks (over 50 ms) from the first paint to two seconds after
//              the first frame, on a cold profile, at the machine's speed and with the CPU slowed
//              four times as Lighthouse's phone is, the median run of each;
//   lighthouse Lighthouse's mobile run (its simulated Slow 4G and CPU four times slower) of the page
//              in Debian's chromium: the four category scores and the performance metrics, the run
//              with the median performance score of the runs.
// node bench/web_bench.mjs [--runs N] [--shots DIR] [--only start,lighthouse]   (scripts/web builds the
// site first; --only runs only the parts named: download, first, frames, start, lighthouse)
// --shots takes the pictures in the first round (a picture costs frames there), and the README's
// island after the built-in player's first four buildings.
import { readFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { execFileSync } from 'node:child_process';
import {
  launch,
  tempProfile,
  removeProfile,
  startServer,
  openGame,
  chromiumPath,
  page as built,
  root,
  PHONE,
} from '../tests/web/browser.mjs';
import { serve } from '../scripts/web-server.mjs';

const argument = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : fallback;
};
const runs = Number(argument('--runs', '5'));
const shots = argument('--shots', null);
const only = argument('--only', null);
const want = (part) => !only || only.split(',').includes(part);
if (shots) mkdirSync(shots, { recursive: true });
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const half = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2;
};
const kb = (bytes) => (bytes / 1024).toFixed(0);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const loadAverage = () => readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');

// Frames of the floor page: as many as the game draws in a few seconds on this machine.
const FLOOR_FRAMES = 600;
const ISLAND_SECONDS = 10;
const BUILD_SECONDS = 30;

// The site's files as scripts/web-site.mjs measured them, by the names the page knows them by.
function downloadSizes() {
  const written = JSON.parse(readFileSync(`${built}.json`, 'utf8'));
  const logical = Object.fromEntries(Object.entries(written.names).map(([name, url]) => [url, name]));
  const rows = Object.entries(written.files)
    .filter(([name]) => !/^(icons|screenshots)\//.test(name) || name === written.names['icons/icon-48.png'])
    .map(([name, f]) => ({
      name: logical[name] || name,
      raw: f.bytes,
      gzip: f.gzip ?? f.bytes,
      brotli: f.brotli ?? f.bytes,
    }));
  const total = rows.reduce(
    (t, r) => ({ raw: t.raw + r.raw, gzip: t.gzip + r.gzip, brotli: t.brotli + r.brotli }),
    { raw: 0, gzip: 0, brotli: 0 },
  );
  return { rows, total };
}

// A fresh browser with a cold profile and one tab at phone size; `use(tab, browser)` runs in it.
async function inBrowser(use) {
  const profile = tempProfile();
  const browser = await launch({ profile });
  try {
    const tab = await browser.newPage();
    await tab.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
    return await use(tab, browser);
  } finally {
    await browser.close();
    removeProfile(profile);
  }
}

// A screenshot: the phone's screen at half its 1170x2532 pixels (the browser scales it), so the
// page stays light.
async function shot(tab, name) {
  await tab.screenshot({
    path: join(shots, name),
    clip: { x: 0, y: 0, width: PHONE.width, height: PHONE.height, scale: 0.5 },
  });
}

async function firstFrames(url, floorUrl) {
  const game = [],
    floor = [];
  for (let i = 0; i < runs; ++i) {
    floor.push(
      await inBrowser(async (tab) => {
        await tab.goto(`${floorUrl}?frames=0`, { timeout: 120000 });
        await tab.waitForFunction(
          () => window.floor && (window.floor.firstFrameMs !== null || window.floor.error),
          { timeout: 60000 },
        );
        return tab.evaluate(() => window.floor.firstFrameMs);
      }),
    );
    game.push(
      await inBrowser(async (tab) => {
        await tab.goto(`${url}?test`, { timeout: 120000 });
        await tab.waitForFunction(() => window.skylift && window.skylift.firstFrameMs() !== null, {
          timeout: 60000,
        });
        return tab.evaluate(() => window.skylift.firstFrameMs());
      }),
    );
  }
  return { game, floor };
}

const field = (line, name) => Number((new RegExp(` ${name}=([\\d.]+)`).exec(line) || [])[1]);

async function floorFrames(floorUrl, name) {
  return inBrowser(async (tab) => {
    await tab.goto(`${floorUrl}?frames=${FLOOR_FRAMES}`, { timeout: 120000 });
    await tab.waitForFunction(() => window.floor && (window.floor.line || window.floor.error), {
      timeout: 300000,
      polling: 500,
    });
    const { line, error } = await tab.evaluate(() => window.floor);
    if (error) throw new Error(`the floor page: ${error}`);
    if (name) await shot(tab, name);
    return line;
  });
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
    .trim()
    .split('\n')
    .map((l) => l.trim().split(/\s+/).map(Number));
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
  const typed = (type) =>
    [...below].filter((pid) => {
      try {
        return readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes(`--type=${type}`);
      } catch {
        return false;
      }
    });
  return { renderer: typed('renderer'), gpu: typed('gpu-process') };
}

// The game with --frame-report SECONDS and `args`, until its FRAMES line; a screenshot after
// `shotAfterMs` when asked for; the memory figures at the end.
async function gameFrames(url, args, seconds, name, shotAfterMs) {
  return inBrowser(async (tab, browser) => {
    let lines = [];
    const query = [...args, '--frame-report', String(seconds)].map((a) => `arg=${a}`).join('&');
    await tab.goto(`${url}?test&${query}`, { timeout: 120000 });
    await tab.waitForFunction(() => window.skylift && window.skylift.firstFrameMs() !== null, {
      timeout: 60000,
    });
    const began = Date.now();
    if (name) {
      await sleep(shotAfterMs);
      await shot(tab, name);
    }
    const end = began + seconds * 1000 + 120000;
    // The game's log stays out of the console: the bridge keeps it.
    while (!lines.some((l) => l.startsWith('FRAMES')) && Date.now() < end) {
      await sleep(500);
      lines = await tab.evaluate(() => window.skylift.log()).catch(() => lines);
    }
    const line = lines.find((l) => l.startsWith('FRAMES'));
    if (!line)
      throw new Error(
        `no FRAMES line from the game (${args.join(' ')}); its last lines: ${lines.slice(-5).join(' | ')}`,
      );
    const heap = await tab.evaluate(() => (Module.HEAP8 ? Module.HEAP8.length : 0)).catch(() => 0);
    const { renderer, gpu } = childProcesses(browser.process().pid);
    return {
      line,
      heap,
      rendererKb: Math.max(0, ...renderer.map(peakKb)),
      gpuKb: Math.max(0, ...gpu.map(peakKb)),
    };
  });
}

async function planningShot(url) {
  const profile = tempProfile();
  const browser = await launch({ profile });
  const tab = await openGame(browser, url, { args: ['--seed', '5', '--autoplay', '4'] });
  // The built-in player builds four buildings, then the island is the player's.
  await tab.waitForFunction(
    () => {
      const s = window.skylift.state();
      return s.scene === 'PlanningScene' && s.records.length === 4 && !s.windows.ResultWindow;
    },
    { timeout: 600000, polling: 500 },
  );
  await sleep(2000);
  await shot(tab, 'web-planning.png');
  await browser.close();
  removeProfile(profile);
}

// The main thread's long tasks of a start on a cold profile, with the CPU slowed `slowdown` times:
// those that end after the first paint, until two seconds after the first frame.
async function startTasks(url, slowdown) {
  return inBrowser(async (tab) => {
    const session = await tab.createCDPSession();
    if (slowdown > 1) await session.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
    await tab.evaluateOnNewDocument(() => {
      window.longTasks = [];
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) window.longTasks.push([e.startTime, e.duration]);
      }).observe({ type: 'longtask', buffered: true });
    });
    await tab.goto(`${url}?test`, { timeout: 120000 });
    await tab.waitForFunction(() => window.skylift && window.skylift.firstFrameMs() !== null, {
      timeout: 120000,
    });
    await sleep(2000);
    return tab.evaluate(() => {
      const paint = performance.getEntriesByName('first-contentful-paint')[0];
      const painted = paint ? paint.startTime : 0;
      const after = window.longTasks.filter(([start, length]) => start + length > painted);
      return {
        painted,
        first: window.skylift.firstFrameMs(),
        tasks: after.map(([, length]) => Math.round(length)),
        blocking: after.reduce(
          (sum, [start, length]) => sum + Math.max(0, start + length - Math.max(start, painted) - 50),
          0,
        ),
      };
    });
  });
}

// Lighthouse's mobile run of the page in Debian's chromium (it connects to the browser's port).
async function lighthouseRun(url) {
  const { default: lighthouse } = await import('lighthouse');
  const profile = tempProfile();
  const browser = await launch({ profile, extraArgs: ['--remote-debugging-port=0'] });
  try {
    const port = Number(new URL(browser.wsEndpoint()).port);
    const result = await lighthouse(url, { port, output: 'json', logLevel: 'error' });
    const { categories, audits } = result.lhr;
    const score = (name) => Math.round(categories[name].score * 100);
    return {
      performance: score('performance'),
      accessibility: score('accessibility'),
      bestPractices: score('best-practices'),
      seo: score('seo'),
      metrics: Object.fromEntries(
        [
          'first-contentful-paint',
          'largest-contentful-paint',
          'speed-index',
          'total-blocking-time',
          'cumulative-layout-shift',
        ].map((id) => [id, audits[id].displayValue]),
      ),
      longTasks: (audits['long-tasks'].details?.items ?? []).map((t) => Math.round(t.duration)),
      failing: Object.entries(audits)
        .filter(
          ([, a]) =>
            a.score !== null &&
            a.score < 1 &&
            ['binary', 'numeric', 'metricSavings'].includes(a.scoreDisplayMode),
        )
        .map(([id]) => id),
    };
  } finally {
    await browser.close();
    removeProfile(profile);
  }
}

const server = await startServer();
const floorServer = await serve({ root: join(root, 'bench', 'web') });
const floorUrl = `${floorServer.url}floor.html`;

console.log(
  `Browser: ${execFileSync(chromiumPath(), ['--version'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim()}, headless, SwiftShader WebGL2; ${execFileSync('nproc', { encoding: 'utf8' }).trim()} cores, load average ${loadAverage()}`,
);

if (want('download')) {
  const sizes = downloadSizes();
  console.log('Browser download (KiB)     raw    gzip  brotli');
  for (const r of sizes.rows)
    console.log(
      `  ${r.name.padEnd(22)} ${kb(r.raw).padStart(6)} ${kb(r.gzip).padStart(7)} ${kb(r.brotli).padStart(7)}`,
    );
  console.log(
    `  ${'total'.padEnd(22)} ${kb(sizes.total.raw).padStart(6)} ${kb(sizes.total.gzip).padStart(7)} ${kb(sizes.total.brotli).padStart(7)}`,
  );
}

if (want('first')) {
  const first = await firstFrames(server.url, floorUrl);
  const list = (values) => values.map((v) => v.toFixed(0)).join(' ');
  console.log(
    `Browser first frame after navigation, cold profile, median of ${runs} (load average ${loadAverage()}):`,
  );
  console.log(
    `  game ${median(first.game).toFixed(0)} ms (runs: ${list(first.game)}), floor page ${median(first.floor).toFixed(0)} ms (runs: ${list(first.floor)}), ratio ${(median(first.game) / median(first.floor)).toFixed(2)}`,
  );
}

if (want('frames')) {
  // Each round runs the floor just before each scene, so that every scene has a floor taken under the
  // machine's load of its own moment (the machine is shared: the load moves within a minute). The
  // table gives each figure's median over the rounds, the ratio of the medians as the native table
  // does, and the median and range of the rounds' own ratios (each scene to the floor just before it).
  const scenes = [
    {
      key: 'island',
      shot: 'web-first-start.png',
      label: 'planning, first start',
      args: [],
      seconds: ISLAND_SECONDS,
      shotAfterMs: 5000,
    },
    {
      key: 'build',
      shot: 'web-construction.png',
      label: 'construction, 30 blocks',
      args: ['--construct', '0', '30', '--autoplay', '1'],
      seconds: BUILD_SECONDS,
      shotAfterMs: 20000,
    },
  ];
  const floorLines = [];
  const lines = Object.fromEntries(scenes.map((s) => [s.key, []]));
  const ratios = Object.fromEntries(scenes.map((s) => [s.key, []]));
  let memory = null;
  for (let r = 0; r < runs; ++r) {
    const shootNow = shots && r === 0;
    for (const s of scenes) {
      const floorLine = await floorFrames(floorUrl, shootNow && s === scenes[0] ? 'web-floor.png' : null);
      const result = await gameFrames(server.url, s.args, s.seconds, shootNow ? s.shot : null, s.shotAfterMs);
      floorLines.push(floorLine);
      lines[s.key].push(result.line);
      ratios[s.key].push(field(result.line, 'wall_p50_ms') / field(floorLine, 'wall_p50_ms'));
      if (s.key === 'build') memory = result;
    }
  }
  const { width, height } = PHONE;
  console.log(
    `Browser frames at ${width * 2}x${height * 2} (${width}x${height} at pixel ratio 3, canvas at 2), median of ${runs} rounds (load average ${loadAverage()}):`,
  );
  console.log(
    `  ${'scene'.padEnd(28)} ${'fps'.padStart(7)} ${'wall_p50_ms'.padStart(12)} ${'wall_p99_ms'.padStart(12)} ${'wall_max_ms'.padStart(12)} ${'ratio'.padStart(6)}   rounds' ratios`,
  );
  const of = (list, name) => median(list.map((l) => field(l, name)));
  const floorMs = of(floorLines, 'wall_p50_ms');
  const row = (label, list, ratio, own) =>
    console.log(
      `  ${label.padEnd(28)} ${of(list, 'fps').toFixed(1).padStart(7)} ` +
        `${of(list, 'wall_p50_ms').toFixed(2).padStart(12)} ${of(list, 'wall_p99_ms').toFixed(2).padStart(12)} ` +
        `${Math.max(...list.map((l) => field(l, 'wall_max_ms')))
          .toFixed(2)
          .padStart(12)} ${ratio.toFixed(2).padStart(6)}   ${own}`,
    );
  row('floor (one lit quad)', floorLines, 1, '');
  for (const s of scenes) {
    const own = ratios[s.key];
    row(
      s.label,
      lines[s.key],
      of(lines[s.key], 'wall_p50_ms') / floorMs,
      `${median(own).toFixed(2)} (${Math.min(...own).toFixed(2)} to ${Math.max(...own).toFixed(2)})`,
    );
  }
  const runList = (list) =>
    list.map((l) => `${field(l, 'fps')} fps ${field(l, 'wall_p50_ms')} ms`).join(', ');
  console.log(`  floor runs: ${runList(floorLines)}`);
  for (const s of scenes) console.log(`  ${s.key} runs: ${runList(lines[s.key])}`);
  console.log(
    `Browser peak memory in the construction: renderer ${(memory.rendererKb / 1024).toFixed(0)} MB, GPU process ${(memory.gpuKb / 1024).toFixed(0)} MB, wasm heap ${(memory.heap / 1048576).toFixed(0)} MB`,
  );
}

if (want('start')) {
  for (const slowdown of [1, 4]) {
    const all = [];
    for (let i = 0; i < runs; ++i) all.push(await startTasks(server.url, slowdown));
    const run = all.sort((a, b) => a.blocking - b.blocking)[Math.floor(all.length / 2)];
    console.log(
      `Browser start, CPU ${slowdown === 1 ? "at the machine's speed" : `slowed ${slowdown} times`}, median of ${runs} by blocking time (load average ${loadAverage()}):`,
    );
    console.log(
      `  first paint ${run.painted.toFixed(0)} ms, first frame ${run.first.toFixed(0)} ms; long tasks after the first paint: ${run.tasks.length ? run.tasks.join(', ') + ' ms' : 'none'}; blocking ${run.blocking.toFixed(0)} ms (runs: ${all.map((r) => r.blocking.toFixed(0)).join(' ')})`,
    );
  }
}

if (want('lighthouse')) {
  const all = [];
  for (let i = 0; i < runs; ++i) all.push(await lighthouseRun(server.url));
  const run = all.sort((a, b) => a.performance - b.performance)[Math.floor(all.length / 2)];
  console.log(`Lighthouse 12 mobile, median of ${runs} by performance (load average ${loadAverage()}):`);
  console.log(
    `  performance ${run.performance} (runs: ${all.map((r) => r.performance).join(' ')}), accessibility ${run.accessibility}, best practices ${run.bestPractices}, SEO ${run.seo}`,
  );
  console.log(
    `  ${Object.entries(run.metrics)
      .map(([k, v]) => `${k} ${v}`)
      .join(', ')}`,
  );
  console.log(
    `  long tasks ${run.longTasks.join(', ') || 'none'} ms; below full marks: ${run.failing.join(', ') || 'none'}`,
  );
}

if (shots) {
  await planningShot(server.url);
  console.log(
    `Screenshots in ${shots}: web-planning.png and web-construction.png (the README's), web-floor.png, web-first-start.png`,
  );
}
await server.close();
await floorServer.close();
