// The browser on a still screen: the CPU of the whole Chromium process tree
// (browser, renderer, GPU and utility processes, every thread) while the game's
// page shows the pause panel, beside a second Chromium showing a still page (a
// canvas drawn once, the same emulated phone), both at once over the same
// SECONDS (default 30). Each in headless Chromium with software WebGL
// (SwiftShader), through web/test/chromium.mjs. Exits 1 when the game's tree
// costs more than LIMIT (default 3) times the still page's. Its last line is
// the row of bench/run-all.sh's table.
//     node bench/web_still.mjs [SITE [SECONDS]]
// (SITE defaults to build-web/site, made by web/build.sh).
import fs from 'node:fs';
import { gameOn, launchChromium, phone, refuseOffLoopback, startServer, stop } from '../web/test/chromium.mjs';
import { HZ as hz, kind, spent, treeCpu } from './proc_cpu.mjs';

const site = process.argv[2] || 'build-web/site';
const seconds = Number(process.argv[3] || 30);
const limit = Number(process.env.LIMIT || 3);
async function opened(url, prepare) {
  const chromium = await launchChromium();
  const page = await chromium.browser.newPage();
  await page.setRequestInterception(true);
  page.on('request', (r) => refuseOffLoopback(r, chromium.refused));
  await page.emulate(phone);
  await page.goto(url, { waitUntil: 'load' });
  if (prepare) await prepare(page);
  return { ...chromium, page, pid: chromium.browser.process().pid };
}

async function closed(c) {
  await Promise.race([c.browser.close().catch(() => {}), new Promise((r) => setTimeout(r, 5000))]);
  stop(c.pid);
  fs.rmSync(c.profile, { recursive: true, force: true });
}

// A page where nothing moves: a canvas as large as the game's, drawn once.
const stillPage = 'data:text/html,' + encodeURIComponent(`<!doctype html><meta name="viewport" content="width=device-width">
<style>html,body{margin:0;height:100%;background:#06060a}canvas{width:100%;height:100%;display:block}</style>
<canvas id="c"></canvas><script>
const c = document.getElementById('c');
c.width = innerWidth * devicePixelRatio; c.height = innerHeight * devicePixelRatio;
const g = c.getContext('2d'), grad = g.createLinearGradient(0, 0, 0, c.height);
grad.addColorStop(0, '#1c2444'); grad.addColorStop(1, '#0a0d18');
g.fillStyle = grad; g.fillRect(0, 0, c.width, c.height);
g.fillStyle = '#fff'; g.font = '64px sans-serif'; g.fillText('Paused', c.width / 2 - 100, c.height / 2);
</script>`);

const { server, address } = await startServer(site);
let game, still;
let failed = false;
try {
  // To the pause panel as a player gets there: the start scene, the tutorial
  // and level 1, then the pause button, and the level's own freeze.
  game = await opened(address, async (page) => {
    await page.waitForFunction(() => window.bombcube && window.bombcube.frame() >= 1, { timeout: 20000 });
    const { scene, untilScene: until, untilShown, untilHidden, frames, tapAt, tap } = gameOn(page, { settle: 8 });
    await tap('StartTapCube');
    await until('MainMenu');
    await tap('PlayButtonMainMenu');
    await until('1lvl');
    for (let k = 0; k < 6 && (await scene()) === '1lvl'; ++k) await tapAt({ x: 422, y: 250 });
    await until('MainMenu');
    await tap('PlayButtonMainMenu');
    await until('1lvl');
    await frames(60);
    // A pause during a hit's camera shake keeps shaking (the shake ends in
    // game time, which stands still): then play on and pause again.
    for (let k = 0; k < 4; ++k) {
      if (k > 0) {
        await tap('ResumeButton');
        await untilHidden('ResumeButton', 30);
        await frames(60);
      }
      await tap('PauseButton');
      await untilShown('ResumeButton', 30);
      await frames(120);
      if (await page.evaluate(() => window.bombcube.resting())) break;
    }
  });
  still = await opened(stillPage);
  await new Promise((r) => setTimeout(r, 2000));

  const frame = () => game.page.evaluate(() => window.bombcube.frame());
  const busy = () => game.page.evaluate(() => window.bombcube.busy());
  const m0 = await game.page.metrics(), b0 = await busy();
  const g0 = treeCpu(game.pid), s0 = treeCpu(still.pid), f0 = await frame(), t0 = Date.now();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const g1 = treeCpu(game.pid), s1 = treeCpu(still.pid), f1 = await frame(), t1 = Date.now();
  const m1 = await game.page.metrics(), b1 = await busy();
  const wall = (t1 - t0) / 1000;
  const gameCpu = spent(g0, g1), stillCpu = spent(s0, s1);
  const fps = (f1 - f0) / wall;
  const ratio = gameCpu / Math.max(stillCpu, 1 / hz);
  const scene = await game.page.evaluate(() => window.bombcube.scene());
  const paused = (await game.page.evaluate(() => window.bombcube.where('ResumeButton'))) !== null;
  const resting = await game.page.evaluate(() => window.bombcube.resting());
  const wakes = b1.wakeups === undefined ? null : (b1.wakeups - b0.wakeups) / wall;
  console.log(`browser pause panel (${scene}${paused ? ', paused' : ', NOT paused'}` +
    `${resting === null ? '' : resting ? ', page at rest' : ', page on animation frames'}): ${fps.toFixed(1)} game frames/s` +
    `${wakes === null ? '' : `, ${wakes.toFixed(1)} wake-ups/s`}; ` +
    `Chromium tree ${(100 * gameCpu / wall).toFixed(2)} % of a core (${g1.size} processes) against a still page's ` +
    `${(100 * stillCpu / wall).toFixed(2)} % (${s1.size} processes): ${ratio.toFixed(2)} x (${wall.toFixed(0)} s, limit ${limit} x)`);
  failed = !paused || ratio > limit || fps < 59;
  // The row of bench/run-all.sh's table.
  console.log(`| The Chromium tree on the pause panel (headless, WebGL on SwiftShader) against a still page in a second Chromium ` +
    `at the same time, ${wall.toFixed(0)} s | ${(100 * gameCpu / wall).toFixed(2)} % against ${(100 * stillCpu / wall).toFixed(2)} %: ` +
    `${ratio.toFixed(2)} × (${fps.toFixed(1)} game frames/s${wakes === null ? '' : `, ${wakes.toFixed(1)} wake-ups/s`}) | ` +
    `at most ${limit} × | ${failed ? '**no**' : 'yes'} |`);
  if (process.env.WEB_STILL_DETAIL) {
    const n = Math.max(1, f1 - f0);
    console.log(`  the game's frame callback ${((b1.ms - b0.ms) / Math.max(1, b1.frames - b0.frames)).toFixed(3)} ms a frame; ` +
      `the page's main thread ${((m1.TaskDuration - m0.TaskDuration) * 1000 / n).toFixed(3)} ms a frame, ` +
      `script ${((m1.ScriptDuration - m0.ScriptDuration) * 1000 / n).toFixed(3)} ms, layout ${((m1.LayoutDuration - m0.LayoutDuration) * 1000 / n).toFixed(3)} ms, ` +
      `style ${((m1.RecalcStyleDuration - m0.RecalcStyleDuration) * 1000 / n).toFixed(3)} ms`);
    for (const [name, a, b] of [['game', g0, g1], ['still', s0, s1]])
      for (const [pid, t] of b) {
        const d = t - (a.get(pid) || 0);
        if (d <= 0) continue;
        const type = kind(pid);
        console.log(`  ${name} ${pid} ${type}: ${(100 * d / wall).toFixed(2)} %`);
      }
  }
} finally {
  if (game) await closed(game);
  if (still) await closed(still);
  stop(server.pid);
}
process.exit(failed ? 1 : 0);
