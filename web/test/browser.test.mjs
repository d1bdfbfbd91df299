// The web build in headless Chromium, played with touches on an emulated phone:
//     node web/test/browser.test.mjs SITE
// Serves SITE alone on 127.0.0.1 at a free port, opens it in a Chromium with a
// temporary profile that refuses every request off the loopback, and plays:
// the start screen's button, the tutorial's pages, a level, a drag of the
// cube, a reload that finds the profile kept. Both the server and Chromium are
// stopped by their process ids, whatever happens.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = process.argv[2];
if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
  console.error('usage: node web/test/browser.test.mjs SITE (a folder with index.html)');
  process.exit(2);
}
const CHROMIUM = process.env.BOMBCUBE_CHROMIUM || '/usr/bin/chromium';
const began = Date.now();
const steps = [];
let failed = false;

function log(text) {
  console.log(`[${((Date.now() - began) / 1000).toFixed(1)} s] ${text}`);
}

async function startServer() {
  const server = spawn(process.execPath, [path.join(here, '..', 'serve.mjs'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const address = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/serving (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) resolve(m[1]);
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code}) before listening`)));
  });
  return { server, address };
}

function stop(pid) {
  if (!pid) return;
  try {
    process.kill(pid, 'SIGTERM');
  } catch {
    // already gone
  }
}

async function check(name, fn) {
  try {
    await fn();
    steps.push(`ok  ${name}`);
    log(`ok: ${name}`);
  } catch (e) {
    failed = true;
    steps.push(`FAIL ${name}: ${e.message}`);
    log(`FAIL: ${name}: ${e.message}`);
    throw e;
  }
}

function expectEqual(got, want, what) {
  if (got !== want) throw new Error(`${what}: expected ${JSON.stringify(want)}, got ${JSON.stringify(got)}`);
}

const { server, address } = await startServer();
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bombcube-chromium-'));
let browser;
try {
  const args = [
    '--headless=new', '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-extensions', '--disable-default-apps',
    '--no-proxy-server', '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: CHROMIUM, userDataDir: profile, args, headless: true, protocolTimeout: 30000 });
  const page = await browser.newPage();
  const refused = [];
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    const url = new URL(request.url());
    if (url.protocol === 'data:' || url.protocol === 'blob:' || url.hostname === '127.0.0.1') request.continue();
    else {
      refused.push(request.url());
      request.abort('blockedbyclient');
    }
  });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  // A phone held sideways: 844 × 390 CSS pixels at three pixels each.
  await page.emulate({
    userAgent: 'Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile Safari/537.36',
    viewport: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true },
  });

  const game = (fn, ...a) => page.evaluate(fn, ...a);
  const scene = () => game(() => window.bombcube.scene());
  const where = (name) => game((n) => window.bombcube.where(n), name);
  const untilScene = (name) =>
    page.waitForFunction((n) => window.bombcube && window.bombcube.scene() === n, { timeout: 10000 }, name);
  const frames = (n) =>
    game((k) => new Promise((resolve) => {
      const until = window.bombcube.frame() + k;
      const poll = () => (window.bombcube.frame() >= until ? resolve() : requestAnimationFrame(poll));
      poll();
    }), n);
  const tapAt = async (p) => {
    await page.touchscreen.touchStart(p.x, p.y);
    await frames(2);
    await page.touchscreen.touchEnd();
    await frames(2);
  };
  const tap = async (name) => {
    const p = await where(name);
    if (!p) throw new Error(`${name} is not shown in ${await scene()}`);
    await tapAt(p);
  };
  const open = async () => {
    await page.goto(address, { waitUntil: 'load' });
    await page.waitForFunction(() => window.bombcube && window.bombcube.frame() > 0, { timeout: 20000 });
  };

  await check('the page starts the game, whose first run plays the tutorial', async () => {
    await open();
    expectEqual(await scene(), '1lvl', 'scene');
    await frames(3);
    if (!(await where('partsOfTeach[0]'))) throw new Error('the tutorial\'s first page is not shown');
  });
  await check('the canvas fills the page at the device pixel ratio', async () => {
    const size = await game(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
    });
    expectEqual(size.cssW, 844, 'canvas CSS width');
    expectEqual(size.cssH, 390, 'canvas CSS height');
    expectEqual(size.w, 844 * 3, 'canvas pixel width');
  });
  await check('taps turn the tutorial\'s pages and its end leads to the main menu', async () => {
    const arena = { x: 422, y: 250 };
    await tapAt(arena);
    if (!(await where('partsOfTeach[1]'))) throw new Error('the second page is not shown after a tap');
    for (let k = 0; k < 3 && (await scene()) === '1lvl'; ++k) await tapAt(arena);
    await untilScene('MainMenu');
  });
  await check('the main menu\'s play button opens level 1, where a drag moves the cube', async () => {
    await tap('ButtonPlay');
    await untilScene('1lvl');
    await frames(5);
    const from = await where('player');
    if (!from) throw new Error('no cube in the level');
    await page.touchscreen.touchStart(from.x, from.y);
    for (let k = 1; k <= 10; ++k) {
      await page.touchscreen.touchMove(from.x + 15 * k, from.y);
      await frames(1);
    }
    await frames(3);
    const to = await where('player');
    await page.touchscreen.touchEnd();
    if (!(to.x > from.x + 100)) throw new Error(`the cube went from x ${from.x} to ${to.x} CSS px, not 150 to the right`);
    if (Math.abs(to.y - from.y) > 1) throw new Error(`the cube left its height: ${from.y} to ${to.y}`);
  });
  let kept;
  await check('the profile is written and survives a reload', async () => {
    kept = await game(() => ({ level: window.bombcube.pref('Level'), yellow: window.bombcube.pref('YellowBlock'), attempts: window.bombcube.pref('Attemps') }));
    expectEqual(kept.yellow, 2, 'YellowBlock of the first run\'s profile');
    // The tutorial's end moved the profile on to level 1: a fresh profile would say 0.
    expectEqual(kept.level, 1, 'Level after the tutorial');
    // Written to IndexedDB at most half a second after the change.
    await new Promise((r) => setTimeout(r, 800));
    await open();
    await frames(5);
    expectEqual(await scene(), '1lvl', 'scene after the reload');
    if (await where('partsOfTeach[0]')) throw new Error('the tutorial plays again after the reload');
    const again = await game(() => ({ level: window.bombcube.pref('Level'), yellow: window.bombcube.pref('YellowBlock'), attempts: window.bombcube.pref('Attemps') }));
    expectEqual(JSON.stringify(again), JSON.stringify(kept), 'profile after the reload');
  });
  await check('frames advance with the clock', async () => {
    const a = await game(() => window.bombcube.frame());
    await new Promise((r) => setTimeout(r, 500));
    const b = await game(() => window.bombcube.frame());
    if (!(b - a >= 10)) throw new Error(`only ${b - a} frames in half a second`);
  });
  await check('nothing left the loopback and the page reported no error', async () => {
    if (refused.length) throw new Error('requests off the loopback: ' + refused.join(', '));
    if (errors.length) throw new Error('page errors: ' + errors.join(' | '));
  });
} catch (e) {
  failed = true;
  if (!steps.some((s) => s.startsWith('FAIL'))) steps.push(`FAIL ${e.message}`);
} finally {
  const pid = browser && browser.process() && browser.process().pid;
  if (browser) await Promise.race([browser.close().catch(() => {}), new Promise((r) => setTimeout(r, 5000))]);
  stop(pid);
  stop(server.pid);
  fs.rmSync(profile, { recursive: true, force: true });
}
const passed = steps.filter((s) => s.startsWith('ok')).length;
console.log(steps.join('\n'));
console.log(`browser test: ${passed} passed, ${steps.length - passed} failed in ${((Date.now() - began) / 1000).toFixed(1)} s`);
process.exit(failed ? 1 : 0);
