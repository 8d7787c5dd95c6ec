// What the browser tests share: the built page served on 127.0.0.1, Debian's chromium started headless
// through puppeteer-core (never a downloaded browser) with software WebGL2, and a phone's screen.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';
import { serve } from '../../scripts/web-server.mjs';

export const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
// The site that scripts/web writes: what a server serves.
export const page = process.env.SKYLIFT_WEB_SITE || join(root, 'build', 'web', 'site');

// A phone: 390x844 CSS pixels at a pixel ratio of 3, touch, mobile.
export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

export function chromiumPath() {
  if (process.env.SKYLIFT_CHROMIUM) return process.env.SKYLIFT_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not on PATH: try the next name
    }
  }
  throw new Error("no chromium on PATH (scripts/setup installs Debian's); SKYLIFT_CHROMIUM names another");
}

// A browser with its own profile folder (kept across launch() calls with the same folder, as a
// player's is across visits).
export async function launch({ profile, extraArgs = [] } = {}) {
  const args = [
    '--headless=new',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist',
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-quic',
    '--disable-features=Translate,MediaRouter',
    '--autoplay-policy=user-gesture-required',
    ...extraArgs,
  ];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    userDataDir: profile,
    args,
    protocolTimeout: 600000,
  });
}

export function tempProfile() {
  return mkdtempSync(join(tmpdir(), 'skylift-chromium-'));
}

export function removeProfile(dir) {
  rmSync(dir, { recursive: true, force: true });
}

export async function startServer() {
  return serve({ root: page, host: '127.0.0.1', port: 0 });
}

// Opens the game at phone size; resolves when its first frame is drawn.
export async function openGame(browser, url, { query = 'test', args = [], beforeLoad } = {}) {
  const tab = await browser.newPage();
  if (beforeLoad) await beforeLoad(tab);
  await tab.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
  // The game's log reaches the console only with ?log in the address.
  tab.on('console', (m) => process.env.SKYLIFT_WEB_LOG && console.log(`[page] ${m.text()}`));
  tab.on('pageerror', (e) => console.log(`[page error] ${e.stack || e.message}`));
  const search = new URLSearchParams(query);
  for (const a of args) search.append('arg', a);
  await tab.goto(`${url}?${search.toString().replace(/=(&|$)/g, '$1')}`, { waitUntil: 'load' });
  await tab.waitForFunction(() => window.skylift && window.skylift.firstFrameMs() !== null, {
    timeout: 60000,
  });
  return tab;
}
