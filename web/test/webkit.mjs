// WebKitGTK for the browser tests: its MiniBrowser through WebKitWebDriver,
// over plain WebDriver HTTP, under an X server of its own. Debian's packages
// (libwebkit2gtk-4.1-0 brings MiniBrowser, webkit2gtk-driver the driver);
// nothing here fetches a browser or a driver. Every process started here is
// stopped by its process id.
//
//     const wk = await startWebKit({ args: ['--features=-WebLocksAPI'], scale: 3 });
//     const handle = await wk.call('GET', `${wk.s}/window`);
//     await wk.close();
//
// MiniBrowser in automation mode keeps its website data in memory: what a
// session stores is gone with its browser, and two sessions share nothing.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';

const WEBKIT_DRIVER = process.env.BOMBCUBE_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
// The MiniBrowser that libwebkit2gtk-4.1-0 brings.
export const MINIBROWSER = process.env.BOMBCUBE_MINIBROWSER ||
  ['/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', '/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser']
    .find((p) => fs.existsSync(p)) || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

export const webkitPresent = () => fs.existsSync(WEBKIT_DRIVER) && fs.existsSync(MINIBROWSER);

export function kill(pid) {
  if (!pid) return;
  try {
    process.kill(pid, 'SIGTERM');
  } catch {
    // already gone
  }
}

// An X server of its own; resolves to its display and process id.
export async function startXvfb(width = 1280, height = 1024) {
  const x = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp'], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const display = await new Promise((resolve, reject) => {
    let out = '';
    x.stdout.on('data', (d) => {
      out += d;
      if (out.includes('\n')) resolve(':' + out.trim());
    });
    x.on('exit', (code) => reject(new Error(`Xvfb ended (${code}) before it said its display`)));
    setTimeout(() => reject(new Error('Xvfb said no display in 20 s')), 20000);
  });
  return { display, pid: x.pid };
}

export function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
    s.on('error', reject);
  });
}

// Node's own HTTP (the tests run node with --no-experimental-fetch).
export function fetchJson(method, url, body, timeoutMs) {
  return new Promise((resolve, reject) => {
    const data = body === undefined ? undefined : Buffer.from(JSON.stringify(body));
    const req = http.request(url, { method, headers: data ? { 'Content-Type': 'application/json', 'Content-Length': data.length } : {} },
      (res) => {
        let text = '';
        res.setEncoding('utf8');
        res.on('data', (d) => (text += d));
        res.on('end', () => {
          try {
            resolve(text ? JSON.parse(text) : {});
          } catch (e) {
            reject(new Error(`WebDriver ${url}: ${res.statusCode} ${text.slice(0, 200)}`));
          }
        });
      });
    req.setTimeout(timeoutMs, () => req.destroy(new Error(`WebDriver ${url}: no answer in ${timeoutMs} ms`)));
    req.on('error', reject);
    if (data) req.write(data);
    req.end();
  });
}

// A WebDriver session on a MiniBrowser of its own: its X server, its driver
// on a free port, MiniBrowser started by the driver with `args` besides
// --automation, drawn at `scale` device pixels a CSS pixel. `call(method,
// url, body, timeoutMs)` sends one command (`s` is the session's path) and
// gives its value, throwing WebDriver's error; `close()` ends the session and
// stops the driver and the X server by their ids.
export async function startWebKit({ args = [], scale = 1 } = {}) {
  const pids = [];
  const x = await startXvfb();
  pids.push(x.pid);
  const port = await freePort();
  const driver = spawn(WEBKIT_DRIVER, [`--port=${port}`, '--host=127.0.0.1'], {
    stdio: 'ignore', env: { ...process.env, DISPLAY: x.display, GDK_SCALE: String(scale), GDK_BACKEND: 'x11',
      WEBKIT_DISABLE_COMPOSITING_MODE: '' },
  });
  pids.push(driver.pid);
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, url, body, timeoutMs = 60000) => {
    const res = await fetchJson(method, base + url, body, timeoutMs);
    if (res.value && res.value.error) throw new Error(`WebDriver ${url}: ${res.value.error}: ${res.value.message}`);
    return res.value;
  };
  let session;
  try {
    for (let i = 0; ; ++i) {
      try {
        await fetchJson('GET', base + '/status', undefined, 2000);
        break;
      } catch (e) {
        if (i > 100) throw new Error('WebKitWebDriver did not answer: ' + e.message);
        await new Promise((r) => setTimeout(r, 100));
      }
    }
    const created = await call('POST', '/session', {
      capabilities: { alwaysMatch: { browserName: 'MiniBrowser', 'webkitgtk:browserOptions': {
        binary: MINIBROWSER, args: ['--automation', ...args] } } },
    });
    session = created.sessionId;
  } catch (e) {
    pids.reverse().forEach(kill);
    throw e;
  }
  const s = `/session/${session}`;
  return {
    call, s, display: x.display, driverPid: driver.pid,
    close: async () => {
      await call('DELETE', s, undefined, 10000).catch(() => {});
      pids.reverse().forEach(kill);
    },
  };
}

// A function run in the page as an async script: its value, or its error
// thrown here.
export function evaluateIn(call, s, fn, args = [], timeoutMs = undefined) {
  return call('POST', `${s}/execute/async`, {
    script: `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
        .then((v) => done({ ok: v === undefined ? null : v }), (e) => done({ error: String(e && e.stack || e) }));`,
    args,
  }, timeoutMs).then((r) => {
    if (r && r.error) throw new Error(r.error);
    return r ? r.ok : r;
  });
}
