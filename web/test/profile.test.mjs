// The browser's profile in IndexedDB, tried as players meet it:
//     node web/test/profile.test.mjs SITE
// Two tabs (either one playing, "Play here" answered and with the playing tab
// frozen), the database deleted or closed under the page, writes refused for
// want of space, a private window, a browser without IndexedDB or without Web
// Locks, the browser killed after a purchase, a profile with a bad record, and
// where the notices show. Each test is a function of an engine (its name and
// how to start a browser of it) and names the engine in its line; each is
// bounded in time; the server and every browser are stopped by their process
// ids, whatever happens.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { gameOn, killBrowser, launchChromium, launchChromiumOn, launchFirefox, phone, refuseOffLoopback, startServer, stop } from './chromium.mjs';
import { launchWebKit } from './webkit_pages.mjs';
import { webkitPresent } from './webkit.mjs';

const site = process.argv[2];
if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
  console.error('usage: node web/test/profile.test.mjs SITE (a folder with index.html)');
  process.exit(2);
}
const began = Date.now();
const results = [];
const log = (text) => console.log(`[${((Date.now() - began) / 1000).toFixed(1)} s] ${text}`);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Objects compared whatever their keys' order (WebDriver's answers keep none).
const canonical = (v) => JSON.stringify(v, (k, x) => (x && typeof x === 'object' && !Array.isArray(x)
  ? Object.fromEntries(Object.keys(x).sort().map((key) => [key, x[key]])) : x));
function expectEqual(got, want, what) {
  const g = canonical(got), w = canonical(want);
  if (g !== w) throw new Error(`${what}: expected ${w}, got ${g}`);
}
function expect(ok, what) {
  if (!ok) throw new Error(what);
}

// A profile that has played a while: level 2, money for three boosters.
const PLAYED = {
  HighScore: 40, Money: 150000, xHearts: 1, Attemps: 3, GreenBlock: 0, YellowBlock: 2, OrrangeBlock: 0,
  PinkBlock: 0, BlueBlock: 0, PurpleBlock: 0, DarkBlueBlock: 0, DarkGreenBlock: 0, Level: 2,
  xBigBariers: 1, xChangers: 1, xScalings: 1, Deathes: 0,
};

// ------------------------------------------------------------ the engine's part
// An engine: { name, has: what its driver can do, launch({ without }) ->
// { browser, profile, close() }, launchOn(profile) }. `without` "indexedDB"
// or "locks": a browser whose pages have no IndexedDB or no Web Locks.
// What a driver can do, that some tests need:
//   cdp        Chromium's DevTools protocol;
//   processes  a tab whose script is busy stalls no other tab;
//   contexts   private windows (incognito browser contexts);
//   console    the page's console, and scripts run before the page's own;
//   viewport   a phone's screen emulated, with touches;
//   profileDir a browser started again on the profile of one it killed.
// Where the page's scripts can be reached before they run, `without` deletes
// the API there (b.before); WebKitGTK's MiniBrowser turns the feature off.
const withoutScript = {
  indexedDB: () => Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true }),
  locks: () => Object.defineProperty(Navigator.prototype, 'locks', { value: undefined, configurable: true }),
};
const chromium = {
  name: 'chromium',
  has: new Set(['cdp', 'processes', 'contexts', 'console', 'viewport', 'profileDir']),
  async launch({ without } = {}) {
    const { browser, profile, refused } = await launchChromium();
    return wrap(browser, profile, refused, true, true, without && withoutScript[without]);
  },
  async launchOn(profile) {
    const { browser, refused } = await launchChromiumOn(profile);
    return wrap(browser, profile, refused, false, true);
  },
};
// Firefox ESR over WebDriver BiDi: no DevTools protocol.
const firefox = {
  name: 'firefox-esr',
  has: new Set(['contexts', 'console', 'viewport', 'processes']),
  async launch({ without } = {}) {
    const { browser, profile, refused } = await launchFirefox();
    return wrap(browser, profile, refused, true, false, without && withoutScript[without]);
  },
  async launchOn(profile) {
    const { browser, refused } = await launchFirefox(profile);
    return wrap(browser, profile, refused, false);
  },
};
// WebKitGTK's MiniBrowser over WebDriver (webkit_pages.mjs): each tab a window
// of one session; its storage lives as long as the browser does.
const webkit = {
  name: 'webkitgtk',
  has: new Set(['processes']),
  async launch({ without } = {}) {
    const feature = { indexedDB: 'IndexedDBAPI', locks: 'WebLocksAPI' }[without];
    const wk = await launchWebKit({ args: feature ? [`--features=-${feature}`] : [] });
    const b = {
      browser: wk.browser, profile: null, refused: [], intercepts: false, webdriver: true, pid: wk.driverPid,
      async close() {
        running.delete(b);
        await wk.close();
      },
    };
    running.add(b);
    return b;
  },
};
const running = new Set();
const offLoopback = [];
// `intercepts`: the page's requests are checked one by one (Chromium). Firefox's
// requests are kept on the loopback by its proxy settings instead
// (launchFirefox): puppeteer's interception over WebDriver BiDi can handle a
// request twice and end the whole run.
function wrap(browser, profile, refused, ownsProfile, intercepts = false, before = null) {
  const b = {
    browser, profile, refused, intercepts, before,
    pid: browser.process() && browser.process().pid,
    async close() {
      running.delete(b);
      offLoopback.push(...refused.splice(0));
      await Promise.race([browser.close().catch(() => {}), sleep(5000)]);
      stop(b.pid);
      if (ownsProfile) fs.rmSync(profile, { recursive: true, force: true });
    },
  };
  running.add(b);
  return b;
}

// ------------------------------------------------------------ pages
// What every page of a test gets before the site's scripts run: requests off
// the loopback refused, a phone's screen, errors collected, and a count of
// the page's asks to keep its storage.
async function setUp(page, b, { viewport = phone.viewport, before, patch } = {}) {
  if (b.webdriver) return page;
  if (b.intercepts) {
    await page.setRequestInterception(true);
    page.on('request', (request) => refuseOffLoopback(request, b.refused));
  }
  page.errors = [];
  page.warnings = [];
  page.on('pageerror', (e) => page.errors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') page.errors.push(m.text());
    if (m.type() === 'warn' || m.type() === 'warning') page.warnings.push(m.text());
  });
  await page.emulate({ ...phone, viewport });
  await page.evaluateOnNewDocument(() => {
    window.persistAsked = 0;
    if (navigator.storage && navigator.storage.persist) {
      const persist = navigator.storage.persist.bind(navigator.storage);
      navigator.storage.persist = () => {
        window.persistAsked += 1;
        return persist();
      };
    }
  });
  for (const script of [b.before, before, patch]) if (script) await page.evaluateOnNewDocument(script);
  return page;
}

// A game's page. `patch`: a script that changes how the page's own calls
// behave, run before the page's scripts where the driver can, else right
// after the page has loaded (so only for what is called later).
async function gamePage(b, address, options = {}) {
  const context = options.context || b.browser.defaultBrowserContext();
  const page = await setUp(await context.newPage(), b, options);
  await page.goto(address, { waitUntil: 'load' });
  if (b.webdriver && options.patch) await page.evaluate(options.patch);
  return page;
}
// The page's errors: what its console said, or with no console to be had,
// what the page itself caught.
const errorsOf = (page) => (page.pageErrors ? page.pageErrors() : page.errors);

const untilPlaying = (page, timeout = 20000) =>
  page.waitForFunction(() => window.bombcube && window.bombcube.frame() > 0 && window.bombcube.store().state === 'playing', { timeout });
const storeOf = (page) => page.evaluate(() => window.bombcube.store());
const tabsText = (page) =>
  page.evaluate(() => (getComputedStyle(document.getElementById('tabs')).display === 'none' ? '' : document.getElementById('tabs-text').textContent));
const untilTabs = (page, text, timeout = 10000) =>
  page.waitForFunction((t) => getComputedStyle(document.getElementById('tabs')).display !== 'none' &&
    document.getElementById('tabs-text').textContent === t, { timeout }, text);
const prefs = (page, keys) => page.evaluate((k) => Object.fromEntries(k.map((key) => [key, window.bombcube.pref(key)])), keys);
// Every change committed: nothing owed, nothing under way.
const untilSaved = (page, timeout = 10000) =>
  page.waitForFunction(() => !window.bombcube.store().busy, { timeout, polling: 20 });

// A page of the origin that is not the game (its icon: an image document
// opens in every engine, where Firefox would download the manifest), for
// reading and writing the database as another page would.
async function toolPage(b, address, context) {
  const page = await (context || b.browser.defaultBrowserContext()).newPage();
  if (b.intercepts) {
    await page.setRequestInterception(true);
    page.on('request', (request) => refuseOffLoopback(request, b.refused));
  }
  await page.goto(address + 'icon-192.png');
  return page;
}
// The database as it is: { prefs, owner }; null when there is none.
const readDb = (tool) => tool.evaluate(() => new Promise((resolve, reject) => {
  const r = indexedDB.open('bombcube');
  r.onupgradeneeded = () => r.transaction.abort();  // none: leave it so
  r.onerror = () => resolve(null);
  r.onsuccess = () => {
    const db = r.result, out = { prefs: {}, owner: null };
    const tx = db.transaction(['prefs', 'meta'], 'readonly');
    tx.objectStore('prefs').openCursor().onsuccess = (e) => {
      const c = e.target.result;
      if (!c) return;
      out.prefs[String(c.key)] = c.value;
      c.continue();
    };
    tx.objectStore('meta').get('owner').onsuccess = (e) => { out.owner = e.target.result || null; };
    tx.oncomplete = () => { db.close(); resolve(out); };
    tx.onerror = () => reject(tx.error);
  };
}));
// Writes records as they are (any key, any value) into the database.
const writeDb = (tool, records) => tool.evaluate((recs) => new Promise((resolve, reject) => {
  const r = indexedDB.open('bombcube', 1);
  r.onupgradeneeded = () => {
    r.result.createObjectStore('prefs');
    r.result.createObjectStore('meta');
  };
  r.onerror = () => reject(r.error);
  r.onsuccess = () => {
    const db = r.result, tx = db.transaction('prefs', 'readwrite');
    for (const [k, v] of recs) tx.objectStore('prefs').put(v, k);
    tx.oncomplete = () => { db.close(); resolve(); };
    tx.onabort = () => reject(tx.error);
  };
}), records);
const seed = async (b, address, values = PLAYED, context) => {
  const tool = await toolPage(b, address, context);
  await writeDb(tool, Object.entries(values));
  return tool;
};

// From the start scene to the booster shop, then one big barrier bought
// (money and its stock change in one frame, so in one commit).
async function toShop(page) {
  // Only the tab in front draws frames (as on a phone): the player looks at the one they play.
  await page.bringToFront();
  const g = gameOn(page);
  if ((await g.scene()) === 'Intro') {
    await g.tap('StartTapCube');
    await g.untilScene('MainMenu');
  }
  if ((await g.scene()) === 'MainMenu') {
    await g.frames(5);
    await g.tap('ShopButtonMainMenu');
    await g.untilScene('Shop');
  }
  await g.frames(3);
  return g;
}
async function buyBigBarrier(page) {
  const g = await toShop(page);
  await g.tap('goodBigBarier');
  await g.tap('BuyButtonShop');
}
const MONEY_STOCK = ['Money', 'xBigBariers'];

// The notice box on the page, and its rectangle (null when it does not show).
const notice = (page) => page.evaluate(() => {
  const box = document.getElementById('notice');
  if (getComputedStyle(box).display === 'none') return null;
  const r = box.getBoundingClientRect();
  return { text: box.textContent, lines: box.children.length, x: r.x, y: r.y, w: r.width, h: r.height };
});
const overlaps = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;

// ------------------------------------------------------------ the tests
// Each takes { engine, address } and returns when its checks held.

// Tab A plays and buys; B, opened meanwhile, waits and writes nothing; "Play
// here" in B: A commits and lets go, B plays on A's purchase and buys; "Play
// here" in A: A plays on B's. `first` says which tab buys before the handover.
async function twoTabs({ engine, address }, first) {
  const b = await engine.launch();
  try {
    await (await seed(b, address)).close();
    const a = await gamePage(b, address);
    await untilPlaying(a);
    const second = await gamePage(b, address);
    await untilTabs(second, 'bombcube is open in another tab');
    expect(!(await second.evaluate(() => !!window.bombcube)), 'the waiting tab started the game');
    const tool = await toolPage(b, address);
    if (first === 'A') {
      await buyBigBarrier(a);
      await untilSaved(a);
      expectEqual(await prefs(a, MONEY_STOCK), { Money: 100000, xBigBariers: 2 }, 'A after its purchase');
    }
    const ownerBefore = (await readDb(tool)).owner;
    await second.bringToFront();
    await second.click('#play-here');
    await untilPlaying(second);
    await untilTabs(a, 'bombcube is playing in another tab');
    const ownerAfter = (await readDb(tool)).owner;
    expectEqual(ownerAfter.generation, ownerBefore.generation + 1, 'generation after the handover');
    expect(ownerAfter.tab === (await storeOf(second)).tab, 'the owner record names the tab that plays');
    const want = first === 'A' ? { Money: 100000, xBigBariers: 2 } : { Money: 150000, xBigBariers: 1 };
    expectEqual(await prefs(second, MONEY_STOCK), want, 'B on taking over');
    await buyBigBarrier(second);
    await untilSaved(second);
    const afterB = { Money: want.Money - 50000, xBigBariers: want.xBigBariers + 1 };
    expectEqual((await readDb(tool)).prefs.Money, afterB.Money, 'stored money after B\'s purchase');
    // A, waiting, wrote nothing: what B committed is what is stored.
    await sleep(700);
    expectEqual((await readDb(tool)).prefs.xBigBariers, afterB.xBigBariers, 'stored stock while A waits');
    // And back to A, which plays on what B left.
    await a.bringToFront();
    await a.click('#play-here');
    await untilPlaying(a);
    await untilTabs(second, 'bombcube is playing in another tab');
    expectEqual(await prefs(a, MONEY_STOCK), afterB, 'A on taking back');
    await buyBigBarrier(a);
    await untilSaved(a);
    const final = { Money: afterB.Money - 50000, xBigBariers: afterB.xBigBariers + 1 };
    await a.reload({ waitUntil: 'load' });
    await untilPlaying(a);
    expectEqual(await prefs(a, MONEY_STOCK), final, 'A after a reload');
    for (const p of [a, second]) expectEqual(await errorsOf(p), [], 'page errors');
  } finally {
    await b.close();
  }
}

// "Play here" while the playing tab cannot answer. `how`: "frozen" (CDP's
// frozen lifecycle state: this Chromium still hands a frozen page its
// BroadcastChannel messages, so it may answer late or not at all) or "hung"
// (its script busy for 8 s: no answer can come, and the new tab takes the
// lock and the owner record after 3 s). Either way nothing committed is lost
// and the old tab, back, writes nothing.
async function unansweringTab({ engine, address }, how) {
  const b = await engine.launch();
  try {
    await (await seed(b, address)).close();
    const a = await gamePage(b, address);
    await untilPlaying(a);
    await buyBigBarrier(a);
    await untilSaved(a);
    const second = await gamePage(b, address);
    await untilTabs(second, 'bombcube is open in another tab');
    // Hung: its script is busy for 8 s from the next task on (the driver
    // has its answer first, so it can go on with the other tab).
    const cdp = how === 'frozen' ? await a.createCDPSession() : null;
    if (how === 'frozen') await cdp.send('Page.setWebLifecycleState', { state: 'frozen' });
    else {
      // A message, not a timer: a background tab's timers may be held back.
      await a.evaluate(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => { const until = Date.now() + 8000; while (Date.now() < until); };
        channel.port2.postMessage(0);
      });
    }
    const asked = Date.now();
    await second.bringToFront();
    await second.click('#play-here');
    await untilPlaying(second, 15000);
    const waited = Date.now() - asked;
    log(`  ${how}: the new tab played ${waited} ms after "Play here"`);
    if (how === 'hung') expect(waited >= 2900 && waited < 7000, `took over after ${waited} ms, not after the 3 s for an answer`);
    expectEqual(await prefs(second, MONEY_STOCK), { Money: 100000, xBigBariers: 2 }, 'B on taking over');
    await buyBigBarrier(second);
    await untilSaved(second);
    const tool = await toolPage(b, address);
    const stored = (await readDb(tool)).prefs;
    expectEqual({ Money: stored.Money, xBigBariers: stored.xBigBariers }, { Money: 50000, xBigBariers: 3 }, 'stored after B\'s purchase');
    if (how === 'frozen') await cdp.send('Page.setWebLifecycleState', { state: 'active' });
    else await a.evaluate(() => true);  // answered once the busy script ended
    await untilTabs(a, 'bombcube is playing in another tab');
    // Back, A runs a little: whatever it tries to write is refused.
    await sleep(1200);
    expectEqual((await readDb(tool)).prefs, stored, 'the store after the old tab came back');
    expectEqual(await storeOf(second).then((st) => st.state), 'playing', 'B after the old tab came back');
  } finally {
    await b.close();
  }
}

// "Play here" while the profile's lock is held by a page that never answers
// (a page of the origin that takes the lock and ignores the channel): after
// 3 s the new tab takes the lock, whose holder learns it lost it.
async function silentHolder({ engine, address }) {
  const b = await engine.launch();
  try {
    const tool = await seed(b, address);
    await tool.evaluate(() => {
      window.lockLost = null;
      navigator.locks.request('bombcube-profile', () => new Promise(() => {}))
        .catch((e) => { window.lockLost = e.name; });
    });
    const page = await gamePage(b, address);
    await untilTabs(page, 'bombcube is open in another tab');
    const asked = Date.now();
    await page.click('#play-here');
    await untilPlaying(page, 15000);
    const waited = Date.now() - asked;
    expect(waited >= 2900 && waited < 7000, `took over after ${waited} ms, not after the 3 s for an answer`);
    expectEqual(await prefs(page, MONEY_STOCK), { Money: 150000, xBigBariers: 1 }, 'the profile on taking over');
    expectEqual(await tool.evaluate(() => window.lockLost), 'AbortError', 'what the old holder heard');
    await buyBigBarrier(page);
    await untilSaved(page);
    expectEqual((await readDb(tool)).prefs.Money, 100000, 'stored after the purchase');
  } finally {
    await b.close();
  }
}

// The database deleted by another page of the origin, or closed under the
// page by the browser (cleared site data): the next purchase is kept, and
// so is the rest of the profile.
async function lostDatabase({ engine, address }, how) {
  const b = await engine.launch();
  try {
    const tool = await seed(b, address);
    const page = await gamePage(b, address);
    await untilPlaying(page);
    await toShop(page);
    if (how === 'deleted') {
      await tool.evaluate(() => new Promise((resolve, reject) => {
        const r = indexedDB.deleteDatabase('bombcube');
        r.onsuccess = resolve;
        r.onerror = () => reject(r.error);
        r.onblocked = () => reject(new Error('the game\'s connection blocked the deletion'));
      }));
    } else {
      const cdp = await page.createCDPSession();
      await cdp.send('Storage.clearDataForOrigin', { origin: new URL(address).origin, storageTypes: 'indexeddb' });
    }
    // The game writes its whole profile back into a new database at once.
    await tool.waitForFunction(() => new Promise((resolve) => {
      const r = indexedDB.open('bombcube');
      r.onupgradeneeded = () => r.transaction.abort();
      r.onerror = () => resolve(false);
      r.onsuccess = () => {
        const tx = r.result.transaction('prefs', 'readonly'), q = tx.objectStore('prefs').count();
        tx.oncomplete = () => { r.result.close(); resolve(q.result === 17); };
      };
    }), { timeout: 10000, polling: 100 });
    const g = gameOn(page);
    await g.tap('goodBigBarier');
    await g.tap('BuyButtonShop');
    await untilSaved(page);
    await page.reload({ waitUntil: 'load' });
    await untilPlaying(page);
    const got = await prefs(page, ['Money', 'xBigBariers', 'Level', 'HighScore', 'YellowBlock']);
    expectEqual(got, { Money: 100000, xBigBariers: 2, Level: 2, HighScore: 40, YellowBlock: 2 }, 'the profile after the reload');
    expectEqual(await notice(page), null, 'a notice after the reload');
  } finally {
    await b.close();
  }
}

// Every write refused for want of space, then space again: the notice, then
// the save (and the notice that it is saved again).
//
// With the DevTools protocol the space really runs out: the origin's quota is
// set small (Storage.overrideQuotaForOrigin) before it stores anything (this
// Chromium reads the quota once, when the origin's storage first opens, and
// again only when a write does not fit what it has left: a quota lowered
// later changes nothing), then another page of the origin fills it, so the
// game's own commits fail with QuotaExceededError; deleting the filler gives
// the space back. Elsewhere the page's own puts refuse, as a full disk's
// would: each throws QuotaExceededError, which aborts its transaction.
const fill = (tool) => tool.evaluate(async () => {
  const put = (size, key) => new Promise((resolve) => {
    const r = indexedDB.open('filler', 1);
    r.onupgradeneeded = () => r.result.createObjectStore('s');
    r.onsuccess = () => {
      const tx = r.result.transaction('s', 'readwrite'), v = new Uint8Array(size);
      // Random bytes, so nothing shrinks them on the way to the disk.
      for (let i = 0; i < size; i += 65536) crypto.getRandomValues(v.subarray(i, Math.min(size, i + 65536)));
      tx.objectStore('s').put(v, key);
      tx.oncomplete = () => { r.result.close(); resolve(''); };
      tx.onabort = () => { r.result.close(); resolve(tx.error ? tx.error.name : 'aborted'); };
    };
    r.onerror = () => resolve(r.error ? r.error.name : 'not opened');
  });
  let n = 0, refused = '';
  for (const size of [262144, 16384, 1024, 64, 1]) {
    while (n < 2000 && !(refused = await put(size, n++)));
    if (refused !== 'QuotaExceededError') throw new Error(`filling: ${refused || 'never refused'}`);
  }
  return n;
});
async function quota({ engine, address }) {
  const real = engine.has.has('cdp');
  const b = await engine.launch();
  try {
    const tool = await toolPage(b, address);
    if (real) {
      const cdp = await tool.createCDPSession();
      await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(address).origin, quotaSize: 20 * 1024 * 1024 });
    }
    await writeDb(tool, Object.entries(PLAYED));
    const page = await gamePage(b, address, real ? {} : {
      patch: () => {
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function (...args) {
          if (window.storageFull && this.name === 'prefs') throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
          return put.apply(this, args);
        };
      },
    });
    await untilPlaying(page);
    await toShop(page);
    if (real) {
      // The offline copy written first, so that it takes none of the space.
      await page.evaluate(() => navigator.serviceWorker && Promise.race([navigator.serviceWorker.ready, new Promise((r) => setTimeout(r, 10000))]));
      const puts = await fill(tool);
      log(`  quota: the filler took ${puts} writes to run out of space`);
    } else {
      await page.evaluate(() => { window.storageFull = true; });
    }
    const g = gameOn(page);
    await g.tap('goodBigBarier');
    await g.tap('BuyButtonShop');
    await page.waitForFunction(() => window.bombcube.store().failures >= 2, { timeout: 10000 });
    const shown = await notice(page);
    expect(shown && /could not be saved/.test(shown.text), `the notice said ${JSON.stringify(shown)}`);
    if (real && page.warnings) expect(page.warnings.some((w) => /QuotaExceededError/.test(w)), `what the console said: ${JSON.stringify(page.warnings)}`);
    expectEqual((await readDb(tool)).prefs.Money, 150000, 'stored money while writes fail');
    await page.bringToFront();
    if (real) {
      await tool.evaluate(() => new Promise((resolve, reject) => {
        const r = indexedDB.deleteDatabase('filler');
        r.onsuccess = resolve;
        r.onerror = () => reject(r.error);
      }));
    } else {
      await page.evaluate(() => { window.storageFull = false; });
    }
    await page.waitForFunction(() => document.getElementById('notice').textContent.includes('saved again'), { timeout: 10000 });
    await untilSaved(page);
    expectEqual((await readDb(tool)).prefs.Money, 100000, 'stored money once there is space');
    await page.reload({ waitUntil: 'load' });
    await untilPlaying(page);
    expectEqual(await prefs(page, MONEY_STOCK), { Money: 100000, xBigBariers: 2 }, 'the purchase after the reload');
  } finally {
    await b.close();
  }
}

// A private window keeps the profile for as long as it is open.
async function privateWindow({ engine, address }) {
  const b = await engine.launch();
  try {
    const context = await b.browser.createBrowserContext();
    await (await seed(b, address, PLAYED, context)).close();
    const page = await gamePage(b, address, { context });
    await untilPlaying(page);
    await buyBigBarrier(page);
    await untilSaved(page);
    await page.reload({ waitUntil: 'load' });
    await untilPlaying(page);
    expectEqual(await prefs(page, MONEY_STOCK), { Money: 100000, xBigBariers: 2 }, 'the purchase after the reload');
    expectEqual(await notice(page), null, 'a notice in the private window');
    await context.close();
  } finally {
    await b.close();
  }
}

// No IndexedDB at all: the game plays, and says so once.
async function noIndexedDb({ engine, address }) {
  const b = await engine.launch({ without: 'indexedDB' });
  try {
    const page = await gamePage(b, address);
    expectEqual(await page.evaluate(() => typeof indexedDB === 'undefined' || !indexedDB), true, 'no IndexedDB on the page');
    await page.waitForFunction(() => window.bombcube && window.bombcube.frame() > 2, { timeout: 20000 });
    const shown = await notice(page);
    const g = gameOn(page);
    await g.tap('StartTapCube');
    await g.untilScene('MainMenu');
    expect(shown && shown.text === 'Progress is not kept in this browser window.' && shown.lines === 1,
      `the notice: ${JSON.stringify(shown)}`);
    if (page.warnings) expectEqual(page.warnings.filter((w) => /not kept/.test(w)).length, 1, 'times it was said');
    expectEqual(await storeOf(page), { ...(await storeOf(page)), state: 'memory', commits: 0 }, 'the store');
  } finally {
    await b.close();
  }
}

// No Web Locks: the owner record alone decides. The page says once that two
// tabs cannot both keep progress; the tab opened last plays, and the other's
// write is refused and it says it is playing elsewhere.
async function noWebLocks({ engine, address }) {
  const b = await engine.launch({ without: 'locks' });
  try {
    await (await seed(b, address)).close();
    const a = await gamePage(b, address);
    expectEqual(await a.evaluate(() => !navigator.locks), true, 'no Web Locks on the page');
    await untilPlaying(a);
    const shown = await notice(a);
    expect(shown && /cannot both keep progress/.test(shown.text), `the notice: ${JSON.stringify(shown)}`);
    const second = await gamePage(b, address);
    await untilPlaying(second);
    // A plays on towards a purchase; its first commit is refused and it stops
    // there, wherever that is (so the walk may never end: it is left behind).
    buyBigBarrier(a).catch(() => {});
    await untilTabs(a, 'bombcube is playing in another tab', 20000);
    const tool = await toolPage(b, address);
    const stored = (await readDb(tool)).prefs;
    expectEqual({ Money: stored.Money, xBigBariers: stored.xBigBariers }, { Money: 150000, xBigBariers: 1 }, 'stored after the refused write');
    if (a.warnings) expectEqual(a.warnings.filter((w) => /cannot both keep progress/.test(w)).length, 1, 'times A said it');
  } finally {
    await b.close();
  }
}

// The browser killed by its process id at moments spread from the purchase's
// frame to after the hook said its commit was done: money and stock are both
// old or both new, every time, and a kill after "done" finds both new.
//
// A first purchase is committed at once; the same booster bought again just
// after it waits for the half second between commits to pass, so kills
// early on that second purchase can find it not yet written. Where that is
// sure, it is asserted: the page stops at a `debugger` statement in the
// animation frame after the purchase's (DevTools protocol), and if no write
// transaction had been begun by then, none can begin before the kill, which
// must find both keys old. Otherwise an outcome is only recorded: whether a
// commit begun lands before the kill is a matter of timing.
const countWrites = () => {
  window.testWrites = 0;
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (scope, mode, ...rest) {
    if (mode === 'readwrite' && [].concat(scope).includes('prefs')) window.testWrites += 1;
    return transaction.call(this, scope, mode, ...rest);
  };
};
async function killed({ engine, address }) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bombcube-kill-'));
  try {
    let b = await engine.launchOn(profile);
    try {
      await (await seed(b, address, { ...PLAYED, Money: 2000000 })).close();
    } finally {
      await b.close();
    }
    // "stopped": killed while the page is stopped in the frame after the
    // purchase's; a number: that many ms after it goes on; "done": once the
    // hook said every change was committed.
    const moments = ['stopped', 0, 10, 30, 60, 120, 250, 400, 'stopped', 700, 'done', 'done'];
    // What the store holds as a round begins.
    let start = { Money: 2000000, xBigBariers: 1 };
    const buy = (s) => ({ Money: s.Money - 50000, xBigBariers: s.xBigBariers + 1 });
    const seen = [];
    const counts = { old: 0, new: 0 };
    let sureOld = 0;
    for (const moment of moments) {
      b = await engine.launchOn(profile);
      try {
        const page = await gamePage(b, address, { before: countWrites });
        await untilPlaying(page);
        const g = await toShop(page);
        await g.tap('goodBigBarier');
        expectEqual(await prefs(page, MONEY_STOCK), start, `the profile the browser found (after ${seen.join(', ')})`);
        // The first purchase, committed at once: "old" for the kill.
        const old = buy(start);
        await g.tap('BuyButtonShop');
        await untilSaved(page);
        expectEqual(await prefs(page, MONEY_STOCK), old, 'after the first purchase');
        // The second: stopped in the animation frame after its own.
        const bought = buy(old);
        const cdp = await page.createCDPSession();
        await cdp.send('Debugger.enable');
        const paused = new Promise((resolve) => cdp.once('Debugger.paused', resolve));
        await page.evaluate((money) => {
          const before = window.testWrites;
          const poll = () => {
            if (window.bombcube.pref('Money') !== money) return requestAnimationFrame(poll);
            const begun = window.testWrites > before;  // eslint-disable-line no-unused-vars
            debugger;  // eslint-disable-line no-debugger
          };
          requestAnimationFrame(poll);
        }, bought.Money);
        const p = await g.where('BuyButtonShop');
        // A tap that buys as the finger lifts (or, were it so, as it lands:
        // then the page stops while it is down, and stays so).
        await page.touchscreen.touchStart(p.x, p.y);
        let stop = await Promise.race([paused, g.frames(2).then(() => null, () => null)]);
        if (!stop) {
          await page.touchscreen.touchEnd();
          stop = await Promise.race([paused, sleep(20000).then(() => null)]);
        }
        expect(stop, 'the page did not reach the frame after the purchase');
        const begun = (await cdp.send('Debugger.evaluateOnCallFrame', {
          callFrameId: stop.callFrames[0].callFrameId, expression: 'begun', returnByValue: true,
        })).result.value;
        if (moment !== 'stopped') {
          await cdp.send('Debugger.resume');
          if (moment === 'done') await untilSaved(page);
          else if (moment) await sleep(moment);
        }
        await killBrowser(b.browser);
        await b.close();
        b = await engine.launchOn(profile);
        const tool = await toolPage(b, address);
        const stored = (await readDb(tool)).prefs;
        const got = { Money: stored.Money, xBigBariers: stored.xBigBariers };
        const which = canonical(got) === canonical(old) ? 'old' : canonical(got) === canonical(bought) ? 'new' : 'torn';
        seen.push(`${moment}${begun ? '' : ' (no write begun)'}: ${which}`);
        expect(which !== 'torn', `killed ${moment} after the purchase: ${canonical(got)}, neither ${canonical(old)} nor ${canonical(bought)}`);
        if (moment === 'done') expectEqual(which, 'new', 'killed after the commit was reported done');
        if (moment === 'stopped' && !begun) {
          expectEqual(which, 'old', 'killed before any write of the purchase was begun');
          ++sureOld;
        }
        ++counts[which];
        start = got;
      } finally {
        await killBrowser(b.browser);
        await b.close();
      }
    }
    log(`  kills: ${seen.join('; ')}`);
    log(`  kills: ${counts.old} found both old (${sureOld} of them before any write was begun), ${counts.new} both new, none torn`);
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// A profile with bad records: the others load, the notice names them, and
// each stays in the database until its key is written.
async function badRecord({ engine, address }) {
  const b = await engine.launch();
  try {
    const tool = await seed(b, address, { ...PLAYED, xBigBariers: 'many', HighScore: 2 ** 40, Unknown: 7 });
    const page = await gamePage(b, address);
    await untilPlaying(page);
    const shown = await notice(page);
    expect(shown && /"xBigBariers" is not an integer/.test(shown.text) && /"HighScore" is outside 32 bits/.test(shown.text),
      `the notice: ${JSON.stringify(shown)}`);
    if (page.warnings) expect(page.warnings.some((w) => /xBigBariers/.test(w)), 'the console does not name the record');
    expectEqual(await prefs(page, ['Money', 'Level', 'xBigBariers', 'HighScore', 'Unknown']),
      { Money: 150000, Level: 2, xBigBariers: 0, HighScore: 0, Unknown: 7 }, 'the profile as loaded');
    // A purchase of another good leaves the bad record as it is.
    const g = await toShop(page);
    await g.tap('goodChanger');
    await g.tap('BuyButtonShop');
    await untilSaved(page);
    let stored = (await readDb(tool)).prefs;
    expectEqual([stored.xBigBariers, stored.HighScore, stored.Unknown, stored.xChangers], ['many', 2 ** 40, 7, 2], 'stored after buying a changer');
    // Its own key written: the bad record is replaced.
    await g.tap('goodBigBarier');
    await g.tap('BuyButtonShop');
    await untilSaved(page);
    stored = (await readDb(tool)).prefs;
    expectEqual([stored.xBigBariers, stored.HighScore, stored.Money], [1, 2 ** 40, 50000], 'stored after buying a big barrier');
  } finally {
    await b.close();
  }
}

// A first visit says nothing and asks nothing; a purchase asks the browser to
// keep the profile, once.
async function noFalseAlarm({ engine, address }) {
  const b = await engine.launch();
  try {
    const page = await gamePage(b, address);
    await page.waitForFunction(() => window.bombcube && window.bombcube.frame() > 30, { timeout: 20000 });
    await sleep(500);
    expectEqual(await notice(page), null, 'a notice on a first visit');
    expectEqual(page.warnings.filter((w) => /^bombcube:/.test(w)), [], 'warnings on a first visit');
    expectEqual(await page.evaluate(() => window.persistAsked), 0, 'asks to keep the storage at load');
    await (await seed(b, address)).close();
    await page.reload({ waitUntil: 'load' });
    await untilPlaying(page);
    await buyBigBarrier(page);
    await (await toShop(page)).tap('BuyButtonShop');
    await untilSaved(page);
    expectEqual(await page.evaluate(() => window.persistAsked), 1, 'asks after two purchases');
    expectEqual(await notice(page), null, 'a notice after the purchases');
  } finally {
    await b.close();
  }
}

// The notice's box meets no shown button at each screen size, in the main
// menu, the shop and a level; it goes after 5 s or at a tap on it, and that
// tap reaches nothing else (in the tutorial a tap anywhere turns its page).
async function noticePlace({ engine, address }, size) {
  const b = await engine.launch();
  try {
    // A phone held sideways, or a window of a phone's upright shape and a
    // laptop's at one pixel each (a phone held upright shows the card asking
    // for a turn over all of the game, and so no button at all).
    const upright = size[0] < size[1];
    const viewport = upright || size[0] === 1280
      ? { width: size[0], height: size[1], deviceScaleFactor: 1, isMobile: false, hasTouch: !upright }
      : { ...phone.viewport, width: size[0], height: size[1], isLandscape: true };
    await (await seed(b, address, { ...PLAYED, Level: 0 })).close();
    const page = await gamePage(b, address, { viewport });
    await untilPlaying(page);
    const g = gameOn(page, { mouse: upright });
    const say = (text) => page.evaluate((t) => window.bombcube.notice(t), text);
    const check = async (where) => {
      await say('The profile could not be saved: the game keeps trying.');
      await g.frames(3);
      const box = await notice(page);
      expect(box, `no notice in ${where}`);
      const buttons = await page.evaluate(() => window.bombcube.buttons());
      expect(buttons.length > 0, `no buttons reported in ${where}`);
      const hit = buttons.filter((r) => overlaps(box, r));
      expect(!hit.length, `${size.join('x')} ${where}: the notice ${JSON.stringify(box)} meets ${JSON.stringify(hit)}`);
      return box;
    };
    await g.tap('StartTapCube');
    await g.untilScene('MainMenu');
    await g.frames(5);
    const first = await check('the main menu');
    // Gone after 5 s.
    await sleep(5300);
    expectEqual(await notice(page), null, 'the notice 5.3 s after it showed');
    expect(first, 'the notice');
    await g.tap('ShopButtonMainMenu');
    await g.untilScene('Shop');
    await g.frames(3);
    await check('the shop');
    await g.tap('BackButtonShop');
    await g.untilScene('MainMenu');
    await g.frames(5);
    await g.tap('PlayButtonMainMenu');
    await g.untilScene('1lvl');
    await g.frames(5);
    expect(await g.where('partsOfTeach[0]'), 'the tutorial\'s first page');
    const box = await check('the tutorial');
    // A tap on it: it goes, and the tutorial's page stays.
    await g.tapAt({ x: box.x + box.w / 2, y: box.y + box.h / 2 });
    await g.frames(2);
    expectEqual(await notice(page), null, 'the notice after a tap on it');
    expect(await g.where('partsOfTeach[0]'), 'the tap on the notice turned the tutorial\'s page');
  } finally {
    await b.close();
  }
}

// The database emscripten's file system kept the old profile file in goes,
// silently, and the game starts as on a first visit.
async function oldDatabase({ engine, address }) {
  const b = await engine.launch();
  try {
    const tool = await toolPage(b, address);
    await tool.evaluate(() => new Promise((resolve, reject) => {
      const r = indexedDB.open('/profile', 21);
      r.onupgradeneeded = () => r.result.createObjectStore('FILE_DATA').put({ contents: new Uint8Array(16) }, '/profile/profile.db');
      r.onsuccess = () => { r.result.close(); resolve(); };
      r.onerror = () => reject(r.error);
    }));
    const names = () => tool.evaluate(() => indexedDB.databases().then((list) => list.map((d) => d.name).sort()));
    expectEqual(await names(), ['/profile'], 'databases before the visit');
    const page = await gamePage(b, address);
    await untilPlaying(page);
    await tool.waitForFunction(() => indexedDB.databases().then((list) => !list.some((d) => d.name === '/profile')), { timeout: 10000, polling: 100 });
    expectEqual(await names(), ['bombcube'], 'databases after the visit');
    expectEqual(await notice(page), null, 'a notice');
    expectEqual(await prefs(page, ['Level', 'Money']), { Level: 0, Money: 0 }, 'the profile');
  } finally {
    await b.close();
  }
}

// A reload finds the profile its own earlier page held, not "another tab".
async function reloads({ engine, address }) {
  const b = await engine.launch();
  try {
    await (await seed(b, address)).close();
    const page = await gamePage(b, address);
    for (let k = 0; k < 4; ++k) {
      await untilPlaying(page);
      expectEqual(await tabsText(page), '', `the other-tab page after reload ${k}`);
      await page.reload({ waitUntil: 'load' });
    }
    await untilPlaying(page);
    expectEqual(await prefs(page, MONEY_STOCK), { Money: 150000, xBigBariers: 1 }, 'the profile after the reloads');
  } finally {
    await b.close();
  }
}

// ------------------------------------------------------------ the run
const TESTS = [
  ['two tabs: A buys, B takes over by "Play here" (A answers), buys, A takes back', (e) => twoTabs(e, 'A')],
  ['two tabs: B takes over at once, buys, A takes back and buys', (e) => twoTabs(e, 'B')],
  ['"Play here" with the playing tab frozen (CDP): nothing lost; thawed, it writes nothing', (e) => unansweringTab(e, 'frozen'), 'cdp'],
  ['"Play here" with the playing tab hung: taken after 3 s; back, it writes nothing', (e) => unansweringTab(e, 'hung'), 'processes'],
  ['"Play here" with the lock held by a page that never answers: taken after 3 s', silentHolder],
  ['the database deleted by another page during play: the purchase is kept', (e) => lostDatabase(e, 'deleted')],
  ['the database closed under the page (cleared site data): the purchase is kept', (e) => lostDatabase(e, 'cleared'), 'cdp'],
  ['writes refused for want of space: the notice, then the save', quota],
  ['a private window keeps a purchase through a reload', privateWindow, 'contexts'],
  ['no IndexedDB: the game plays and says so once', noIndexedDb],
  ['no Web Locks: the owner record decides and the page says so once', noWebLocks],
  ['the browser killed after a purchase: money and stock both old or both new', killed, ['cdp', 'profileDir'], 600000],
  ['the old file system\'s database is deleted, silently', oldDatabase],
  ['reloads: each finds the profile its own, not another tab\'s', reloads],
  ['a bad record: the others load, the notice names it, it stays until its key is written', badRecord],
  ['a first visit shows no notice and asks nothing; a purchase asks to keep the storage', noFalseAlarm, 'console'],
  ['the notice meets no button at 844 x 390, goes after 5 s or a tap that reaches nothing', (e) => noticePlace(e, [844, 390]), 'viewport'],
  ['the notice meets no button at 390 x 844', (e) => noticePlace(e, [390, 844]), 'viewport'],
  ['the notice meets no button at 1280 x 720', (e) => noticePlace(e, [1280, 720]), 'viewport'],
];
// A test marked with what it needs runs on the engines whose driver has it
// (the engine's `has`). "hung" needs tabs in processes of their own, so one
// busy tab stalls no other (Firefox is given more content processes for it).
// "killed" needs a browser started again on a killed one's
// profile: puppeteer's Firefox launcher cannot yet, and WebKitGTK's
// MiniBrowser keeps its automation sessions' data in memory only.
// Each test's bound, unless it says (the killed browser's twelve rounds): a
// few times what a test takes on two starved cores, so only a hang meets it.
const LIMIT_MS = 180000;

// Firefox ESR comes with tools/install-deps.sh --web on a machine set up for
// it; where it is missing its run is shown as skipped, not passed.
// So do WebKitGTK's MiniBrowser and WebKitWebDriver.
const asked = (process.env.BOMBCUBE_PROFILE_ENGINES || '').split(',');
if (asked.includes('firefox') && !fs.existsSync(process.env.BOMBCUBE_FIREFOX || '/usr/bin/firefox-esr')) {
  console.log('profile test: no firefox-esr on this machine');
  process.exit(77);
}
if (asked.includes('webkit') && !webkitPresent()) {
  console.log('profile test: no WebKitWebDriver or MiniBrowser on this machine');
  process.exit(77);
}
const only = process.env.BOMBCUBE_PROFILE_TESTS ? new RegExp(process.env.BOMBCUBE_PROFILE_TESTS) : null;
const { server, address } = await startServer(site);
let failed = 0;
try {
  const engines = { chromium, firefox, webkit };
  const wanted = (process.env.BOMBCUBE_PROFILE_ENGINES || 'chromium').split(',');
  for (const engine of wanted.map((n) => engines[n]).filter(Boolean)) {
    for (const [name, fn, needs = [], limit = LIMIT_MS] of TESTS) {
      if (only && !only.test(name)) continue;
      if (![].concat(needs).every((n) => engine.has.has(n))) continue;
      const label = `${engine.name}: ${name}`;
      const t0 = Date.now();
      let timer;
      try {
        await Promise.race([
          fn({ engine, address }),
          new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`over ${limit / 1000} s`)), limit); }),
        ]);
        results.push(`ok   ${label}`);
        log(`ok: ${label} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
      } catch (e) {
        ++failed;
        results.push(`FAIL ${label}: ${e.message}`);
        log(`FAIL: ${label}: ${e.message}`);
      } finally {
        clearTimeout(timer);
        // A test that ran over its time leaves its browser: stop it here.
        for (const b of [...running]) await b.close();
      }
    }
  }
} finally {
  for (const b of [...running]) await b.close();
  stop(server.pid);
}
if (offLoopback.length) results.push(`FAIL requests off the loopback: ${offLoopback.join(', ')}`);
console.log(results.join('\n'));
console.log(`profile test: ${results.length - failed} passed, ${failed} failed in ${((Date.now() - began) / 1000).toFixed(1)} s`);
process.exit(failed || offLoopback.length ? 1 : 0);
