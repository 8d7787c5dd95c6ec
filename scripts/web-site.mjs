// Writes the site that is served: the page, its script and style, the game's files, the manifest,
// the icons and screenshots and the service worker, and nothing else of the build folder. Every file
// but the three whose names others must know (index.html, sw.js, manifest.webmanifest) is written
// under a name that carries its content's hash (skylift.1a2b3c4d5e.wasm), so that a name always
// means the same bytes and may be kept for good; the three name them. Beside each file that
// compresses, its brotli (.br) and gzip (.gz) copies, which the server sends to a browser that takes
// them. Every path is relative: the site runs from any folder of any static host.
//   node scripts/web-site.mjs --build build/web --out build/web/site [--stamp TEXT] [--package FILE.zip]
// --stamp names the build in the page (<meta name="skylift-build">) and in its script: two stamps make
// two builds. --package also writes the site (without the compressed copies) as one zip archive.
// The sizes of what was written go to OUT.json beside the site folder.
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { basename, dirname, extname, join, relative, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');

// Only the game's own files: its scripts, its wasm (compiled, never evaluated as text), its styles,
// images, worker and manifest, all from the page's own origin.
export const CSP = [
  "default-src 'self'",
  "script-src 'self' 'wasm-unsafe-eval'",
  "style-src 'self'",
  "img-src 'self'",
  "connect-src 'self'",
  "worker-src 'self'",
  "manifest-src 'self'",
  "object-src 'none'",
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

export const COMPRESSED = new Set([
  '.html',
  '.js',
  '.css',
  '.wasm',
  '.data',
  '.webmanifest',
  '.json',
  '.svg',
]);
// A hashed name: NAME.<10 hexadecimal digits>.EXT.
export const HASHED = /\.[0-9a-f]{10}\.[a-z0-9]+$/;

const sha = (bytes) => createHash('sha256').update(bytes).digest('hex');

function filesUnder(dir, prefix = '') {
  let found = [];
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const name = prefix + entry.name;
    if (entry.isDirectory()) found = found.concat(filesUnder(join(dir, entry.name), name + '/'));
    else if (entry.isFile()) found.push(name);
  }
  return found.sort();
}

// {{NAME}} in a text, for the name of the site's file NAME or one of `values`.
function fill(text, names, values, what) {
  return text.replace(/\{\{([^{}]+)\}\}/g, (_, key) => {
    if (key in values) return values[key];
    if (names[key]) return names[key].url;
    throw new Error(`${what}: {{${key}}} names no file of the site`);
  });
}

export function writeSite({ build, out, stamp = '', web = join(root, 'web') }) {
  if (!/^[A-Za-z0-9._-]*$/.test(stamp)) throw new Error(`--stamp takes letters, digits, '.', '_' and '-'`);
  rmSync(out, { recursive: true, force: true });
  mkdirSync(out, { recursive: true });
  const names = {};
  const put = (name, bytes) => {
    mkdirSync(dirname(join(out, name)), { recursive: true });
    writeFileSync(join(out, name), bytes);
  };
  const placeHashed = (name, bytes) => {
    const ext = extname(name);
    const url = `${name.slice(0, name.length - ext.length)}.${sha(bytes).slice(0, 10)}${ext}`;
    put(url, bytes);
    names[name] = { url, bytes: bytes.length };
  };

  for (const name of ['skylift.js', 'skylift.wasm', 'skylift.data']) {
    placeHashed(name, readFileSync(join(build, name)));
  }
  placeHashed('page.css', readFileSync(join(web, 'page.css')));
  const script = readFileSync(join(web, 'page.js'), 'utf8');
  placeHashed('page.js', Buffer.from(stamp ? `${script}// build ${stamp}\n` : script));
  for (const folder of ['icons', 'screenshots']) {
    for (const name of filesUnder(join(web, folder))) {
      placeHashed(`${folder}/${name}`, readFileSync(join(web, folder, name)));
    }
  }

  const game = Object.fromEntries(
    ['skylift.js', 'skylift.wasm', 'skylift.data'].map((name) => [name, names[name]]),
  );
  const manifest = fill(readFileSync(join(web, 'manifest.webmanifest'), 'utf8'), names, {}, 'the manifest');
  JSON.parse(manifest);
  put('manifest.webmanifest', manifest);
  let index = fill(
    readFileSync(join(web, 'index.html'), 'utf8'),
    names,
    { CSP, GAME: JSON.stringify(game) },
    'index.html',
  );
  if (stamp) index = index.replace('</title>', `</title>\n  <meta name="skylift-build" content="${stamp}">`);
  put('index.html', index);

  // What the worker keeps: what the page needs to start, as the page names it.
  const precached = [
    { name: './', hashed: false },
    { name: 'manifest.webmanifest', hashed: false },
    ...['page.js', 'page.css', 'skylift.js', 'skylift.wasm', 'skylift.data', 'icons/icon-48.png'].map(
      (name) => ({ name: names[name].url, hashed: true }),
    ),
  ];
  const version = sha(index + precached.map((f) => f.name).join('\n')).slice(0, 16);
  const worker = readFileSync(join(web, 'sw.js'), 'utf8')
    .replace("'{{VERSION}}'", `'${version}'`)
    .replace('/*{{FILES}}*/', precached.map((f) => JSON.stringify(f)).join(',\n  '));
  put('sw.js', worker);

  const sizes = {};
  for (const name of filesUnder(out)) {
    const bytes = readFileSync(join(out, name));
    const row = { bytes: bytes.length };
    if (COMPRESSED.has(extname(name))) {
      const br = brotliCompressSync(bytes, {
        params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
      });
      const gz = gzipSync(bytes, { level: 9 });
      writeFileSync(join(out, `${name}.br`), br);
      writeFileSync(join(out, `${name}.gz`), gz);
      Object.assign(row, { brotli: br.length, gzip: gz.length });
    }
    sizes[name] = row;
  }
  const logical = Object.fromEntries(Object.entries(names).map(([name, f]) => [name, f.url]));
  writeFileSync(`${resolve(out)}.json`, JSON.stringify({ version, names: logical, files: sizes }, null, 2));
  return { version, names: logical, files: sizes };
}

// The site's files, without the compressed copies, in one zip archive with relative paths.
export function writePackage(out, zip) {
  const files = filesUnder(out).filter((name) => !/\.(br|gz)$/.test(name));
  rmSync(zip, { force: true });
  mkdirSync(dirname(resolve(zip)), { recursive: true });
  const program = [
    'import sys, zipfile',
    'with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:',
    '    for name in sys.argv[2:]: z.write(name, name)',
  ].join('\n');
  execFileSync('python3', ['-c', program, resolve(zip), ...files], { cwd: out });
  return { files, bytes: statSync(zip).size };
}

function argument(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const out = argument('--out', join(root, 'build', 'web', 'site'));
  const site = writeSite({
    build: argument('--build', join(root, 'build', 'web')),
    out,
    stamp: argument('--stamp', ''),
  });
  console.log(`web: the site is ${relative(process.cwd(), out) || out} (build ${site.version})`);
  const zip = argument('--package', null);
  if (zip) {
    const { files, bytes } = writePackage(out, zip);
    console.log(
      `web: ${basename(zip)} holds the site's ${files.length} files (${(bytes / 1024).toFixed(0)} KiB)`,
    );
  }
}
