// The page at rest, in headless Chromium on an emulated phone:
//     node web/test/rest.test.mjs SITE
// On the pause panel nothing moves: the page gives up its animation frames
// and runs its game frames from a slow timer. It must still run them at the
// clock's pace, wake rarely, and answer a tap or a key as fast as when awake.
import fs from 'node:fs';
import path from 'node:path';
import { expectClean, gameOn, launchChromium, phone, startServer, watchedPage } from './chromium.mjs';
import { closeAll, testSteps } from './steps.mjs';

const site = process.argv[2];
if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
  console.error('usage: node web/test/rest.test.mjs SITE (a folder with index.html)');
  process.exit(2);
}
const { log, check, broke, finish } = testSteps('rest test');

const FRAME_MS = 1000 / 60;
// One rest tick's frames and then some: how far the count may trail the
// clock while at rest (frames run in batches), and how far it may lead a
// sample that was taken just before a batch.
const BATCH = 30;
// How often a page at rest runs the frames it owes.
const REST_TICK_MS = 200;

const { server, address } = await startServer(site);
let browser, profile, refused;
try {
  ({ browser, profile, refused } = await launchChromium());
  const { page, errors } = await watchedPage(browser, refused);
  await page.emulate(phone);
  const game = (fn, ...a) => page.evaluate(fn, ...a);
  const { scene, where, state, untilScene, untilShown, untilHidden, frames, tapAt, tap } = gameOn(page, {
    settle: 8, telling: ['PauseButton', 'ResumeButton', 'loseTable'],
  });
  const sample = () => game(() => ({
    frame: window.bombcube.frame(), at: performance.now(), resting: window.bombcube.resting(),
    wakeups: window.bombcube.busy().wakeups, dropped: window.bombcube.busy().dropped,
  }));
  // Whether the page comes to rest within `most` game frames.
  const restsWithin = async (most) => {
    const last = (await sample()).frame + most;
    const got = await page.waitForFunction((n) => window.bombcube.resting() ? 'rest' : window.bombcube.frame() > n && 'late',
      { polling: 50, timeout: 60000 }, last);
    return (await got.jsonValue()) === 'rest';
  };
  const atRest = async () => {
    if (!(await restsWithin(120))) throw new Error(`the page did not come to rest (${await state()})`);
  };
  // Frames the clock allows between two samples, against those that ran.
  const pace = (a, b, early, late, what) => {
    const due = (b.at - a.at) / FRAME_MS, ran = b.frame - a.frame;
    if (ran > due + early || ran < due - late)
      throw new Error(`${what}: ${ran} frames ran in ${(b.at - a.at).toFixed(0)} ms (the clock allows ${due.toFixed(1)})`);
  };

  await page.goto(address, { waitUntil: 'load' });
  await page.waitForFunction(() => window.bombcube && window.bombcube.frame() >= 1, { timeout: 120000 });
  // To level 1 as a player gets there: the start scene, the tutorial, the level.
  await tap('StartTapCube');
  await untilScene('MainMenu');
  await tap('PlayButtonMainMenu');
  await untilScene('1lvl');
  for (let k = 0; k < 6 && (await scene()) === '1lvl'; ++k) await tapAt({ x: 422, y: 250 });
  await untilScene('MainMenu');
  await tap('PlayButtonMainMenu');
  await untilScene('1lvl');
  await frames(30);

  const pause = async () => {
    for (let k = 0; ; ++k) {
      await tap('PauseButton');
      await untilShown('ResumeButton', 30);
      if (await restsWithin(120)) return;
      // Paused in a hit's camera shake, which ends in game time (standing
      // still now): the picture moves on. Play on, and pause again.
      if (k === 3) throw new Error(`the paused page did not come to rest in ${k + 1} pauses (${await state()})`);
      await tap('ResumeButton');
      await untilHidden('ResumeButton', 30);
      await frames(60);
    }
  };

  await check('on the still pause panel the page rests, wakes a few times a second, and keeps the clock\'s pace', async () => {
    await pause();
    const a = await sample();
    await new Promise((r) => setTimeout(r, 4000));
    const b = await sample();
    if (!b.resting) throw new Error('the page woke with nothing moving');
    pace(a, b, BATCH, BATCH, 'at rest');
    // Each tick runs every frame it owes: none is dropped as late.
    if (b.dropped !== a.dropped) throw new Error(`${b.dropped - a.dropped} frames dropped at rest`);
    const perSecond = ((b.wakeups - a.wakeups) * 1000) / (b.at - a.at);
    if (perSecond > 8) throw new Error(`${perSecond.toFixed(1)} wake-ups a second at rest (at most 8)`);
    if (b.wakeups === a.wakeups) throw new Error('no frame ran at rest');
  });

  // Each input at rest: the page is awake before any frame runs, its first
  // frames run every frame the rest owed (none dropped), and the game answers
  // within a few frames.
  for (const [how, input] of [
    ['a tap on Resume', async () => {
      const p = await where('ResumeButton');
      await page.touchscreen.touchStart(p.x, p.y);
      const woke = !(await game(() => window.bombcube.resting()));
      await page.touchscreen.touchEnd();
      return woke;
    }],
    ['the Escape key', async () => {
      await page.keyboard.down('Escape');
      const woke = !(await game(() => window.bombcube.resting()));
      await page.keyboard.up('Escape');
      return woke;
    }],
  ]) {
    await check(`${how} at rest wakes the page at once and reaches the game, and no frame owed is lost`, async () => {
      if (!(await where('ResumeButton'))) await pause();
      await atRest();
      // The input comes late in a rest tick, when most of its frames are owed.
      const ran = (await sample()).frame;
      await page.waitForFunction((n) => window.bombcube.frame() > n, { polling: 5, timeout: 10000 }, ran);
      await new Promise((r) => setTimeout(r, 150));
      const a = await sample();
      if (!a.resting) throw new Error('the page was not at rest');
      if (!(await input())) throw new Error('the page still rested after the input');
      // The first frames after the wake, seen in the animation frame they ran in.
      const first = await (await page.waitForFunction((n) => {
        const hook = window.bombcube;
        return hook.frame() > n && { frame: hook.frame(), dropped: hook.busy().dropped, at: performance.now() };
      }, { polling: 'raf', timeout: 10000 }, a.frame)).jsonValue();
      // Owed at the wake: at most a rest tick's frames before the sample, and
      // every frame since. The first frames run up to BATCH of them; only a
      // machine too starved to wake within that may drop the rest.
      const owed = Math.ceil((first.at - a.at + REST_TICK_MS) / FRAME_MS);
      const mayDrop = Math.max(0, owed - BATCH);
      if (first.dropped - a.dropped > mayDrop) {
        throw new Error(`${first.dropped - a.dropped} frames owed by the rest were dropped on waking (${owed} owed)`);
      }
      await untilHidden('ResumeButton', 30);
      if ((await sample()).resting) throw new Error('the page rests in play');
    });
  }

  await check('the page reported no error and nothing left the loopback', async () => {
    expectClean(errors, refused);
  });
} catch (e) {
  broke(e);
} finally {
  await closeAll({ browser, server, profile });
}
finish();
