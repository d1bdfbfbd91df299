// The web build played alike in each browser engine phones use:
//     node web/test/engines.test.mjs SITE [ENGINE...]
// ENGINE: chromium, chromium-nogl (Chromium without WebGL: SDL's software
// renderer), firefox, webkit; all four by default. In each, on an emulated
// phone held sideways, with a server of its own: the start scene's cube, the
// main menu, the tutorial, a level with a drag, a pause and a resume, hide and
// return, a reload that keeps the profile, and a start with the server gone.
// The picture is checked from the screenshots' own pixels: the view fills the
// letterboxed area, and the buttons tapped are found there, not asked of the
// game. Waits are on the game's frame counter with generous bounds; nothing
// is timed against the wall clock but what must not happen. Prints, per
// engine, the figures of the README's Measures table.
import fs from 'node:fs';
import path from 'node:path';
import { ENGINES, PHONE, launch } from './engines.mjs';
import { decodePng, findShape, viewBox } from './pixels.mjs';
import { startServer, stop } from './chromium.mjs';

const site = process.argv[2];
const chosen = process.argv.slice(3);
if (!site || !fs.existsSync(path.join(site, 'index.html')) || chosen.some((e) => !ENGINES.includes(e))) {
  console.error(`usage: node web/test/engines.test.mjs SITE [${ENGINES.join('|')}...]`);
  process.exit(2);
}
const engines = chosen.length ? chosen : ENGINES;
const shots = process.env.BOMBCUBE_SHOTS;  // a folder to keep the screenshots in, if set
const began = Date.now();
const results = [];
const measures = [];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const log = (text) => console.log(`[${((Date.now() - began) / 1000).toFixed(1)} s] ${text}`);
// Generous: a machine under load may give a page a few frames a second.
const SCENE_MS = 60000;

async function play(name) {
  const { server, address } = await startServer(site);
  const engine = await launch(name);
  const failures = [];
  const step = async (what, fn) => {
    try {
      await fn();
      log(`${name}: ok: ${what}`);
      results.push(`ok   ${name}: ${what}`);
    } catch (e) {
      log(`${name}: FAIL: ${what}: ${e.message}`);
      results.push(`FAIL ${name}: ${what}: ${e.message}`);
      failures.push(what);
      throw e;
    }
  };
  const game = (fn, ...args) => engine.evaluate(fn, ...args);
  const frame = () => game(() => window.bombcube.frame());
  const scene = () => game(() => window.bombcube.scene());
  const where = (object) => game((n) => window.bombcube.where(n), object);
  // Resolves in the page, in the animation frame after the game's n-th.
  const frames = (n) => game((k) => new Promise((resolve) => {
    const until = window.bombcube.frame() + k;
    const poll = () => (window.bombcube.frame() >= until ? resolve() : requestAnimationFrame(poll));
    poll();
  }), n);
  const untilScene = (want) => engine.waitFor((n) => window.bombcube && window.bombcube.scene() === n, SCENE_MS, want);
  const tapAt = async (p) => {
    await engine.press(p.x, p.y);
    await frames(2);
    await engine.release();
    await frames(2);
  };
  const tap = async (object) => {
    const p = await where(object);
    if (!p) throw new Error(`${object} is not shown in ${await scene()}`);
    await tapAt(p);
  };
  // The first run has one heart, and an engine whose driver is slow (WebKit's
  // WebDriver takes 6 to 10 game frames a screenshot) lets more game time
  // pass between steps, so a bomb may end the run while a step plays: that is
  // the game, not a fault. Such a step is played again on a new run (after
  // `first`, what puts the cube where it is safe), three times at most.
  let replays = 0;
  const inPlay = async (fn, first) => {
    for (;;) {
      try {
        return await fn();
      } catch (e) {
        const lost = await game(() => window.bombcube.scene() === 'MainMenu' || !!window.bombcube.where('loseTable'));
        if (!lost || replays >= 3) throw e;
        ++replays;
        log(`${name}: the run was lost while the step played (${e.message}); a new run (${replays} of 3)`);
        if (await where('loseTable')) await tap('ButtonPlay');
        else await tap('PlayButtonMainMenu');
        await untilScene('1lvl');
        await engine.waitFor(() => !window.bombcube.where('loseTable'), SCENE_MS);
        await frames(5);
        if (first) await first();
      }
    }
  };
  const open = async () => {
    await engine.open(address);
    await engine.waitFor(() => window.bombcube && window.bombcube.frame() > 0, SCENE_MS);
    return game(() => {
      const mark = performance.getEntriesByName('bombcube-first-frame')[0];
      return mark ? Math.round(mark.startTime) : null;
    });
  };
  // The screenshot, decoded, and the game's view on it, which must fill the
  // letterboxed area: the whole height of a 16:9 view in the middle.
  const picture = async (label) => {
    const png = await engine.screenshot();
    if (shots) fs.writeFileSync(path.join(shots, `${name}-${label}.png`), png);
    const image = decodePng(png);
    const scale = image.width / PHONE.width;
    const box = viewBox(image);
    if (!box) throw new Error(`the ${label} screenshot is one colour`);
    const wantW = image.height * 16 / 9, wantLeft = (image.width - wantW) / 2;
    const off = (a, b) => Math.abs(a - b) > image.height * 0.02;
    if (off(box.top, 0) || off(box.bottom, image.height) || off(box.left, wantLeft) || off(box.right, wantLeft + wantW))
      throw new Error(`the view is drawn at ${JSON.stringify(box)} on a ${image.width}×${image.height} screenshot, ` +
        `not across ${Math.round(wantLeft)}..${Math.round(wantLeft + wantW)} at full height`);
    return { image, box, scale };
  };

  try {
    let firstLoad, firstReload, rate;
    await step('the page starts the game on its start scene', async () => {
      firstLoad = await open();
      if ((await scene()) !== 'Intro') throw new Error(`scene ${await scene()}`);
      if (firstLoad === null) throw new Error('the page made no bombcube-first-frame mark');
    });
    await step('a tap on the start scene\'s cube leads to the main menu', async () => {
      await tap('StartTapCube');
      await untilScene('MainMenu');
      await frames(5);
    });
    await step('the main menu fills the view; its Play button, found in the screenshot, starts the tutorial', async () => {
      const { image, box, scale } = await picture('menu');
      // The Play button is the menu's one large green shape.
      const play = findShape(image, ([r, g, b]) => g > 110 && g > r + 50 && g > b + 30, box);
      if (!play || play.count < 1000 * scale * scale) throw new Error('no green Play button in the screenshot');
      await tapAt({ x: play.x / scale, y: play.y / scale });
      await untilScene('1lvl');
      await frames(3);
      if (!(await where('partsOfTeach[0]'))) throw new Error('the tutorial\'s first page is not shown');
    });
    await step('taps turn the tutorial\'s pages and its end leads to the main menu', async () => {
      for (let k = 0; k < 6 && (await scene()) === '1lvl'; ++k) await tapAt({ x: 422, y: 250 });
      await untilScene('MainMenu');
      await frames(5);
    });
    await step('Play again opens level 1', async () => {
      // A notice the page shows (for 8 s) lies over the view's top, where the
      // level's pause button is: it goes before the level starts, so that the
      // run is young (and unhit) when the button is looked for.
      await engine.waitFor(() => getComputedStyle(document.getElementById('notice')).display === 'none', SCENE_MS);
      const { image, box, scale } = await picture('menu-again');
      const play = findShape(image, ([r, g, b]) => g > 110 && g > r + 50 && g > b + 30, box);
      if (!play) throw new Error('no green Play button in the screenshot');
      await tapAt({ x: play.x / scale, y: play.y / scale });
      await untilScene('1lvl');
      await frames(5);
    });
    const drag = async () => {
      const from = await where('player');
      if (!from) throw new Error('no cube in the level');
      await engine.press(from.x, from.y);
      for (let k = 1; k <= 10; ++k) {
        // Leftwards, where the seeded level leaves the cube unhit for a while.
        await engine.move(from.x - 10 * k, from.y);
        await frames(1);
      }
      // The cube follows the finger over a few frames: up to a second of them.
      let to = await where('player');
      const track = [Math.round(to.x)];
      for (let k = 0; k < 60 && !(to.x < from.x - 80); ++k) {
        await frames(1);
        to = await where('player');
        track.push(Math.round(to.x));
      }
      await engine.release();
      if (!(to.x < from.x - 80)) {
        if (shots) fs.writeFileSync(path.join(shots, `${name}-drag.png`), await engine.screenshot());
        throw new Error(`the cube went from x ${from.x} to ${to.x} CSS px, not 100 to the left ` +
          `(by way of ${track.join(' ')})`);
      }
    };
    const pauseButton = async () => {
      // After the drag: where the cube stands, no bomb comes for a while.
      const { image, box, scale } = await picture('level');
      // The pause button: the slate box in the view's top-right corner.
      const corner = { left: Math.round(box.right - (box.right - box.left) * 0.1), top: box.top,
        right: box.right, bottom: Math.round(box.top + (box.bottom - box.top) * 0.15) };
      const pause = findShape(image, ([r, g, b]) => b > 90 && b > r + 20 && r > 50, corner);
      if (!pause) throw new Error('no pause button in the view\'s top-right corner');
      await tapAt({ x: pause.x / scale, y: pause.y / scale });
      await frames(5);
      if (!(await where('ResumeButton'))) throw new Error('the pause button found in the picture did not pause');
      await tap('ResumeButton');
      await frames(5);
      if (await where('ResumeButton')) throw new Error('the resume button did not resume play');
    };
    await step('a drag moves the cube', () => inPlay(drag));
    await step('the level fills the view; its pause button, found in the screenshot, pauses; Resume plays on',
      () => inPlay(pauseButton, drag));
    await step('hidden, no frame runs; back, the cover waits for a tap, then play runs paused', async () => {
      const setVisibility = (state) => game((v) => {
        Object.defineProperty(document, 'visibilityState', { value: v, configurable: true });
        Object.defineProperty(document, 'hidden', { value: v === 'hidden', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      }, state);
      await setVisibility('hidden');
      const a = await frame();
      await sleep(600);
      if ((await frame()) !== a) throw new Error('frames ran while hidden');
      await setVisibility('visible');
      await sleep(300);
      if ((await frame()) !== a) {
        throw new Error(`${(await frame()) - a} frames ran under the cover (scene ${await scene()}, ` +
          `pause panel ${JSON.stringify(await where('ResumeButton'))})`);
      }
      const tapped = Date.now();
      await engine.press(422, 250);
      await sleep(50);
      await engine.release();
      await engine.waitFor((k) => window.bombcube.frame() > k, SCENE_MS, a);
      // Never the frames owed since hiding: at most what the time since the tap allows, and 3.
      const b = await frame(), allowed = Math.ceil(((Date.now() - tapped) * 60) / 1000) + 3;
      if (b - a > allowed) throw new Error(`${b - a} frames since the tap, more than the ${allowed} its time allows`);
      await engine.waitFor(() => window.bombcube.where('ResumeButton') !== null, SCENE_MS);
      await tap('ResumeButton');
      await frames(3);
    });
    await step('in a level the frame counter runs (the rate over 5 s is measured)', async () => {
      const a = await frame(), t = Date.now();
      await sleep(5000);
      const b = await frame();
      rate = ((b - a) * 1000) / (Date.now() - t);
      if (!(b > a)) throw new Error('no frame in 5 s');
    });
    await step('a reload finds the profile kept', async () => {
      const before = await game(() => ({ level: window.bombcube.pref('Level'), yellow: window.bombcube.pref('YellowBlock') }));
      if (before.level !== 1) throw new Error(`Level ${before.level} after the tutorial, not 1`);
      firstReload = await open();
      const after = await game(() => ({ level: window.bombcube.pref('Level'), yellow: window.bombcube.pref('YellowBlock') }));
      if (JSON.stringify(after) !== JSON.stringify(before))
        throw new Error(`profile ${JSON.stringify(after)} after the reload, ${JSON.stringify(before)} before`);
    });
    await step('after one visit the game starts with the server gone', async () => {
      await engine.waitFor(() => navigator.serviceWorker.controller !== null ||
        navigator.serviceWorker.ready.then(() => true), SCENE_MS);
      await engine.waitFor(() => caches.keys().then((k) => k.some((n) => n.startsWith('bombcube-'))), SCENE_MS);
      const gone = new Promise((resolve) => server.once('exit', resolve));
      stop(server.pid);
      await gone;
      await open();
      if ((await scene()) !== 'Intro') throw new Error(`scene ${await scene()} offline`);
    });
    await step('the page reported no error', async () => {
      if (engine.errors.length) throw new Error(engine.errors.join(' | '));
    });
    measures.push({ engine: name, input: engine.input, firstFrameMs: firstLoad, reloadFirstFrameMs: firstReload,
      levelFps: Math.round(rate * 10) / 10 });
  } catch {
    // Reported in results; the next engine still plays.
  } finally {
    await engine.close();
    stop(server.pid);
  }
  return failures.length === 0;
}

let ok = true;
for (const name of engines) {
  try {
    if (!(await play(name))) ok = false;
  } catch (e) {
    ok = false;
    results.push(`FAIL ${name}: ${e.message}`);
  }
}
console.log(results.join('\n'));
for (const m of measures) console.log('measure ' + JSON.stringify(m));
const failed = results.filter((r) => r.startsWith('FAIL')).length;
console.log(`engines test: ${results.length - failed} passed, ${failed} failed in ${((Date.now() - began) / 1000).toFixed(1)} s`);
process.exit(ok ? 0 : 1);
