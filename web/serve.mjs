// Serves one folder (the built site) on 127.0.0.1 and nothing else:
//     node web/serve.mjs SITE [PORT]
// PORT 0 (the default) takes a free port. Prints "serving http://127.0.0.1:PORT/"
// once it listens. Requests outside the folder are refused.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};

const [siteArg, portArg = '0'] = process.argv.slice(2);
if (!siteArg || !/^\d+$/.test(portArg) || Number(portArg) > 65535) {
  console.error('usage: node web/serve.mjs SITE [PORT]');
  process.exit(2);
}
const site = fs.realpathSync(siteArg);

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
  fs.stat(file, (error, stat) => {
    if (error || !stat.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    res.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Content-Length': stat.size,
      // The service worker decides what is kept; the server never asks for staleness.
      'Cache-Control': 'no-cache',
    });
    if (req.method === 'HEAD') res.end();
    else fs.createReadStream(file).pipe(res);
  });
});
server.listen(Number(portArg), '127.0.0.1', () => {
  console.log(`serving http://127.0.0.1:${server.address().port}/`);
});
// A stop ends it at once, open connections too (a browser keeps some alive).
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(0));
