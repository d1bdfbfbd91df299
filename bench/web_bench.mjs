// The browser build's figures: download size (gzipped), first frame after
// load, frame rate and frame CPU in headless Chromium on an emulated phone,
// against the native window's frame CPU playing the same way under Xvfb.
//     node bench/web_bench.mjs [SITE [NATIVE_EXE]]
// (defaults build-web/site and build/bombcube; the native part is skipped
// without the executable or xvfb-run). Run it on a quiet machine.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { gameOn, launchChromium, phone, refuseOffLoopback, startServer, stop } from '../web/test/chromium.mjs';

const site = process.argv[2] || 'build-web/site';
const native = process.argv[3] || 'build/bombcube';
const seconds = 5;

// ---------------------------------------------------------------- size
const served = fs.readdirSync(site).filter((f) => !f.endsWith('.tmp'));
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
let browserFrameMs = null;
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
  const sample = () => page.evaluate(() => ({ t: performance.now(), f: window.bombcube.frame(), busy: Module.bombcubeBusy() }));
  const a = await sample();
  const ma = await page.metrics();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const b = await sample();
  const mb = await page.metrics();
  // Everything the page's main thread did per frame (the browser's own work
  // for the page included; the GPU process's drawing not).
  const taskMs = ((mb.TaskDuration - ma.TaskDuration) * 1000) / Math.max(1, b.f - a.f);
  const fps = ((b.f - a.f) * 1000) / (b.t - a.t);
  browserFrameMs = (b.busy.ms - a.busy.ms) / Math.max(1, b.busy.frames - a.busy.frames);
  console.log(`browser (${await page.evaluate(() => window.bombcube.scene())}): ${fps.toFixed(1)} frames/s, ` +
    `frame CPU ${browserFrameMs.toFixed(2)} ms in the game's frame callback, ${taskMs.toFixed(2)} ms on the page's main thread`);
} finally {
  const pid = browser.process() && browser.process().pid;
  await Promise.race([browser.close().catch(() => {}), new Promise((r) => setTimeout(r, 5000))]);
  stop(pid);
  stop(server.pid);
  fs.rmSync(profile, { recursive: true, force: true });
}

// ---------------------------------------------------------------- native
const haveXvfb = spawnSync('sh', ['-c', 'command -v xvfb-run'], { stdio: 'ignore' }).status === 0;
if (!fs.existsSync(native) || !haveXvfb) {
  console.log('native: skipped (no ' + (haveXvfb ? native : 'xvfb-run') + ')');
} else {
  // The same taps in view units, then the level. Two runs that differ only in
  // the level's last frames: the difference of their CPU is those frames'
  // alone, without start-up and menus.
  const store = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'bombcube-bench-')), 'profile.db');
  const clicks = [[10, 0, 0], [290, 0, -1.1], [310, 0, -1], [325, 0, -1], [340, 0, -1], [355, 0, -1], [380, 0, -1.1]]
    .flatMap(([f, x, y]) => ['--click-at', `${f}:${x}:${y}`]);
  const cpu = (frames, extra) => {
    fs.rmSync(store, { force: true });
    const run = spawnSync('xvfb-run', ['-a', '-s', '-screen 0 1280x720x24', 'bash', '-c',
      'TIMEFORMAT="cpu %U %S"; time "$@" >/dev/null', 'bash', native, '--store', store, '--size', '1280x720',
      '--frames', String(frames), ...extra, ...clicks], { encoding: 'utf8' });
    const m = /cpu ([\d.]+) ([\d.]+)/.exec(run.stderr || '');
    if (run.status !== 0 || !m) throw new Error('the window did not run: ' + (run.stderr || '').trim());
    return Number(m[1]) + Number(m[2]);
  };
  const short = 450, long = 450 + 60 * seconds * 2;
  for (const [label, extra] of [['default renderer', []], ['software renderer', ['--software']]]) {
    const ms = ((cpu(long, extra) - cpu(short, extra)) * 1000) / (long - short);
    console.log(`native window (level 1, ${label}): frame CPU ${ms.toFixed(2)} ms (the process's CPU for ${long - short} frames)` +
      (browserFrameMs ? `; browser / native ${(browserFrameMs / ms).toFixed(2)}` : ''));
  }
  fs.rmSync(path.dirname(store), { recursive: true, force: true });
}
