// The web build in headless Chromium, played with touches on an emulated phone:
//     node web/test/browser.test.mjs SITE
// Serves SITE alone on 127.0.0.1 at a free port, opens it in a Chromium with a
// temporary profile that refuses every request off the loopback, and plays:
// the start scene's cube, the main menu, the tutorial's pages, a level, a drag of the
// cube, a reload that finds the profile kept. Both the server and Chromium are
// stopped by their process ids, whatever happens.
import fs from 'node:fs';
import path from 'node:path';
import { expectClean, gameOn, launchChromium, phone, startServer, stop, watchedPage } from './chromium.mjs';
import { closeAll, testSteps } from './steps.mjs';

const site = process.argv[2];
if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
  console.error('usage: node web/test/browser.test.mjs SITE (a folder with index.html)');
  process.exit(2);
}
const { log, check, broke, finish } = testSteps('browser test', { stopAtFailure: true });

function expectEqual(got, want, what) {
  if (got !== want) throw new Error(`${what}: expected ${JSON.stringify(want)}, got ${JSON.stringify(got)}`);
}

const { server, address } = await startServer(site);
let browser, profile, refused;
try {
  ({ browser, profile, refused } = await launchChromium());
  const { page, errors } = await watchedPage(browser, refused);
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  await page.emulate(phone);

  const game = (fn, ...a) => page.evaluate(fn, ...a);
  const { scene, where, state, untilScene, untilShown, untilHidden, frames, tapAt, tap } = gameOn(page, {
    telling: ['PauseButton', 'ResumeButton', 'loseTable', 'player', 'StartTapCube', 'PlayButtonMainMenu'],
  });
  // As when the player switches to another app: the page hides (and returns).
  const setVisibility = (state) => game((v) => {
    Object.defineProperty(document, 'visibilityState', { value: v, configurable: true });
    Object.defineProperty(document, 'hidden', { value: v === 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
  const open = async () => {
    await page.goto(address, { waitUntil: 'load' });
    await page.waitForFunction(() => window.bombcube && window.bombcube.frame() > 0, { timeout: 120000 });
  };

  // The level plays itself while the test works: on a busy machine more game
  // time passes between the test's steps, and a red bomb may end the run (the
  // first run has one heart). That is the game's own outcome, not a fault:
  // the step is then played again on a new run, as a player would start one,
  // from the lose menu's Play or, when the back key already left for it, the
  // main menu's. Three new runs at most in the whole test: a fourth loss
  // would bring the lose menu's advert.
  let replays = 0;
  const inPlay = async (fn) => {
    for (;;) {
      try {
        return await fn();
      } catch (e) {
        const lost = await game(() => window.bombcube.scene() === 'MainMenu' || !!window.bombcube.where('loseTable'));
        if (!lost || replays >= 3) throw e;
        ++replays;
        log(`the run was lost while the step played (${e.message}); a new run (${replays} of 3)`);
        if (await where('loseTable')) await tap('ButtonPlay');
        else await tap('PlayButtonMainMenu');
        await untilScene('1lvl');
        await untilHidden('loseTable', 120);
        await frames(5);
      }
    }
  };

  await check('the page starts the game on its start scene', async () => {
    await open();
    expectEqual(await scene(), 'Intro', 'scene');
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
  await check('a phone held upright shows a card asking for a turn over the letterboxed view; sideways, it goes', async () => {
    const looks = () => game(() => ({
      w: document.getElementById('canvas').width,
      card: getComputedStyle(document.getElementById('turn')).display,
      hint: getComputedStyle(document.getElementById('hint')).display,
      upright: window.bombcube.upright(),
    }));
    await page.setViewport({ ...phone.viewport, width: 390, height: 844, isLandscape: false });
    await page.waitForFunction(() => document.getElementById('canvas').clientHeight === 844, { timeout: 60000 });
    await frames(2);
    const upright = await looks();
    expectEqual(upright.w, 390 * 3, 'canvas pixel width upright');
    expectEqual(upright.card, 'flex', 'the card over the page');
    expectEqual(upright.hint, 'none', 'the small hint under the card');
    expectEqual(upright.upright, true, 'the game told it is held upright');
    // Under the card the 16:9 view, 390 px wide, is 219 px high in the middle of 844.
    const cube = await where('StartTapCube');
    if (!(cube.y > (844 - 219) / 2 && cube.y < (844 + 219) / 2)) throw new Error(`the cube is at y ${cube.y}, outside the band`);
    await page.setViewport(phone.viewport);
    await page.waitForFunction(() => document.getElementById('canvas').clientWidth === 844, { timeout: 60000 });
    await frames(2);
    const sideways = await looks();
    expectEqual(sideways.card, 'none', 'the card held sideways');
    expectEqual(sideways.upright, false, 'the game told it is held sideways');
  });
  await check('a touch on the start scene\'s cube leads to the main menu', async () => {
    await tap('StartTapCube');
    await untilScene('MainMenu');
  });
  await check('the main menu\'s play button starts the first run, which plays the tutorial', async () => {
    await tap('PlayButtonMainMenu');
    await untilScene('1lvl');
    await frames(3);
    if (!(await where('partsOfTeach[0]'))) throw new Error('the tutorial\'s first page is not shown');
  });
  await check('taps turn the tutorial\'s pages and its end leads to the main menu', async () => {
    const arena = { x: 422, y: 250 };
    await tapAt(arena);
    if (!(await where('partsOfTeach[1]'))) throw new Error('the second page is not shown after a tap');
    for (let k = 0; k < 3 && (await scene()) === '1lvl'; ++k) await tapAt(arena);
    await untilScene('MainMenu');
  });
  await check('the main menu\'s play button then opens level 1, where a drag moves the cube', async () => {
    await tap('PlayButtonMainMenu');
    await untilScene('1lvl');
    await frames(5);
    await inPlay(drag);
  });
  async function drag() {
    // The cube and its floor, read in one frame.
    const standing = () => game(() => {
      const c = window.bombcube.where('player'), f = window.bombcube.where('pol');
      return c && f ? { x: c.x, y: c.y, floor: f.y } : null;
    });
    const from = await standing();
    if (!from) throw new Error('no cube in the level');
    // The finger's moves go one after another, with no wait for a frame
    // between them: on a starved machine each wait let a dozen game frames
    // pass, and the level's first bomb fell on the cube before it had moved
    // (every new run the same, the level being the same). The cube takes the
    // finger's place at each drag, so the last move is where it must be.
    await page.touchscreen.touchStart(from.x, from.y);
    for (let k = 1; k <= 5; ++k) await page.touchscreen.touchMove(from.x - 20 * k, from.y);
    await frames(3);
    const to = await standing();
    await page.touchscreen.touchEnd();
    if (!(to.x < from.x - 80)) throw new Error(`the cube went from x ${from.x} to ${to.x} CSS px, not 100 to the left (${await state()})`);
    // Against the floor it stands on: a hit shakes the camera, and with it
    // every drawn position, but never the cube off the floor.
    if (Math.abs(to.y - to.floor - (from.y - from.floor)) > 1)
      throw new Error(`the cube left its height over the floor: ${from.floor - from.y} to ${to.floor - to.y} CSS px`);
    // The drag was the game's alone: the page neither scrolled nor zoomed.
    const view = await game(() => ({ x: window.scrollX, y: window.scrollY, scale: window.visualViewport.scale }));
    expectEqual(JSON.stringify(view), JSON.stringify({ x: 0, y: 0, scale: 1 }), 'the page\'s scroll and zoom');
  }
  await check('hidden in play, the level pauses; back, it waits under the cover for a tap, then runs paused', () => inPlay(async () => {
    await setVisibility('hidden');
    const a = await game(() => window.bombcube.frame());
    await new Promise((r) => setTimeout(r, 600));
    expectEqual((await game(() => window.bombcube.frame())) - a, 0, 'frames run while hidden');
    await setVisibility('visible');
    await new Promise((r) => setTimeout(r, 300));
    expectEqual((await game(() => window.bombcube.frame())) - a, 0, 'frames run under the cover');
    // The tap that lifts the cover reaches nothing beneath it. However late
    // the frames come, the time away is not owed: no more frames run than the
    // time since the tap allows (plus a frame or three of slack).
    const tapped = await game(() => performance.now());
    await page.touchscreen.touchStart(422, 250);
    await page.touchscreen.touchEnd();
    await page.waitForFunction((n) => window.bombcube.frame() > n, { timeout: 60000 }, a);
    const back = await game(() => ({ frame: window.bombcube.frame(), at: performance.now() }));
    const allowed = Math.floor((back.at - tapped) / (1000 / 60)) + 3;
    if (back.frame - a > allowed) throw new Error(`${back.frame - a} frames ran in the ${(back.at - tapped).toFixed(0)} ms since the tap (at most ${allowed})`);
    // The pause the session tapped for the player shows its panel.
    await untilShown('ResumeButton', 30);
    await tap('ResumeButton');
    await untilHidden('ResumeButton', 30);
  }));
  await check('in play the back gesture pauses and Escape resumes, as the back key; the page stays', () => inPlay(async () => {
    const before = page.url();
    await game(() => history.back());
    // The browser goes back in its own time; the page then hands the gesture to the game.
    await untilShown('ResumeButton', 600);
    expectEqual(page.url(), before, 'address after going back');
    await page.keyboard.press('Escape');
    await untilHidden('ResumeButton', 30);
    const a = await game(() => window.bombcube.frame());
    await frames(3);
    if (!((await game(() => window.bombcube.frame())) > a)) throw new Error('the game stopped');
  }));
  let kept;
  await check('hidden, the page writes the profile at once, and a reload finds it kept', async () => {
    // Hidden, the game stops: the profile holds still while it is read; its
    // write to IndexedDB starts at once, not half a second later.
    const state = await game(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
      return window.bombcube.store();
    });
    if (!state.writing && state.busy) throw new Error(`the profile's write on hiding has not started: ${JSON.stringify(state)}`);
    kept = await game(() => ({ level: window.bombcube.pref('Level'), yellow: window.bombcube.pref('YellowBlock'), attempts: window.bombcube.pref('Attemps') }));
    expectEqual(kept.yellow, 2, 'YellowBlock of the first run\'s profile');
    // The tutorial's end moved the profile on to level 1: a fresh profile would say 0.
    expectEqual(kept.level, 1, 'Level after the tutorial');
    await page.waitForFunction(() => !window.bombcube.store().busy, { timeout: 60000 });
    await open();
    expectEqual(await scene(), 'Intro', 'scene after the reload');
    const again = await game(() => ({ level: window.bombcube.pref('Level'), yellow: window.bombcube.pref('YellowBlock'), attempts: window.bombcube.pref('Attemps') }));
    expectEqual(JSON.stringify(again), JSON.stringify(kept), 'profile after the reload');
  });
  await check('a saved record the game cannot use is named and kept, and the rest of the profile loads', async () => {
    const before = await game(() => ({ level: window.bombcube.pref('Level'), yellow: window.bombcube.pref('YellowBlock') }));
    // Put there by hand, as a damaged or foreign profile would have it.
    await game(() => new Promise((resolve, reject) => {
      const req = indexedDB.open('bombcube');
      req.onerror = () => reject(req.error);
      req.onsuccess = () => {
        const db = req.result, t = db.transaction('prefs', 'readwrite');
        t.objectStore('prefs').put('lots', 'Money');
        t.oncomplete = () => { db.close(); resolve(); };
        t.onerror = () => reject(t.error);
      };
    }));
    const said = new Promise((resolve) => page.on('console', (m) => { if (/"Money"/.test(m.text())) resolve(m.text()); }));
    await open();
    const line = await Promise.race([said, new Promise((r) => setTimeout(() => r(null), 60000))]);
    if (!line) throw new Error('nothing said of the "Money" record');
    expectEqual(await game(() => window.bombcube.pref('Money')), 0, 'Money read from a record that is no number');
    const after = await game(() => ({ level: window.bombcube.pref('Level'), yellow: window.bombcube.pref('YellowBlock') }));
    expectEqual(JSON.stringify(after), JSON.stringify(before), 'the other keys');
    const stored = await game(() => new Promise((resolve, reject) => {
      const req = indexedDB.open('bombcube');
      req.onerror = () => reject(req.error);
      req.onsuccess = () => {
        const db = req.result, get = db.transaction('prefs').objectStore('prefs').get('Money');
        get.onsuccess = () => { db.close(); resolve(get.result); };
        get.onerror = () => reject(get.error);
      };
    }));
    expectEqual(stored, 'lots', 'the record in IndexedDB until its key is written');
  });
  await check('frames advance, and never faster than the clock', async () => {
    const a = await game(() => ({ frame: window.bombcube.frame(), at: performance.now() }));
    await page.waitForFunction((n) => window.bombcube.frame() >= n + 30, { timeout: 60000 }, a.frame);
    const b = await game(() => ({ frame: window.bombcube.frame(), at: performance.now() }));
    const allowed = Math.floor((b.at - a.at) / (1000 / 60)) + 3;
    if (b.frame - a.frame > allowed) throw new Error(`${b.frame - a.frame} frames in ${(b.at - a.at).toFixed(0)} ms (at most ${allowed})`);
  });
  await check('a desktop window of an upright shape letterboxes with a line, no card', async () => {
    // A context of its own, so this tab is no second tab of the profile.
    const context = await browser.createBrowserContext();
    const { page: desk } = await watchedPage(context, refused);
    await desk.setViewport({ width: 390, height: 844, deviceScaleFactor: 1, isMobile: false, hasTouch: false });
    await desk.goto(address, { waitUntil: 'load' });
    await desk.waitForFunction(() => window.bombcube && window.bombcube.frame() > 2, { timeout: 120000 });
    const shown = await desk.evaluate(() => ({
      card: getComputedStyle(document.getElementById('turn')).display,
      hint: getComputedStyle(document.getElementById('hint')).display,
      upright: window.bombcube.upright(),
    }));
    await context.close();
    expectEqual(JSON.stringify(shown), JSON.stringify({ card: 'none', hint: 'block', upright: false }), 'the desktop window upright');
  });
  await check('a browser that keeps no profile still plays, and says so once on the page', async () => {
    const { page: bare } = await watchedPage(browser, refused);
    await bare.emulate(phone);
    await bare.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
    });
    // The notice goes after 5 s; its console line stays, however slow the machine.
    const lines = [];
    bare.on('console', (m) => lines.push(m.text()));
    await bare.goto(address, { waitUntil: 'load' });
    await bare.waitForFunction(() => window.bombcube && window.bombcube.frame() > 2, { timeout: 120000 });
    const said = lines.filter((l) => /Progress is not kept in this browser window/.test(l));
    expectEqual(said.length, 1, `lines saying so (${JSON.stringify(lines)})`);
    expectEqual(await bare.evaluate(() => window.bombcube.scene()), 'Intro', 'scene without a kept profile');
    await bare.close();
  });
  await check('after one visit the game starts with the server gone, from a cache named by the build', async () => {
    const names = await game(() => navigator.serviceWorker.ready.then(() => caches.keys()));
    const worker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
    const name = /const CACHE = '([^']+)'/.exec(worker)[1];
    if (!/^bombcube-[0-9a-f]{16}$/.test(name) || !names.includes(name))
      throw new Error(`caches ${JSON.stringify(names)}, the worker's is ${name}`);
    const gone = new Promise((resolve) => server.once('exit', resolve));
    stop(server.pid);
    await gone;
    await open();
    expectEqual(await scene(), 'Intro', 'scene offline');
  });
  await check('nothing left the loopback and the page reported no error', async () => {
    expectClean(errors, refused);
  });
} catch (e) {
  broke(e);
} finally {
  await closeAll({ browser, server, profile });
}
finish();
