// The three browser engines the game is played in by the tests, each from Debian and none downloaded:
// - chromium, headless with software WebGL2, through puppeteer-core (the DevTools protocol), touch;
// - firefox-esr, in a real window (its headless mode has no WebGL2 here) on the X display the suite
//   runs under (scripts/test starts Xvfb), through puppeteer-core over WebDriver BiDi, the mouse;
// - WebKitGTK's MiniBrowser, in a real window, through WebKitWebDriver (the W3C WebDriver protocol,
//   spoken by the small client below), the mouse.
// Each gives the same small interface: start() a browser with a profile of its own, open(url) a tab,
// and on the tab evaluate(fn, ...args), tap(x, y), reload(), screenshot() (PNG bytes) and close().
// Every call has a time limit: a browser that stops answering fails the test, never hangs it.
import { spawn, execFileSync } from 'node:child_process';
import { createServer } from 'node:net';
import { existsSync } from 'node:fs';
import puppeteer from 'puppeteer-core';
import { launch, tempProfile, removeProfile, PHONE } from './browser.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// `promise`, or a failure naming `what` after `ms`.
export function within(ms, what, promise) {
  let timer;
  return Promise.race([
    promise,
    new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`${what}: no answer in ${ms} ms`)), ms);
    }),
  ]).finally(() => clearTimeout(timer));
}

function onPath(name) {
  try {
    return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
  } catch {
    return null;
  }
}

// A tab driven through puppeteer (chromium over CDP, firefox over BiDi).
function puppeteerTab(tab, { touch }) {
  return {
    evaluate: (fn, ...args) => within(60000, 'evaluate', tab.evaluate(fn, ...args)),
    tap: (x, y) => within(10000, 'tap', touch ? tab.touchscreen.tap(x, y) : tab.mouse.click(x, y)),
    reload: () => within(60000, 'reload', tab.reload({ waitUntil: 'load' })),
    screenshot: () => within(30000, 'screenshot', tab.screenshot()),
    close: () => tab.close().catch(() => {}),
  };
}

const chromium = {
  name: 'chromium',
  input: 'touch',
  available: () => true,
  async start() {
    const profile = tempProfile();
    const browser = await launch({ profile });
    return {
      async open(url) {
        const tab = await browser.newPage();
        await tab.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
        await within(60000, 'navigation', tab.goto(url, { waitUntil: 'load' }));
        return puppeteerTab(tab, { touch: true });
      },
      async close() {
        await browser.close().catch(() => {});
        removeProfile(profile);
      },
    };
  },
};

const firefox = {
  name: 'firefox',
  input: 'mouse',
  available: () => !!process.env.DISPLAY && !!onPath('firefox-esr'),
  async start() {
    const profile = tempProfile();
    const browser = await within(
      60000,
      'starting firefox',
      puppeteer.launch({
        browser: 'firefox',
        executablePath: onPath('firefox-esr'),
        headless: false,
        protocol: 'webDriverBiDi',
        userDataDir: profile,
        args: [`--width=${PHONE.width}`, `--height=${PHONE.height}`],
        protocolTimeout: 60000,
      }),
    );
    return {
      async open(url) {
        const tab = await browser.newPage();
        await tab.setViewport({ width: PHONE.width, height: PHONE.height });
        await within(60000, 'navigation', tab.goto(url, { waitUntil: 'load' }));
        return puppeteerTab(tab, { touch: false });
      },
      async close() {
        await browser.close().catch(() => {});
        removeProfile(profile);
      },
    };
  },
};

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

const MINIBROWSER = [
  '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
  '/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
].find((path) => existsSync(path));

// The W3C WebDriver protocol, as much of it as the tests use.
const webkit = {
  name: 'webkit',
  input: 'mouse',
  available: () => !!process.env.DISPLAY && !!onPath('WebKitWebDriver') && !!MINIBROWSER,
  async start() {
    const port = await freePort();
    const driver = spawn(onPath('WebKitWebDriver'), [`--port=${port}`], { stdio: 'ignore' });
    const base = `http://127.0.0.1:${port}`;
    const call = async (method, path, body, ms = 60000) => {
      const response = await within(
        ms,
        `WebDriver ${method} ${path}`,
        fetch(base + path, {
          method,
          headers: { 'Content-Type': 'application/json' },
          body: body === undefined ? undefined : JSON.stringify(body),
        }),
      );
      const answer = await response.json();
      if (!response.ok) throw new Error(`WebDriver ${path}: ${JSON.stringify(answer.value ?? answer)}`);
      return answer.value;
    };
    let session = null;
    for (let tries = 0; !session; ++tries) {
      try {
        session = await call('POST', '/session', {
          capabilities: {
            alwaysMatch: {
              browserName: 'MiniBrowser',
              'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] },
            },
          },
        });
      } catch (error) {
        // The driver may not listen yet.
        if (tries >= 40) throw error;
        await sleep(250);
      }
    }
    const at = `/session/${session.sessionId}`;
    await call('POST', `${at}/window/rect`, { width: PHONE.width, height: PHONE.height });
    // The function's text runs in the page; its promise is awaited there.
    const evaluate = (fn, ...args) =>
      call('POST', `${at}/execute/async`, {
        script:
          'var done = arguments[arguments.length - 1];' +
          `Promise.resolve((${fn.toString()}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))` +
          '.then(function (v) { done({ value: v === undefined ? null : v }); },' +
          ' function (e) { done({ error: String(e && e.stack || e) }); });',
        args,
      }).then((result) => {
        if (result && result.error) throw new Error(result.error);
        return result ? result.value : null;
      });
    await call('POST', `${at}/timeouts`, { script: 60000, pageLoad: 60000 });
    return {
      async open(url) {
        await call('POST', `${at}/url`, { url });
        return {
          evaluate,
          tap: (x, y) =>
            call('POST', `${at}/actions`, {
              actions: [
                {
                  type: 'pointer',
                  id: 'mouse',
                  parameters: { pointerType: 'mouse' },
                  actions: [
                    { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
                    { type: 'pointerDown', button: 0 },
                    { type: 'pause', duration: 50 },
                    { type: 'pointerUp', button: 0 },
                  ],
                },
              ],
            }),
          reload: () => call('POST', `${at}/refresh`, {}),
          screenshot: async () => Buffer.from(await call('GET', `${at}/screenshot`), 'base64'),
          close: async () => {},
        };
      },
      async close() {
        await call('DELETE', at, undefined, 20000).catch(() => {});
        driver.kill();
      },
    };
  },
};

export const ENGINES = [chromium, firefox, webkit];
