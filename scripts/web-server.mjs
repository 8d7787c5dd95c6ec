// A small static web server for the browser build's site (scripts/web --serve, and the browser tests).
// It serves one folder and nothing outside it: no path above it, and no link inside it that leads out
// of it. What any static host of the site needs, it sends:
// - the content types (application/wasm lets the browser compile while it downloads);
// - the brotli or gzip copy beside a file (FILE.br, FILE.gz) to a browser that takes it, else gzip
//   made on the fly for text, with Vary: Accept-Encoding;
// - validators (ETag, Last-Modified), answered with 304 when the browser's copy is current;
// - Cache-Control: a hashed name (NAME.1a2b3c4d5e.EXT) never changes, so it is kept for a year,
//   immutable; every other file is revalidated at each use (no-cache).
// Each request is logged (method, path, status, bytes of the body sent) in `requests`, and printed
// when run from the command line.
//   node scripts/web-server.mjs --root build/web/site [--host 127.0.0.1] [--port 8080]
import { createServer } from 'node:http';
import { createReadStream, readFileSync, realpathSync, statSync } from 'node:fs';
import { createHash } from 'node:crypto';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { networkInterfaces } from 'node:os';
import { createGzip } from 'node:zlib';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
};
const COMPRESSIBLE = new Set([
  '.html',
  '.js',
  '.mjs',
  '.css',
  '.wasm',
  '.data',
  '.webmanifest',
  '.json',
  '.svg',
]);
const HASHED = /\.[0-9a-f]{10}\.[a-z0-9]+$/;
const YEAR = 365 * 24 * 3600;

// The encodings a browser takes (Accept-Encoding), without those it refuses with q=0.
function accepted(header) {
  const taken = new Set();
  for (const part of (header || '').split(',')) {
    const [name, ...options] = part.trim().toLowerCase().split(';');
    const q = options.map((o) => /^\s*q=([\d.]+)/.exec(o)).find(Boolean);
    if (name && (!q || Number(q[1]) > 0)) taken.add(name);
  }
  return taken;
}

// The file of `base` that a request path names, or null: never anything outside `base`, by a path
// (.., an encoded slash) or by a link.
function fileOf(base, pathname) {
  let path;
  try {
    path = decodeURIComponent(pathname);
  } catch {
    return null;
  }
  if (path.includes('\0') || path.includes('\\')) return null;
  let file = normalize(join(base, path));
  if (file !== base && !file.startsWith(base + sep)) return null;
  try {
    file = realpathSync(file);
    if (file !== base && !file.startsWith(base + sep)) return null;
    let stat = statSync(file);
    const directory = stat.isDirectory();
    if (directory) {
      file = realpathSync(join(file, 'index.html'));
      if (!file.startsWith(base + sep)) return null;
      stat = statSync(file);
    }
    return stat.isFile() ? { file, stat, directory } : null;
  } catch {
    return null;
  }
}

// The content's hash as the ETag, kept while the file's size and time stay the same.
const tags = new Map();
function etagOf(file, stat, encoding) {
  const key = `${file}\n${stat.size}\n${stat.mtimeMs}`;
  let tag = tags.get(key);
  if (!tag) {
    tag = createHash('sha256').update(readFileSync(file)).digest('base64url').slice(0, 22);
    tags.set(key, tag);
  }
  return `"${tag}${encoding ? '-' + encoding : ''}"`;
}

function fresh(request, etag, stat) {
  const match = request.headers['if-none-match'];
  if (match) return match.split(',').some((t) => t.trim().replace(/^W\//, '') === etag || t.trim() === '*');
  const since = Date.parse(request.headers['if-modified-since'] || '');
  return Number.isFinite(since) && Math.floor(stat.mtimeMs / 1000) * 1000 <= since;
}

// Starts serving `root`; resolves to {server, url, port, requests, close()}. Port 0 takes a free one.
export function serve({ root, host = '127.0.0.1', port = 0, print = false }) {
  const base = realpathSync(resolve(root));
  const requests = [];
  const server = createServer((request, response) => {
    const pathname = new URL(request.url, 'http://x').pathname;
    const done = (status, bytes = 0) => {
      const entry = { method: request.method, path: pathname, status, bytes };
      requests.push(entry);
      if (print) console.log(`${entry.method} ${entry.path} ${status} ${bytes}`);
    };
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return done(405);
    }
    const found = fileOf(base, pathname);
    if (!found) {
      response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not found');
      return done(404);
    }
    // A folder without its slash: its page's relative names would resolve one folder too high.
    if (found.directory && !pathname.endsWith('/')) {
      response.writeHead(301, { Location: pathname + '/' }).end();
      return done(301);
    }
    const type = extname(found.file);
    const takes = accepted(request.headers['accept-encoding']);
    let { file, stat } = found;
    let encoding = null;
    for (const [name, suffix] of [
      ['br', '.br'],
      ['gzip', '.gz'],
    ]) {
      if (encoding || !COMPRESSIBLE.has(type) || !takes.has(name)) continue;
      try {
        const copy = statSync(file + suffix);
        if (copy.isFile()) [file, stat, encoding] = [file + suffix, copy, name];
      } catch {
        // no copy in this encoding
      }
    }
    const onTheFly = !encoding && COMPRESSIBLE.has(type) && takes.has('gzip');
    const etag = etagOf(file, stat, encoding || (onTheFly ? 'gzip' : null));
    const headers = {
      'Content-Type': TYPES[type] || 'application/octet-stream',
      'Cache-Control': HASHED.test(found.file) ? `public, max-age=${YEAR}, immutable` : 'no-cache',
      ETag: etag,
      'Last-Modified': new Date(stat.mtimeMs).toUTCString(),
      'X-Content-Type-Options': 'nosniff',
    };
    if (COMPRESSIBLE.has(type)) headers.Vary = 'Accept-Encoding';
    if (fresh(request, etag, stat)) {
      response.writeHead(304, headers).end();
      return done(304);
    }
    if (encoding || onTheFly) headers['Content-Encoding'] = encoding || 'gzip';
    if (!onTheFly) headers['Content-Length'] = stat.size;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') {
      response.end();
      return done(200);
    }
    const stream = createReadStream(file);
    let sent = 0;
    const body = onTheFly ? stream.pipe(createGzip({ level: 6 })) : stream;
    body.on('data', (chunk) => (sent += chunk.length));
    body.on('end', () => done(200, sent));
    body.pipe(response);
  });
  // The browser keeps connections open; closing must not wait for them.
  const sockets = new Set();
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  return new Promise((ready, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => {
      const { port: actual } = server.address();
      ready({
        server,
        port: actual,
        requests,
        url: `http://${host === '0.0.0.0' ? '127.0.0.1' : host}:${actual}/`,
        close: () =>
          new Promise((closed) => {
            for (const socket of sockets) socket.destroy();
            server.close(() => closed());
          }),
      });
    });
  });
}

function argument(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const host = argument('--host', '127.0.0.1');
  const { url, port } = await serve({
    root: argument('--root', 'build/web/site'),
    host,
    port: Number(argument('--port', '8080')),
    print: true,
  });
  console.log(`Skylift is served at ${url}`);
  if (host === '0.0.0.0') {
    for (const addresses of Object.values(networkInterfaces())) {
      for (const a of addresses || []) {
        if (a.family === 'IPv4' && !a.internal) console.log(`  on the network: http://${a.address}:${port}/`);
      }
    }
  }
  console.log('Ctrl-C stops it.');
}
