// Shared by the browser test and the browser benchmark: the site's server on
// the loopback, and a headless Chromium with a temporary profile that reaches
// nothing else.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const CHROMIUM = process.env.BOMBCUBE_CHROMIUM || '/usr/bin/chromium';

// A phone held sideways: 844 × 390 CSS pixels at three pixels each.
export const phone = {
  userAgent: 'Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile Safari/537.36',
  viewport: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true },
};

// Starts web/serve.mjs on a free port; resolves to its process and address.
export async function startServer(site) {
  const server = spawn(process.execPath, [path.join(here, '..', 'serve.mjs'), site, '0'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  // Whatever ends the test, even an error thrown where nothing catches it,
  // its server goes by its id with it (and with it the output it holds open).
  process.once('exit', () => stop(server.pid));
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

export function stop(pid) {
  if (!pid) return;
  try {
    process.kill(pid, 'SIGTERM');
  } catch {
    // already gone
  }
}

// Headless, with nothing of the browser's own (updates, sync, extensions)
// and WebGL on SwiftShader, as every launch here has it.
function chromiumArgs() {
  const args = [
    '--headless=new', '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-extensions', '--disable-default-apps',
    '--no-proxy-server', '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

// Every name but 127.0.0.1 resolves to nothing, so not even a service worker
// or the browser's own traffic leaves the machine; a page's requests are
// also checked one by one (refuseOffLoopback).
export async function launchChromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bombcube-chromium-'));
  const args = chromiumArgs();
  try {
    const browser = await puppeteer.launch({
      executablePath: CHROMIUM, userDataDir: profile, args, headless: true, protocolTimeout: 180000,
    });
    return { browser, profile, refused: [] };
  } catch (e) {
    fs.rmSync(profile, { recursive: true, force: true });
    throw e;
  }
}

export function refuseOffLoopback(request, refused) {
  const url = new URL(request.url());
  if (url.protocol === 'data:' || url.protocol === 'blob:' || url.hostname === '127.0.0.1') {
    request.continue();
  } else {
    refused.push(request.url());
    request.abort('blockedbyclient');
  }
}

// A new page of `context` whose requests off the loopback are refused (and
// listed in `refused`) and whose uncaught errors are kept in `errors`.
export async function watchedPage(context, refused) {
  const page = await context.newPage();
  await page.setRequestInterception(true);
  page.on('request', (request) => refuseOffLoopback(request, refused));
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  return { page, errors };
}

// Throws when a page reported an error or asked for anything off the loopback.
export function expectClean(errors, refused) {
  if (refused.length) throw new Error('requests off the loopback: ' + refused.join(', '));
  if (errors.length) throw new Error('page errors: ' + errors.join(' | '));
}

// What a test or a benchmark asks of the game on `page`, through its test
// hook: the scene, where an object is drawn, frames, and touch taps. A tap
// holds for 2 frames, then waits `settle` frames for the game to answer.
//
// Waits are bounded by the game's own frames, never by a rate of frames in
// wall time: a busy machine only makes a test slower. `wallMs` is the last
// resort for a game that runs no frame at all.
export function gameOn(page, { settle = 2, sceneFrames = 900, wallMs = 120000, telling = [], mouse = false } = {}) {
  const scene = () => page.evaluate(() => window.bombcube.scene());
  const where = (name) => page.evaluate((n) => window.bombcube.where(n), name);
  const frame = () => page.evaluate(() => (window.bombcube ? window.bombcube.frame() : 0));
  // For a failure's message: the scene, the frame and which of `telling` show.
  const state = () => page.evaluate((names) => {
    const hook = window.bombcube;
    if (!hook) return 'no game';
    return `scene ${hook.scene()}, frame ${hook.frame()}, showing ${names.filter((n) => hook.where(n)).join(' ') || 'none of ' + names.join(' ')}`;
  }, telling).catch((e) => `state unknown: ${e.message}`);
  // Until the page's `kind` of condition holds for `arg`, checked at every
  // animation frame; fails once `most` game frames have passed without it.
  const until = async (kind, arg, most) => {
    const limit = (await frame()) + most;
    const got = await page.waitForFunction((k, a, last) => {
      const hook = window.bombcube;
      if (!hook) return false;
      const held = k === 'scene' ? hook.scene() === a
        : k === 'shown' ? !!hook.where(a)
          : k === 'hidden' ? !hook.where(a)
            : k === 'frame' ? hook.frame() >= a
              : false;
      if (held) return 'held';
      return hook.frame() > last ? 'late' : false;
    }, { polling: 'raf', timeout: wallMs }, kind, arg, limit);
    if ((await got.jsonValue()) !== 'held') throw new Error(`${kind} ${arg} did not come within ${most} frames (${await state()})`);
  };
  const untilScene = (name, most = sceneFrames) => until('scene', name, most);
  const untilShown = (name, most = 120) => until('shown', name, most);
  const untilHidden = (name, most = 120) => until('hidden', name, most);
  const frames = async (n) => until('frame', (await frame()) + n, n + 1);
  // A touch, or with `mouse` a click (a window with no touch screen).
  const tapAt = async (p) => {
    if (mouse) {
      await page.mouse.move(p.x, p.y);
      await page.mouse.down();
    } else {
      await page.touchscreen.touchStart(p.x, p.y);
    }
    await frames(2);
    if (mouse) await page.mouse.up();
    else await page.touchscreen.touchEnd();
    await frames(settle);
  };
  const tap = async (name) => {
    const p = await where(name);
    if (!p) throw new Error(`${name} is not shown in ${await scene()}`);
    await tapAt(p);
  };
  return { scene, where, frame, state, until, untilScene, untilShown, untilHidden, frames, tapAt, tap };
}

// A headless Chromium on a profile folder the caller keeps (and removes): a
// browser killed on it and started again finds what it had stored. The same
// options as launchChromium's.
export async function launchChromiumOn(profile) {
  const args = chromiumArgs();
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM, userDataDir: profile, args, headless: true, protocolTimeout: 30000,
  });
  return { browser, profile, refused: [] };
}

// Ends a browser at once by its process id (SIGKILL) and waits until it has gone.
export async function killBrowser(browser) {
  const child = browser.process();
  if (!child || child.exitCode !== null || child.signalCode !== null) return;
  const gone = new Promise((resolve) => child.once('exit', resolve));
  try {
    process.kill(child.pid, 'SIGKILL');
  } catch {
    return;
  }
  await gone;
}

// Debian's Firefox ESR, headless, over WebDriver BiDi, with a temporary
// profile (or `profile`, kept by the caller) that asks nothing of the network.
const FIREFOX = process.env.BOMBCUBE_FIREFOX || '/usr/bin/firefox-esr';
export async function launchFirefox(kept) {
  const profile = kept || fs.mkdtempSync(path.join(os.tmpdir(), 'bombcube-firefox-'));
  try {
    const browser = await puppeteer.launch({
      browser: 'firefox', executablePath: FIREFOX, userDataDir: profile, headless: true, protocolTimeout: 30000,
      extraPrefsFirefox: {
        'app.update.enabled': false, 'browser.safebrowsing.malware.enabled': false,
        'browser.safebrowsing.phishing.enabled': false, 'datareporting.policy.dataSubmissionEnabled': false,
        'network.captive-portal-service.enabled': false, 'network.connectivity-service.enabled': false,
        'media.autoplay.default': 0, 'dom.serviceWorkers.testing.enabled': true,
        // Tabs of one site in processes of their own, so one that hangs stalls no other.
        'dom.ipc.processCount.webIsolated': 8, 'dom.ipc.processCount': 8,
        // Everything off the loopback goes to a proxy that is not there: the
        // discard port of 127.0.0.1, which refuses it. The loopback itself is
        // never sent to a proxy.
        'network.proxy.type': 1, 'network.proxy.http': '127.0.0.1', 'network.proxy.http_port': 9,
        'network.proxy.ssl': '127.0.0.1', 'network.proxy.ssl_port': 9, 'network.proxy.no_proxies_on': '',
        'network.proxy.allow_hijacking_localhost': false, 'network.proxy.share_proxy_settings': true,
      },
    });
    return { browser, profile, refused: [] };
  } catch (e) {
    if (!kept) fs.rmSync(profile, { recursive: true, force: true });
    throw e;
  }
}
