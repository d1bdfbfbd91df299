// The three browser engines phones use, driven alike for the browser tests:
// Chromium (Blink) and Firefox ESR (Gecko) through puppeteer-core, WebKitGTK
// (WebKit, as every iPhone browser is) through its own WebDriver over plain
// WebDriver HTTP. Each is Debian's package; nothing here fetches a browser or
// a driver. Firefox and WebKit run headful, each under an X server that
// launch() starts itself (Xvfb -displayfd) and stops by its process id.
//
//     const engine = await launch('chromium' | 'chromium-nogl' | 'firefox' | 'webkit');
//     await engine.open(address); await engine.evaluate(fn, ...args);
//     await engine.press(x, y); await engine.move(x, y); await engine.release();
//     const png = await engine.screenshot(); await engine.close();
//
// A phone held sideways: 844 × 390 CSS pixels at three pixels each. Chromium
// and Firefox get touches; WebKitGTK's WebDriver turns touch actions into
// mouse events, so there the mouse path is what is played (engine.input).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { evaluateIn, kill, startWebKit, startXvfb } from './webkit.mjs';

export { startXvfb };

export const ENGINES = ['chromium', 'chromium-nogl', 'firefox', 'webkit'];
export const PHONE = { width: 844, height: 390, dpr: 3 };
const CHROMIUM = process.env.BOMBCUBE_CHROMIUM || '/usr/bin/chromium';
const FIREFOX = process.env.BOMBCUBE_FIREFOX || '/usr/bin/firefox-esr';

// Pages driven by puppeteer-core: Chromium headless, Firefox headful.
async function puppeteerEngine(name) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `bombcube-${name}-`));
  const pids = [];
  let browser;
  try {
    if (name === 'firefox') {
      const x = await startXvfb();
      pids.push(x.pid);
      browser = await puppeteer.launch({
        browser: 'firefox', executablePath: FIREFOX, headless: false, userDataDir: profile, protocolTimeout: 60000,
        env: { ...process.env, DISPLAY: x.display, MOZ_HEADLESS: '' },
        extraPrefsFirefox: {
          'network.proxy.type': 0, 'network.dns.localDomains': '127.0.0.1', 'browser.aboutwelcome.enabled': false,
          'dom.w3c_touch_events.enabled': 1, 'media.autoplay.default': 0, 'app.update.enabled': false,
          'browser.safebrowsing.malware.enabled': false, 'browser.safebrowsing.phishing.enabled': false,
          'datareporting.policy.dataSubmissionEnabled': false, 'toolkit.telemetry.enabled': false,
        },
      });
    } else {
      const args = [
        '--headless=new', '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--disable-extensions', '--disable-default-apps',
        '--no-proxy-server', '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1', '--mute-audio',
      ];
      if (name === 'chromium-nogl') args.push('--disable-webgl', '--disable-3d-apis');
      else args.push('--use-angle=swiftshader', '--enable-unsafe-swiftshader');
      if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
      browser = await puppeteer.launch({
        executablePath: CHROMIUM, userDataDir: profile, args, headless: true, protocolTimeout: 60000,
      });
    }
  } catch (e) {
    pids.forEach(kill);
    fs.rmSync(profile, { recursive: true, force: true });
    throw e;
  }
  const browserPid = browser.process() && browser.process().pid;
  const page = (await browser.pages())[0] || (await browser.newPage());
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  if (name === 'firefox') {
    await page.setViewport({ width: PHONE.width, height: PHONE.height, deviceScaleFactor: PHONE.dpr, hasTouch: true });
  } else {
    await page.emulate({
      userAgent: 'Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile Safari/537.36',
      viewport: { width: PHONE.width, height: PHONE.height, deviceScaleFactor: PHONE.dpr, isMobile: true, hasTouch: true,
        isLandscape: true },
    });
  }
  return {
    name, input: 'touch', errors, page,
    open: (url) => page.goto(url, { waitUntil: 'load' }),
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    waitFor: (fn, timeout, ...args) => page.waitForFunction(fn, { timeout, polling: 50 }, ...args),
    press: (x, y) => page.touchscreen.touchStart(x, y),
    move: (x, y) => page.touchscreen.touchMove(x, y),
    release: () => page.touchscreen.touchEnd(),
    screenshot: async () => Buffer.from(await page.screenshot({ type: 'png' })),
    close: async () => {
      await Promise.race([browser.close().catch(() => {}), new Promise((r) => setTimeout(r, 5000))]);
      kill(browserPid);
      pids.forEach(kill);
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// WebKitGTK: its MiniBrowser through WebKitWebDriver, over WebDriver HTTP.
async function webkitEngine() {
  const wk = await startWebKit({ scale: PHONE.dpr });
  const { call, s } = wk;
  // The window's outer size leaves room for none of MiniBrowser's chrome in
  // automation; the page's own size is set from what it measures.
  await call('POST', `${s}/window/rect`, { x: 0, y: 0, width: PHONE.width, height: PHONE.height });
  const inner = await call('POST', `${s}/execute/sync`, { script: 'return [innerWidth, innerHeight];', args: [] });
  if (inner[0] !== PHONE.width || inner[1] !== PHONE.height) {
    await call('POST', `${s}/window/rect`, { width: 2 * PHONE.width - inner[0], height: 2 * PHONE.height - inner[1] });
  }
  const evaluate = (fn, ...args) => evaluateIn(call, s, fn, args);
  const pointer = (actions) => call('POST', `${s}/actions`, {
    actions: [{ type: 'pointer', id: 'finger', parameters: { pointerType: 'mouse' }, actions }],
  });
  let down = false;
  return {
    name: 'webkit', input: 'mouse', errors: [],
    open: async (url) => {
      await call('POST', `${s}/url`, { url });
    },
    evaluate,
    waitFor: async (fn, timeout, ...args) => {
      const until = Date.now() + timeout;
      for (;;) {
        if (await evaluate(fn, ...args).catch(() => false)) return;
        if (Date.now() > until) throw new Error(`Waiting failed: ${timeout}ms exceeded`);
        await new Promise((r) => setTimeout(r, 50));
      }
    },
    press: async (px, py) => {
      await pointer([{ type: 'pointerMove', duration: 0, x: Math.round(px), y: Math.round(py), origin: 'viewport' },
        { type: 'pointerDown', button: 0 }]);
      down = true;
    },
    move: (px, py) => pointer([{ type: 'pointerMove', duration: 0, x: Math.round(px), y: Math.round(py), origin: 'viewport' }]),
    release: async () => {
      if (down) await pointer([{ type: 'pointerUp', button: 0 }]);
      down = false;
    },
    // WebKitGTK's WebDriver answers a screenshot only after the page's next
    // presentation, and a page whose picture stands still (the game's page at
    // rest, or any static page) makes none: the request would hang. A speck
    // that moves by a pixel (1 px, nearly transparent, in the letterbox's
    // corner, taking no input) makes presentations meanwhile without waking
    // the game, which listens for input, not for the page's own changes.
    screenshot: async () => {
      await evaluate(() => {
        const speck = document.createElement('div');
        speck.id = 'bombcube-test-speck';
        speck.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;opacity:0.01;' +
          'background:#000;pointer-events:none;z-index:9';
        document.body.appendChild(speck);
        let n = 0;
        const id = setInterval(() => {
          if (!speck.isConnected) clearInterval(id);
          else speck.style.transform = `translateX(${(++n) % 2}px)`;
        }, 16);
      });
      try {
        return Buffer.from(await call('GET', `${s}/screenshot`), 'base64');
      } finally {
        await evaluate(() => document.getElementById('bombcube-test-speck').remove()).catch(() => {});
      }
    },
    close: () => wk.close(),
  };
}

export async function launch(name) {
  if (!ENGINES.includes(name)) throw new Error(`no engine ${name}: one of ${ENGINES.join(', ')}`);
  return name === 'webkit' ? webkitEngine() : puppeteerEngine(name);
}
