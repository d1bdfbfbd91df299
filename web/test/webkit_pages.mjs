// WebKitGTK's pages with the part of puppeteer's Page the profile test uses
// (goto, reload, evaluate, waitForFunction, click, touchscreen, mouse,
// bringToFront, close), so its tests run unchanged in WebKit.
//
// Every page is a top-level window of one WebDriver session (POST
// /session/{id}/window/new, type "window"): the windows of one MiniBrowser
// share the origin's storage, Web Locks and BroadcastChannel, and each is in
// its own web process, so a tab whose script is busy stalls no other. (Two
// sessions would be two browsers whose storage, in automation mode, is kept
// in memory apart: they share nothing.) Each window is shown, none behind
// another's tab, so each draws frames as a tab in front does.
//
// WebDriver runs one command at a time on the window it last switched to:
// every call here goes through one queue and switches first. Waits poll from
// here, each poll checking the page for at most a quarter second (at each
// animation frame, or each `polling` ms), so a wait on one window never holds
// the others up for long.
import { evaluateIn, startWebKit } from './webkit.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function launchWebKit({ args = [], size = { width: 844, height: 390 } } = {}) {
  const wk = await startWebKit({ args });
  const { call, s } = wk;
  await call('POST', `${s}/timeouts`, { script: 120000, pageLoad: 120000 });
  let queue = Promise.resolve();
  let current = await call('GET', `${s}/window`);
  // The session's own window: the first page's, and again any page's once
  // its page has closed.
  const own = current;
  let ownFree = true;
  const serial = (fn) => {
    const run = queue.then(fn);
    queue = run.catch(() => {});
    return run;
  };
  const pages = [];

  function makePage(handle, index) {
    const on = (fn) => serial(async () => {
      if (current !== handle) {
        await call('POST', `${s}/window`, { handle });
        current = handle;
      }
      return fn();
    });
    const evaluate = (fn, ...args) => on(() => evaluateIn(call, s, fn, args));
    // One poll: the condition checked at each animation frame (or every
    // `every` ms) for at most `ms`; its value, or false.
    const poll = (fn, args, every, ms) => on(() => evaluateIn(call, s, `function () {
      const args = Array.prototype.slice.call(arguments);
      const check = (${fn});
      const until = Date.now() + ${ms};
      return new Promise((resolve, reject) => {
        const step = () => {
          let v;
          try { v = check.apply(null, args); } catch (e) { return reject(e); }
          Promise.resolve(v).then((got) => {
            if (got) resolve(got);
            else if (Date.now() >= until) resolve(false);
            else if (${every === 'raf'}) requestAnimationFrame(step);
            else setTimeout(step, ${Number(every) || 20});
          }, reject);
        };
        step();
      });
    }`, args));
    const pointer = (actions) => on(() => call('POST', `${s}/actions`, {
      actions: [{ type: 'pointer', id: 'finger', parameters: { pointerType: 'mouse' }, actions }],
    }));
    const moveTo = (x, y) => ({ type: 'pointerMove', duration: 0, x: Math.round(x), y: Math.round(y), origin: 'viewport' });
    let at = { x: 0, y: 0 };
    const input = {
      touchStart: (x, y) => { at = { x, y }; return pointer([moveTo(x, y), { type: 'pointerDown', button: 0 }]); },
      touchMove: (x, y) => { at = { x, y }; return pointer([moveTo(x, y)]); },
      touchEnd: () => pointer([moveTo(at.x, at.y), { type: 'pointerUp', button: 0 }]),
    };
    // What the page reports as errors, from when its document was loaded: no
    // console is to be had through this driver.
    const watchErrors = () => evaluateIn(call, s, () => {
      window.testErrors = [];
      window.addEventListener('error', (e) => window.testErrors.push(String(e.message)));
      window.addEventListener('unhandledrejection', (e) => window.testErrors.push(String(e.reason)));
    }, []);
    const page = {
      engine: 'webkit', handle, errors: [], warnings: null,
      evaluate,
      async waitForFunction(fn, { timeout = 30000, polling = 'raf' } = {}, ...args) {
        const until = Date.now() + timeout;
        for (;;) {
          const got = await poll(fn, args, polling, 250);
          if (got) return { jsonValue: async () => got };
          if (Date.now() > until) throw new Error(`Waiting failed: ${timeout}ms exceeded`);
        }
      },
      goto: (url) => on(async () => {
        await call('POST', `${s}/url`, { url }, 130000);
        await watchErrors();
      }),
      reload: () => on(async () => {
        await call('POST', `${s}/refresh`, {}, 130000);
        await watchErrors();
      }),
      pageErrors: () => evaluate(() => window.testErrors || []),
      // The element's middle, clicked with the mouse, once it lies inside
      // the window (a window just resized may not have laid its page out
      // again yet).
      async click(selector) {
        const until = Date.now() + 10000;
        for (;;) {
          const r = await evaluate((sel) => {
            const e = document.querySelector(sel);
            if (!e) return null;
            const b = e.getBoundingClientRect();
            const x = b.x + b.width / 2, y = b.y + b.height / 2;
            return { x, y, inside: b.width > 0 && x >= 0 && y >= 0 && x < innerWidth && y < innerHeight };
          }, selector);
          if (!r) throw new Error(`no ${selector} on the page`);
          if (r.inside) {
            await pointer([moveTo(r.x, r.y), { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]);
            return;
          }
          if (Date.now() > until) throw new Error(`${selector} at ${JSON.stringify(r)}, outside the window`);
          await sleep(100);
        }
      },
      touchscreen: input,
      mouse: {
        move: (x, y) => input.touchMove(x, y),
        down: () => pointer([{ type: 'pointerDown', button: 0 }]),
        up: () => pointer([{ type: 'pointerUp', button: 0 }]),
      },
      bringToFront: () => on(async () => {}),
      close: () => serial(async () => {
        const i = pages.indexOf(page);
        if (i < 0) return;
        pages.splice(i, 1);
        if (current !== handle) await call('POST', `${s}/window`, { handle });
        current = handle;
        if (handle === own) {
          // The session's own window stays (closing the last would end the
          // session): on a blank page, for the next page to take.
          await call('POST', `${s}/url`, { url: 'about:blank' });
          ownFree = true;
        } else {
          await call('DELETE', `${s}/window`);
          current = null;
        }
      }),
    };
    // Each window where none hides another: two, one above the other.
    page.place = () => on(async () => {
      const x = 0, y = (index % 2) * (size.height + 40);
      await call('POST', `${s}/window/rect`, { x, y, width: size.width, height: size.height });
      const measure = () => call('POST', `${s}/execute/sync`, { script: 'return [innerWidth, innerHeight];', args: [] });
      // The outer size set until the page inside has its size: what the
      // window's own parts take is learnt from what the page measures (and a
      // loaded machine may lag behind a resize).
      for (const until = Date.now() + 15000; Date.now() < until; await sleep(100)) {
        const inner = await measure();
        if (inner[0] === size.width && inner[1] === size.height) return;
        const outer = await call('GET', `${s}/window/rect`);
        await call('POST', `${s}/window/rect`, { x, y, width: Math.max(size.width, outer.width + size.width - inner[0]),
          height: Math.max(size.height, outer.height + size.height - inner[1]) });
      }
      throw new Error(`the window's page is not ${size.width} x ${size.height}: ${JSON.stringify(await measure())}`);
    });
    return page;
  }

  let made = 0;
  const newPage = async () => {
    let handle;
    if (ownFree) {
      handle = own;
      ownFree = false;
    } else {
      handle = await serial(async () => (await call('POST', `${s}/window/new`, { type: 'window' })).handle);
    }
    const page = makePage(handle, made++);
    pages.push(page);
    await page.place();
    return page;
  };
  const context = { newPage };
  return {
    browser: {
      defaultBrowserContext: () => context,
      newPage,
      process: () => null,
    },
    driverPid: wk.driverPid,
    close: async () => {
      // Whatever is queued or hangs, the session goes with its processes.
      await Promise.race([queue, sleep(5000)]);
      await wk.close();
    },
  };
}
