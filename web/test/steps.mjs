// The frame of a browser test: named checks, each line stamped with the time
// since the start, and a summary at the end whose exit code CTest reads.
import fs from 'node:fs';
import { stop } from './chromium.mjs';

// `stopAtFailure`: a failed check ends the test (its later steps build on it).
export function testSteps(title, { stopAtFailure = false } = {}) {
  const began = Date.now();
  const steps = [];
  let failed = false;
  let stoppedBy = null;
  const log = (text) => console.log(`[${((Date.now() - began) / 1000).toFixed(1)} s] ${text}`);
  async function check(name, fn) {
    try {
      await fn();
      steps.push(`ok  ${name}`);
      log(`ok: ${name}`);
    } catch (e) {
      failed = true;
      steps.push(`FAIL ${name}: ${e.message}`);
      log(`FAIL: ${name}: ${e.message}`);
      if (stopAtFailure) {
        stoppedBy = e;
        throw e;
      }
    }
  }
  // What ended the test outside a check: a launch that failed, say.
  function broke(e) {
    failed = true;
    if (e !== stoppedBy) steps.push(`FAIL ${e.message}`);
  }
  function finish() {
    const passed = steps.filter((s) => s.startsWith('ok')).length;
    console.log(steps.join('\n'));
    console.log(`${title}: ${passed} passed, ${steps.length - passed} failed in ${((Date.now() - began) / 1000).toFixed(1)} s`);
    process.exit(failed ? 1 : 0);
  }
  return { log, check, broke, finish };
}

// The browser closed (5 s at most, then ended by its id), the server stopped
// by its id, and the browser's profile folder removed.
export async function closeAll({ browser, server, profile }) {
  const pid = browser && browser.process() && browser.process().pid;
  if (browser) await Promise.race([browser.close().catch(() => {}), new Promise((r) => setTimeout(r, 5000))]);
  stop(pid);
  if (server) stop(server.pid);
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
}
