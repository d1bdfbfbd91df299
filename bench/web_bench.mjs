// The browser build's figures: download size (gzipped), first frame after
// load, frame rate and frame CPU in headless Chromium on an emulated phone,
// against the native window playing level 1 the same way, on like terms: the
// whole frame, drawing included, each on a software OpenGL rasteriser and at
// the same size in pixels (the phone's canvas, 2532 × 1170). The browser's
// frame is the CPU of the whole Chromium process tree a game frame (the
// page's script, the browser's own work for it, and the GPU process drawing
// its WebGL on SwiftShader); the native frame is the CPU of the window's
// process (every thread, Mesa's llvmpipe drawing SDL's OpenGL renderer) and of
// the X server it shows in (an Xvfb of its own) a game frame.
//     node bench/web_bench.mjs [SITE [NATIVE_EXE]]
// (defaults build-web/site and build/bombcube; the native part is skipped
// without the executable or Xvfb). Its last line is the row of
// bench/run-all.sh's table.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { gameOn, launchChromium, phone, refuseOffLoopback, startServer, stop } from '../web/test/chromium.mjs';
import { spent, treeCpu } from './proc_cpu.mjs';

const site = process.argv[2] || 'build-web/site';
const native = process.argv[3] || 'build/bombcube';
const seconds = Number(process.env.SECONDS_EACH || 10);
// The phone's canvas in pixels: 844 × 390 CSS pixels at three pixels each.
const pixels = [phone.viewport.width * phone.viewport.deviceScaleFactor, phone.viewport.height * phone.viewport.deviceScaleFactor];

// ---------------------------------------------------------------- size
// Each file once, as a phone gets it: its brotli and gzip copies are not more to download.
const served = fs.readdirSync(site).filter((f) => !/\.(tmp|br|gz)$/.test(f));
let gz = 0, raw = 0;
for (const f of served) {
  const data = fs.readFileSync(path.join(site, f));
  raw += data.length;
  gz += zlib.gzipSync(data, { level: 9 }).length;
}
console.log(`download: ${(raw / 1024).toFixed(0)} KiB, ${(gz / 1024).toFixed(0)} KiB gzipped (${served.length} files)`);

// ---------------------------------------------------------------- browser
const { server, address } = await startServer(site);
const { browser, profile, refused } = await launchChromium();
let browserFrameMs = null, browserTreeMs = null;
try {
  const page = await browser.newPage();
  await page.setRequestInterception(true);
  page.on('request', (r) => refuseOffLoopback(r, refused));
  await page.emulate(phone);
  // The moment of the first game frame, on the page's clock (0 = navigation start).
  await page.evaluateOnNewDocument(() => {
    const poll = () => {
      if (window.bombcube && window.bombcube.frame() >= 1) window.firstFrameAt = performance.now();
      else requestAnimationFrame(poll);
    };
    requestAnimationFrame(poll);
  });
  await page.goto(address, { waitUntil: 'load' });
  await page.waitForFunction(() => window.firstFrameAt !== undefined, { timeout: 20000 });
  console.log(`first frame after the page's start: ${(await page.evaluate(() => window.firstFrameAt)).toFixed(0)} ms`);

  // From the start scene through the tutorial into level 1, as a player would.
  const { scene, untilScene: until, frames, tapAt, tap } = gameOn(page, { settle: 8 });
  await tap('StartTapCube');
  await until('MainMenu');
  await tap('PlayButtonMainMenu');
  await until('1lvl');
  for (let k = 0; k < 6 && (await scene()) === '1lvl'; ++k) await tapAt({ x: 422, y: 250 });
  await until('MainMenu');
  await tap('PlayButtonMainMenu');
  await until('1lvl');
  await frames(30);
  const sample = () => page.evaluate(() => ({ t: performance.now(), f: window.bombcube.frame(), busy: window.bombcube.busy() }));
  const pid = browser.process().pid;
  const a = await sample();
  const ma = await page.metrics(), ta = treeCpu(pid);
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const tb = treeCpu(pid);
  const b = await sample();
  const mb = await page.metrics();
  browserTreeMs = (spent(ta, tb) * 1000) / Math.max(1, b.f - a.f);
  // Everything the page's main thread did per frame (the browser's own work
  // for the page included; the GPU process's drawing not).
  const taskMs = ((mb.TaskDuration - ma.TaskDuration) * 1000) / Math.max(1, b.f - a.f);
  const fps = ((b.f - a.f) * 1000) / (b.t - a.t);
  browserFrameMs = (b.busy.ms - a.busy.ms) / Math.max(1, b.busy.frames - a.busy.frames);
  console.log(`browser (${await page.evaluate(() => window.bombcube.scene())}): ${fps.toFixed(1)} frames/s, ` +
    `frame CPU ${browserFrameMs.toFixed(2)} ms in the game's frame callback, ${taskMs.toFixed(2)} ms on the page's main thread, ` +
    `${browserTreeMs.toFixed(2)} ms in the whole Chromium tree (${pixels.join(' × ')} pixels, WebGL on SwiftShader)`);
} finally {
  const pid = browser.process() && browser.process().pid;
  await Promise.race([browser.close().catch(() => {}), new Promise((r) => setTimeout(r, 5000))]);
  stop(pid);
  stop(server.pid);
  fs.rmSync(profile, { recursive: true, force: true });
}

// ---------------------------------------------------------------- native
let nativeMs = null, nativeSpread = '';
const haveXvfb = spawnSync('sh', ['-c', 'command -v Xvfb'], { stdio: 'ignore' }).status === 0;
if (!fs.existsSync(native) || !haveXvfb) {
  console.log('native: skipped (no ' + (haveXvfb ? native : 'Xvfb') + ')');
} else {
  // An X server of its own, so that its CPU for the window is counted too.
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0', `${pixels[0] + 32}x${pixels[1] + 32}x24`],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  process.once('exit', () => stop(xvfb.pid));
  const display = await new Promise((resolve, reject) => {
    let out = '';
    xvfb.stdio[3].on('data', (d) => {
      out += d;
      if (out.includes('\n')) resolve(':' + out.trim());
    });
    xvfb.on('exit', (code) => reject(new Error(`Xvfb ended (${code}) before it was ready`)));
  });
  // The same taps in view units, then the level. Two runs that differ only in
  // the level's last frames: the difference of their CPU is those frames'
  // alone, without start-up and menus.
  const store = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'bombcube-bench-')), 'profile.db');
  const clicks = [[10, 0, 0], [290, 0, -1.1], [310, 0, -1], [325, 0, -1], [340, 0, -1], [355, 0, -1], [380, 0, -1.1]]
    .flatMap(([f, x, y]) => ['--click-at', `${f}:${x}:${y}`]);
  const cpu = (frames, renderer) => {
    fs.rmSync(store, { force: true });
    const x0 = spent(new Map(), treeCpu(xvfb.pid));
    const run = spawnSync('bash', ['-c', 'TIMEFORMAT="cpu %U %S"; time "$@" >/dev/null', 'bash', native, '--store', store,
      '--size', pixels.join('x'), '--renderer', renderer, '--frames', String(frames), ...clicks],
    { encoding: 'utf8', env: { ...process.env, DISPLAY: display } });
    const x1 = spent(new Map(), treeCpu(xvfb.pid));
    const m = /cpu ([\d.]+) ([\d.]+)/.exec(run.stderr || '');
    if (run.status !== 0 || !m) throw new Error('the window did not run: ' + (run.stderr || '').trim());
    return { game: Number(m[1]) + Number(m[2]), x: x1 - x0 };
  };
  const short = 450, long = 450 + 60 * seconds;
  // The median of `pairs` pairs of runs: on a shared machine one pair can be far off.
  const frameMs = (renderer, pairs) => {
    const got = [];
    for (let k = 0; k < pairs; ++k) {
      const l = cpu(long, renderer), s = cpu(short, renderer);
      got.push({ game: ((l.game - s.game) * 1000) / (long - short), x: ((l.x - s.x) * 1000) / (long - short) });
    }
    got.sort((a, b) => a.game + a.x - b.game - b.x);
    return { ...got[(pairs - 1) >> 1], all: got.map((g) => (g.game + g.x).toFixed(2)).join(', ') };
  };
  try {
    for (const [renderer, pairs] of [['gpu', 5], ['software', 1]]) {
      const { game, x, all } = frameMs(renderer, pairs);
      if (renderer === 'gpu') {
        nativeMs = game + x;
        nativeSpread = ` (native: the median of ${pairs} pairs of runs, ${all.split(', ')[0]} to ${all.split(', ')[pairs - 1]} ms)`;
      }
      console.log(`native window (level 1, ${pixels.join(' × ')} pixels, ${renderer === 'gpu' ? "SDL's OpenGL renderer on Mesa's llvmpipe" : "SDL's software renderer"}): ` +
        `frame CPU ${(game + x).toFixed(2)} ms (the process ${game.toFixed(2)} ms, the X server ${x.toFixed(2)} ms; ` +
        `${long - short} frames${pairs > 1 ? `, the median of ${all} ms` : ''})` +
        (renderer === 'gpu' && browserTreeMs ? `; browser / native ${(browserTreeMs / nativeMs).toFixed(2)}` : ''));
    }
  } finally {
    stop(xvfb.pid);
    fs.rmSync(path.dirname(store), { recursive: true, force: true });
  }
}

// The row of bench/run-all.sh's table.
console.log(`| A frame of level 1 in the browser against the native window, both whole frames drawn on a software OpenGL rasteriser ` +
  `at ${pixels.join(' × ')} (the Chromium tree with WebGL on SwiftShader; the window's process on Mesa's llvmpipe and its X server) | ` +
  (browserTreeMs && nativeMs ? `${browserTreeMs.toFixed(2)} ms against ${nativeMs.toFixed(2)} ms: ${(browserTreeMs / nativeMs).toFixed(2)} ×${nativeSpread}` : 'not measured') +
  ` | for comparison | yes |`);
