// The service worker (web/sw.js) in chromium, against the server's own log: a first visit downloads
// each file once, a later start downloads no file of the game, a network that accepts and never
// answers still gets the game from the cache in seconds, and a new build replaces the old one whole.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:net';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { launch, tempProfile, removeProfile, page as site, PHONE } from './browser.mjs';
import { serve } from '../../scripts/web-server.mjs';
import { writeSite } from '../../scripts/web-site.mjs';

const HASHED = /\.[0-9a-f]{10}\.[a-z0-9]+$/;

// Accepts connections on `port` and never answers them: a captive portal, a dead mobile link.
function blackHole(port) {
  const sockets = new Set();
  let accepted = 0;
  const server = createServer((socket) => {
    ++accepted;
    sockets.add(socket);
    socket.on('error', () => {});
    socket.on('close', () => sockets.delete(socket));
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () =>
      resolve({
        accepted: () => accepted,
        close: () =>
          new Promise((closed) => {
            for (const socket of sockets) socket.destroy();
            server.close(() => closed());
          }),
      }),
    );
  });
}

async function open(browser, url) {
  const tab = await browser.newPage();
  await tab.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
  await tab.goto(url, { waitUntil: 'load', timeout: 60000 });
  await drawn(tab);
  return tab;
}

// The page as a player opens it (no test bridge): drawn once the loading screen has gone.
const drawn = (tab) =>
  tab.waitForFunction(() => document.readyState === 'complete' && !document.getElementById('loading'), {
    timeout: 60000,
  });

// Once the worker of the page's build controls it, its copy whole.
const controlled = (tab) =>
  tab.waitForFunction(
    async () => {
      if (!navigator.serviceWorker.controller) return false;
      const names = await caches.keys();
      return names.length === 1;
    },
    { timeout: 60000, polling: 200 },
  );

const built = (tab) =>
  tab.evaluate(() => document.querySelector('meta[name="skylift-build"]')?.content ?? '');

// The files answered whole (200) so far, by path, each with how often.
function downloads(requests) {
  const counts = {};
  for (const r of requests) if (r.status === 200) counts[r.path] = (counts[r.path] || 0) + 1;
  return counts;
}

describe('the service worker', () => {
  let browser;
  let profile;
  let server;
  let port;
  let tab;
  before(async () => {
    profile = tempProfile();
    browser = await launch({ profile });
    server = await serve({ root: site });
    port = server.port;
  });
  after(async () => {
    await browser.close().catch(() => {});
    removeProfile(profile);
    await server.close().catch(() => {});
  });

  test('a first visit downloads each file once', async () => {
    tab = await open(browser, server.url);
    await controlled(tab);
    const counts = downloads(server.requests);
    const twice = Object.entries(counts).filter(([, n]) => n > 1);
    assert.deepEqual(twice, [], `downloaded more than once: ${JSON.stringify(twice)}`);
    for (const part of ['.wasm', '.data', 'skylift.']) {
      assert.ok(
        Object.keys(counts).some((p) => p.includes(part)),
        `${part} was downloaded: ${JSON.stringify(counts)}`,
      );
    }
  });

  test('a later start downloads no file of the game', async () => {
    const from = server.requests.length;
    await tab.reload({ waitUntil: 'load' });
    await drawn(tab);
    const later = server.requests.slice(from);
    assert.deepEqual(
      later.filter((r) => HASHED.test(r.path)),
      [],
      'no hashed file is asked of the server',
    );
    assert.deepEqual(
      later.filter((r) => r.status === 200 && r.bytes > 0).map((r) => r.path),
      [],
      'nothing is downloaded again',
    );
  });

  test('a server that accepts and never answers gets the cached game within seconds', async () => {
    await server.close();
    const hole = await blackHole(port);
    try {
      const began = Date.now();
      await tab.reload({ waitUntil: 'load', timeout: 60000 });
      await drawn(tab);
      const seconds = (Date.now() - began) / 1000;
      assert.ok(seconds < 20, `the game drew ${seconds.toFixed(1)} s after the reload`);
      assert.ok(hole.accepted() > 0, 'the page was asked of the network first');
    } finally {
      await hole.close();
    }
  });

  test('a new build replaces the old one whole', async () => {
    const dir = mkdtempSync(join(tmpdir(), 'skylift-next-'));
    try {
      // The same game as another build: its page script, and so the page and the worker, differ.
      const next = writeSite({ build: dirname(site), out: join(dir, 'site'), stamp: 'next' });
      server = await serve({ root: join(dir, 'site'), port });
      await tab.reload({ waitUntil: 'load' });
      await drawn(tab);
      assert.equal(await built(tab), 'next', 'the page of the new build');
      await tab.waitForFunction(
        async (version) => {
          const names = await caches.keys();
          return names.length === 1 && names[0] === `skylift-${version}`;
        },
        { timeout: 60000, polling: 200 },
        next.version,
      );
      // Offline (nothing answers), the start is the new build's, every file of it.
      await server.close();
      const hole = await blackHole(port);
      try {
        await tab.reload({ waitUntil: 'load', timeout: 60000 });
        await drawn(tab);
        assert.equal(await built(tab), 'next');
        const loaded = await tab.evaluate(() =>
          performance
            .getEntriesByType('resource')
            .map((e) => new URL(e.name).pathname.slice(1))
            .filter((name) => /^(page|skylift)\./.test(name)),
        );
        const names = Object.values(next.names);
        for (const name of loaded) assert.ok(names.includes(name), `${name} belongs to the new build`);
        assert.ok(
          loaded.some((n) => n.endsWith('.wasm')),
          `the wasm was loaded: ${loaded}`,
        );
      } finally {
        await hole.close();
      }
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });
});
