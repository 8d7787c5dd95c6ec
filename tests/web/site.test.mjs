// The site that scripts/web writes (scripts/web-site.mjs) and how the server serves it
// (scripts/web-server.mjs): only the site's own files, under hashed names, with validators, long
// caching for hashed names and brotli beside gzip; the manifest; the archive for static hosts.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { request } from 'node:http';
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import {
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  rmSync,
  symlinkSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, relative } from 'node:path';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { page as site } from './browser.mjs';
import { serve } from '../../scripts/web-server.mjs';
import { writePackage, HASHED } from '../../scripts/web-site.mjs';

const build = dirname(site);

function filesUnder(dir) {
  return readdirSync(dir, { recursive: true, withFileTypes: true })
    .filter((e) => e.isFile() || e.isSymbolicLink())
    .map((e) => relative(dir, join(e.parentPath ?? e.path, e.name)))
    .sort();
}

// A request with the path exactly as given (no normalising by the client).
function get(server, path, headers = {}) {
  return new Promise((resolve, reject) => {
    const r = request({ host: '127.0.0.1', port: server.port, path, headers }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () =>
        resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }),
      );
    });
    r.setTimeout(10000, () => r.destroy(new Error(`${path}: no answer`)));
    r.on('error', reject);
    r.end();
  });
}

describe('the site folder', () => {
  test('holds only the served files: three fixed names, the rest hashed by content', () => {
    const files = filesUnder(site);
    const fixed = new Set(['index.html', 'sw.js', 'manifest.webmanifest']);
    for (const name of files) {
      const plain = name.replace(/\.(br|gz)$/, '');
      assert.ok(fixed.has(plain) || HASHED.test(plain), `${name} is not a file of the site`);
      if (HASHED.test(name)) {
        const hash = /\.([0-9a-f]{10})\.[a-z0-9]+$/.exec(name)[1];
        const sha = createHash('sha256')
          .update(readFileSync(join(site, name)))
          .digest('hex');
        assert.equal(sha.slice(0, 10), hash, `${name} carries its content's hash`);
      }
    }
    assert.ok(files.some((n) => /^skylift\.[0-9a-f]{10}\.wasm$/.test(n)));
    for (const absent of ['CMakeCache.txt', 'compile_commands.json', 'build.ninja', 'skylift.wasm']) {
      assert.ok(!files.includes(absent), `${absent} is not in the site`);
    }
  });

  test('every file the page, the worker and the manifest name is there', () => {
    const index = readFileSync(join(site, 'index.html'), 'utf8');
    const named = [...index.matchAll(/(?:href|src)="([^"]+)"/g)].map((m) => m[1]);
    const game = JSON.parse(/data-game='([^']+)'/.exec(index)[1]);
    named.push(...Object.values(game).map((f) => f.url));
    const worker = readFileSync(join(site, 'sw.js'), 'utf8');
    named.push(...[...worker.matchAll(/"name":"([^"]+)"/g)].map((m) => m[1]).filter((n) => n !== './'));
    const manifest = JSON.parse(readFileSync(join(site, 'manifest.webmanifest'), 'utf8'));
    named.push(...manifest.icons.map((i) => i.src), ...manifest.screenshots.map((s) => s.src));
    for (const name of named) assert.ok(filesUnder(site).includes(name), `${name} is in the site`);
    for (const [name, file] of Object.entries(game)) {
      assert.equal(
        readFileSync(join(site, file.url)).length,
        file.bytes,
        `${name}'s size for the loading bar`,
      );
    }
  });

  test('the manifest: an id, a language, both screenshots, display_override, any orientation', () => {
    const manifest = JSON.parse(readFileSync(join(site, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.id, './');
    assert.equal(manifest.lang, 'en');
    assert.equal(manifest.orientation, 'any');
    assert.ok(Array.isArray(manifest.display_override) && manifest.display_override.length > 0);
    assert.deepEqual(manifest.screenshots.map((s) => s.form_factor).sort(), ['narrow', 'wide']);
    // The sizes said are the sizes of the pictures (a PNG's header, a JPEG's frame).
    for (const image of [...manifest.icons, ...manifest.screenshots]) {
      const bytes = readFileSync(join(site, image.src));
      let size;
      if (image.type === 'image/png') size = [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
      else {
        let at = 2;
        while (bytes[at + 1] !== 0xc0 && bytes[at + 1] !== 0xc2) at += 2 + bytes.readUInt16BE(at + 2);
        size = [bytes.readUInt16BE(at + 7), bytes.readUInt16BE(at + 5)];
      }
      assert.equal(size.join('x'), image.sizes, image.src);
    }
  });
});

describe('the server', () => {
  let server;
  let outside;
  before(async () => {
    // A copy of the site's page with links inside it that lead out of it: to a folder and to a file.
    outside = mkdtempSync(join(tmpdir(), 'skylift-site-'));
    mkdirSync(join(outside, 'site'));
    writeFileSync(join(outside, 'secret.txt'), 'not for the web');
    writeFileSync(join(outside, 'site', 'index.html'), readFileSync(join(site, 'index.html')));
    symlinkSync('/usr/include', join(outside, 'site', 'host-headers'));
    symlinkSync(join(outside, 'secret.txt'), join(outside, 'site', 'notes.txt'));
    server = await serve({ root: site });
  });
  after(async () => {
    await server.close();
    rmSync(outside, { recursive: true, force: true });
  });

  test('answers 404 for the build folder and for every way out of the site', async () => {
    const linked = await serve({ root: join(outside, 'site') });
    try {
      for (const [where, path] of [
        [server, '/CMakeCache.txt'],
        [server, '/compile_commands.json'],
        [server, '/libskylift_app.a'],
        [server, '/host-headers/include/glm/glm.hpp'],
        [server, '/../CMakeCache.txt'],
        [server, '/%2e%2e/CMakeCache.txt'],
        [server, '/..%2fCMakeCache.txt'],
        [server, '/..%5cCMakeCache.txt'],
        [server, '/%00'],
        [linked, '/host-headers/glm/glm.hpp'],
        [linked, '/notes.txt'],
      ]) {
        const { status, body } = await get(where, path);
        assert.equal(status, 404, `${path}: ${status}`);
        assert.ok(!body.toString().includes('CMAKE') && !body.toString().includes('not for the web'));
      }
      assert.ok(readFileSync(join(build, 'CMakeCache.txt')).length > 0, 'the build file exists');
      assert.equal((await get(linked, '/')).status, 200, 'the page beside the links is served');
    } finally {
      await linked.close();
    }
  });

  test('validators: ETag and Last-Modified, and 304 when the copy is current', async () => {
    const first = await get(server, '/');
    assert.equal(first.status, 200);
    assert.equal(first.headers['cache-control'], 'no-cache');
    assert.ok(first.headers.etag && first.headers['last-modified']);
    const again = await get(server, '/', { 'If-None-Match': first.headers.etag });
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);
    const since = await get(server, '/index.html', { 'If-Modified-Since': first.headers['last-modified'] });
    assert.equal(since.status, 304);
    const changed = await get(server, '/', { 'If-None-Match': '"something-else"' });
    assert.equal(changed.status, 200);
  });

  test('a hashed name is kept a year, immutable; brotli or gzip as the browser takes them', async () => {
    const wasm = filesUnder(site).find((n) => /\.wasm$/.test(n));
    const bytes = readFileSync(join(site, wasm));
    for (const [accept, encoding, decode] of [
      ['gzip, deflate, br', 'br', brotliDecompressSync],
      ['gzip', 'gzip', gunzipSync],
      ['br;q=0, gzip', 'gzip', gunzipSync],
      ['', undefined, (b) => b],
    ]) {
      const r = await get(server, `/${wasm}`, { 'Accept-Encoding': accept });
      assert.equal(r.status, 200);
      assert.equal(r.headers['content-type'], 'application/wasm');
      assert.match(r.headers['cache-control'], /max-age=31536000, immutable/);
      assert.equal(r.headers['content-encoding'], encoding, accept);
      assert.ok(decode(r.body).equals(bytes), `${accept}: the same bytes`);
      assert.equal(r.headers.vary, 'Accept-Encoding');
    }
  });
});

describe('the archive for static hosts', () => {
  test('holds the site without its compressed copies, every path relative', () => {
    const dir = mkdtempSync(join(tmpdir(), 'skylift-zip-'));
    try {
      const zip = join(dir, 'skylift.zip');
      writePackage(site, zip);
      const listed = execFileSync(
        'python3',
        ['-c', 'import sys, zipfile; print("\\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))', zip],
        { encoding: 'utf8' },
      )
        .trim()
        .split('\n')
        .sort();
      const expected = filesUnder(site).filter((n) => !/\.(br|gz)$/.test(n));
      assert.deepEqual(listed, expected);
      assert.ok(listed.includes('index.html'), 'the page at the top of the archive');
      for (const name of listed) assert.ok(!name.startsWith('/') && !name.split('/').includes('..'), name);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });
});
