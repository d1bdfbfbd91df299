// Serves one folder (the built site) on 127.0.0.1 and nothing else:
//     node web/serve.mjs [--log] SITE [PORT]
// PORT 0 (the default) takes a free port. Prints "serving http://127.0.0.1:PORT/"
// once it listens. Requests outside the folder are refused. --log prints a
// line for each answer: "sent STATUS BYTES ENCODING PATH" (BYTES of the body,
// ENCODING "-" for none), what the tests count the download by.
//
// It answers as a static host for the game should (README, "Play in a
// browser"): a file's brotli or gzip copy (FILE.br, FILE.gz, written by the
// build) when the browser takes it, with Content-Encoding and Vary; files
// whose names carry their content's hash kept for a year, the rest (the page,
// the service worker, the manifest, the icons) revalidated each time; and the
// page's content security policy.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};
const POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'";
// bombcube.0123456789ab.wasm: named by its content, never changes.
const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;

const args = process.argv.slice(2);
const log = args[0] === '--log';
if (log) args.shift();
const [siteArg, portArg = '0'] = args;
if (!siteArg || !/^\d+$/.test(portArg) || Number(portArg) > 65535) {
  console.error('usage: node web/serve.mjs SITE [PORT]');
  process.exit(2);
}
const site = fs.realpathSync(siteArg);

// The encodings the request takes, by its Accept-Encoding (q=0 refuses one).
function accepted(header) {
  const taken = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) taken.add(name);
  }
  return taken;
}

function statFile(file) {
  try {
    const stat = fs.statSync(file);
    return stat.isFile() ? stat : null;
  } catch {
    return null;
  }
}

const server = http.createServer((req, res) => {
  let file;
  try {
    const pathname = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    file = path.resolve(site, '.' + (pathname.endsWith('/') ? pathname + 'index.html' : pathname));
  } catch {
    res.writeHead(400).end();
    return;
  }
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    res.writeHead(405).end();
    return;
  }
  if (file !== site && !file.startsWith(site + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  const stat = statFile(file);
  if (!stat) {
    res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    if (log) console.log(`sent 404 0 - ${'/' + path.relative(site, file).split(path.sep).join('/')}`);
    return;
  }
  const taken = accepted(req.headers['accept-encoding']);
  let sent = file, encoding = null, sentStat = stat;
  for (const [name, ext] of [['br', '.br'], ['gzip', '.gz']]) {
    const copyStat = taken.has(name) && statFile(file + ext);
    if (copyStat) {
      sent = file + ext;
      encoding = name;
      sentStat = copyStat;
      break;
    }
  }
  const etag = `"${sentStat.size.toString(16)}-${Math.floor(sentStat.mtimeMs).toString(16)}${encoding ? '-' + encoding : ''}"`;
  const headers = {
    'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
    'Cache-Control': HASHED.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
    ETag: etag,
    Vary: 'Accept-Encoding',
    'Content-Security-Policy': POLICY,
    'X-Content-Type-Options': 'nosniff',
  };
  if (encoding) headers['Content-Encoding'] = encoding;
  const pathname = '/' + path.relative(site, file).split(path.sep).join('/');
  if (req.headers['if-none-match'] === etag) {
    res.writeHead(304, headers).end();
    if (log) console.log(`sent 304 0 - ${pathname}`);
    return;
  }
  headers['Content-Length'] = sentStat.size;
  res.writeHead(200, headers);
  if (req.method === 'HEAD') res.end();
  else fs.createReadStream(sent).pipe(res);
  if (log) console.log(`sent 200 ${req.method === 'HEAD' ? 0 : sentStat.size} ${encoding || '-'} ${pathname}`);
});
server.listen(Number(portArg), '127.0.0.1', () => {
  console.log(`serving http://127.0.0.1:${server.address().port}/`);
});
// A stop ends it at once, open connections too (a browser keeps some alive).
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(0));
