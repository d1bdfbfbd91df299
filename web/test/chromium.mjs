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

// Every name but 127.0.0.1 resolves to nothing, so not even a service worker
// or the browser's own traffic leaves the machine; a page's requests are
// also checked one by one (refuseOffLoopback).
export async function launchChromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bombcube-chromium-'));
  const args = [
    '--headless=new', '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-extensions', '--disable-default-apps',
    '--no-proxy-server', '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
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

// What a test or a benchmark asks of the game on `page`, through its test
// hook: the scene, where an object is drawn, frames, and touch taps. A tap
// holds for 2 frames, then waits `settle` frames for the game to answer.
//
// Waits are bounded by the game's own frames, never by a rate of frames in
// wall time: a busy machine only makes a test slower. `wallMs` is the last
// resort for a game that runs no frame at all.
export function gameOn(page, { settle = 2, sceneFrames = 900, wallMs = 120000, telling = [] } = {}) {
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
  const tapAt = async (p) => {
    await page.touchscreen.touchStart(p.x, p.y);
    await frames(2);
    await page.touchscreen.touchEnd();
    await frames(settle);
  };
  const tap = async (name) => {
    const p = await where(name);
    if (!p) throw new Error(`${name} is not shown in ${await scene()}`);
    await tapAt(p);
  };
  return { scene, where, frame, state, until, untilScene, untilShown, untilHidden, frames, tapAt, tap };
}
