// The page as a host serves it, in headless Chromium:
//     node web/test/page.test.mjs SITE [BROTLI_LIMIT]
// - served right: each file's brotli copy with Content-Encoding and Vary, the
//   hashed files kept for a year, the page and the worker revalidated, the
//   content security policy on the page, which breaks none of it;
// - a first visit, the service worker's own fetches included, downloads each
//   file once, and at most BROTLI_LIMIT bytes in all (counted by the server);
// - a closed page: after start, window has no own property a blank page of
//   the same site lacks but the read-only `bombcube` hook, and every hook
//   function given bad arguments leaves the game running and the profile as
//   it was.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { launchChromium, phone, watchedPage } from './chromium.mjs';
import { closeAll, testSteps } from './steps.mjs';

const site = process.argv[2];
const limit = Number(process.argv[3] || 1000000);
if (!site || !fs.existsSync(path.join(site, 'index.html')) || !(limit > 0)) {
  console.error('usage: node web/test/page.test.mjs SITE [BROTLI_LIMIT]');
  process.exit(2);
}
const here = path.dirname(new URL(import.meta.url).pathname);
const POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'";
const { log, check, broke, finish } = testSteps('page test');

// The server, saying what it sent.
const sent = [];
const server = spawn(process.execPath, [path.join(here, '..', 'serve.mjs'), '--log', site, '0'], {
  stdio: ['ignore', 'pipe', 'inherit'],
});
const address = await new Promise((resolve, reject) => {
  let out = '';
  server.stdout.on('data', (d) => {
    out += d;
    const lines = out.split('\n');
    out = lines.pop();
    for (const line of lines) {
      const m = /^sent (\d+) (\d+) (\S+) (\S+)$/.exec(line);
      if (m) sent.push({ status: Number(m[1]), bytes: Number(m[2]), encoding: m[3], path: m[4] });
      const s = /serving (http:\/\/127\.0\.0\.1:\d+\/)/.exec(line);
      if (s) resolve(s[1]);
    }
  });
  server.on('exit', (code) => reject(new Error(`the server ended (${code}) before listening`)));
});

let browser, profile, refused;
try {
  ({ browser, profile, refused } = await launchChromium());
  const { page, errors } = await watchedPage(browser, refused);
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  const responses = new Map();
  page.on('response', (r) => responses.set(new URL(r.url()).pathname, r.headers()));
  await page.emulate(phone);
  // Each policy violation, noted where the page cannot reach it.
  await page.evaluateOnNewDocument(() => {
    const seen = [];
    Object.defineProperty(window, Symbol.for('bombcube-test-violations'), { value: seen });
    document.addEventListener('securitypolicyviolation', (e) => seen.push(`${e.violatedDirective}: ${e.blockedURI}`));
  });
  // What the start asks of the GPU before its first frame: each shader
  // compiled (a wait for its status) and each change of the canvas's size
  // once it has its WebGL context (a new drawing buffer).
  await page.evaluateOnNewDocument(() => {
    const gpu = { shaders: 0, resizes: 0, context: false, atFirstFrame: null };
    Object.defineProperty(window, Symbol.for('bombcube-test-gpu'), { value: gpu });
    const gl = WebGLRenderingContext.prototype;
    const compile = gl.compileShader;
    gl.compileShader = function (shader) {
      gpu.shaders += 1;
      return compile.call(this, shader);
    };
    const canvas = HTMLCanvasElement.prototype;
    const getContext = canvas.getContext;
    canvas.getContext = function (...args) {
      const made = getContext.apply(this, args);
      if (made instanceof WebGLRenderingContext) gpu.context = true;
      return made;
    };
    for (const side of ['width', 'height']) {
      const d = Object.getOwnPropertyDescriptor(canvas, side);
      Object.defineProperty(canvas, side, { ...d, set(v) {
        if (gpu.context && Number(v) !== d.get.call(this)) gpu.resizes += 1;
        d.set.call(this, v);
      } });
    }
    new PerformanceObserver((list) => {
      if (list.getEntries().some((e) => e.name === 'bombcube-first-frame') && !gpu.atFirstFrame)
        gpu.atFirstFrame = { shaders: gpu.shaders, resizes: gpu.resizes, context: gpu.context };
    }).observe({ type: 'mark' });
  });
  sent.length = 0;
  await page.goto(address, { waitUntil: 'load' });
  await page.waitForFunction(() => window.bombcube && window.bombcube.frame() > 10, { timeout: 60000 });
  const frame = () => page.evaluate(() => window.bombcube.frame());

  await check('each file is served compressed, kept as its name says, under the security policy', async () => {
    const html = responses.get('/');
    if (!html || html['content-security-policy'] !== POLICY)
      throw new Error(`the page's policy is ${JSON.stringify(html && html['content-security-policy'])}`);
    if (html['cache-control'] !== 'no-cache') throw new Error(`the page's Cache-Control is ${html['cache-control']}`);
    const game = [...responses.keys()].filter((p) => /^\/bombcube\.[0-9a-f]{12}\.(js|wasm|data)$/.test(p));
    if (game.length !== 3) throw new Error(`the page fetched ${JSON.stringify(game)}, not the game's three hashed files`);
    for (const p of game) {
      const h = responses.get(p);
      if (h['content-encoding'] !== 'br' || !/accept-encoding/i.test(h.vary || '') ||
          !/max-age=31536000/.test(h['cache-control'] || ''))
        throw new Error(`${p}: ${JSON.stringify({ enc: h['content-encoding'], vary: h.vary, cache: h['cache-control'] })}`);
    }
    const violations = await page.evaluate(() => window[Symbol.for('bombcube-test-violations')]);
    if (violations.length) throw new Error('policy violations: ' + violations.join(', '));
  });

  await check('a first visit downloads each file once, the service worker\'s fetches included', async () => {
    await page.waitForFunction(() => navigator.serviceWorker.ready.then(() => caches.keys())
      .then((names) => names.some((n) => n.startsWith('bombcube-'))), { timeout: 60000 });
    // The worker's cache holds every file once it is ready; a moment for the last answers' lines.
    await new Promise((r) => setTimeout(r, 300));
    const bodies = sent.filter((s) => s.status === 200 && s.bytes > 0);
    const counts = new Map();
    for (const s of bodies) counts.set(s.path === '/' ? '/index.html' : s.path, (counts.get(s.path) || 0) + 1);
    const twice = [...counts].filter(([, n]) => n > 1).map(([p, n]) => `${p} ×${n}`);
    if (twice.length) throw new Error('fetched more than once: ' + twice.join(', '));
    const total = bodies.reduce((a, s) => a + s.bytes, 0);
    log(`first visit: ${total} bytes in ${bodies.length} answers with a body (${sent.length} in all): ` +
      bodies.map((s) => `${s.path} ${s.bytes} ${s.encoding}`).join(', '));
    if (total > limit) throw new Error(`${total} bytes on the wire, over ${limit}`);
  });

  await check('window holds nothing of the page\'s but the read-only hook', async () => {
    const own = await page.evaluate(() => Object.getOwnPropertyNames(window));
    // The browser's own globals (and the test driver's), as a page of the same
    // site that runs no script of its own has them: the manifest, shown as a
    // document, driven as the game's page is.
    const other = await browser.newPage();
    await other.emulate(phone);
    await other.goto(address + 'manifest.webmanifest');
    await other.waitForFunction(() => true);
    const blank = new Set(await other.evaluate(() => Object.getOwnPropertyNames(window)));
    await other.close();
    const extra = own.filter((n) => !blank.has(n));
    if (JSON.stringify(extra) !== '["bombcube"]') throw new Error('page globals: ' + extra.join(', '));
    const hook = await page.evaluate(() => {
      const d = Object.getOwnPropertyDescriptor(window, 'bombcube');
      window.bombcube = null;
      try {
        window.bombcube.frame = null;
      } catch {
        // frozen: a strict caller would be told
      }
      return { writable: d.writable, configurable: d.configurable, frozen: Object.isFrozen(d.value),
        still: typeof window.bombcube.frame === 'function', names: Object.keys(window.bombcube).sort() };
    });
    if (hook.writable || hook.configurable || !hook.frozen || !hook.still)
      throw new Error('the hook can be changed: ' + JSON.stringify(hook));
    if (JSON.stringify(hook.names) !== JSON.stringify(['busy', 'buttons', 'frame', 'music', 'notice', 'pref', 'pulses', 'resting', 'scene', 'store',
      'upright', 'where']))
      throw new Error('hook functions: ' + hook.names.join(', '));
  });

  await check('every hook function given bad arguments leaves the game running and the profile unchanged', async () => {
    const keys = ['Level', 'YellowBlock', 'Attemps', 'Money', 'HighScore', 'Sound'];
    const prefs = () => page.evaluate((k) => k.map((key) => window.bombcube.pref(key)), keys);
    const before = await prefs();
    const outcome = await page.evaluate(() => {
      const bad = [undefined, null, 0, -1, 2 ** 53, NaN, '', 'x'.repeat(1 << 20), '\u0000', 'é✓', {}, [], () => 1,
        Symbol('s'), { toString() { return 'Level'; } }, { toString() { throw new Error('no text'); } }];
      const said = [];
      for (const name of ['scene', 'pref', 'frame', 'upright', 'music', 'pulses', 'where', 'buttons', 'store', 'notice',
        'resting', 'busy']) {
        for (const a of bad) {
          for (const args of [[a], [a, a], []]) {
            try {
              window.bombcube[name](...args);
            } catch (e) {
              said.push(`${name}: ${e.message}`);
            }
          }
        }
      }
      return { said: [...new Set(said)], where: window.bombcube.where('x'.repeat(1 << 20)), pref: window.bombcube.pref({}) };
    });
    // Only what a value that cannot be text says itself (a Symbol, a throwing toString).
    const unexpected = outcome.said.filter((s) => !/Symbol|no text/.test(s));
    if (unexpected.length) throw new Error('the hook threw: ' + unexpected.join(' | '));
    if (outcome.where !== null || outcome.pref !== 0) throw new Error('bad names matched: ' + JSON.stringify(outcome));
    const a = await frame();
    await page.waitForFunction((k) => window.bombcube.frame() > k + 10, { timeout: 60000 }, a);
    const after = await prefs();
    if (JSON.stringify(after) !== JSON.stringify(before))
      throw new Error(`the profile went from ${JSON.stringify(before)} to ${JSON.stringify(after)}`);
    if (errors.length) throw new Error('page errors: ' + errors.join(' | ') + '; the server: ' +
      sent.filter((x) => x.status >= 400).map((x) => `${x.status} ${x.path}`).join(', '));
  });

  await check('the page marks its first game frame', async () => {
    const mark = await page.evaluate(() => performance.getEntriesByName('bombcube-first-frame').map((e) => e.startTime));
    if (mark.length !== 1 || !(mark[0] > 0)) throw new Error('marks: ' + JSON.stringify(mark));
    log(`first frame ${Math.round(mark[0])} ms after the page's start`);
  });
  await check('the first frame waits on the GPU only for what it draws', async () => {
    const at = await page.evaluate(() => window[Symbol.for('bombcube-test-gpu')].atFirstFrame);
    if (!at || !at.context) throw new Error('no WebGL context by the first frame: ' + JSON.stringify(at));
    // The first frame draws with one vertex shader and two fragment shaders
    // (plain colour, and textures, all in one layout).
    if (at.shaders > 3) throw new Error(`${at.shaders} shaders compiled before the first frame`);
    if (at.resizes) throw new Error(`the canvas changed size ${at.resizes} times after its context was made`);
    log(`before the first frame: ${at.shaders} shaders, no change of the canvas's size`);
  });
  if (refused.length) await check('nothing left the loopback', async () => {
    throw new Error(refused.join(', '));
  });
} catch (e) {
  broke(e);
} finally {
  await closeAll({ browser, server, profile });
}
finish();
