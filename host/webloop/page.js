// The page's side of the web loop: the profile in IndexedDB, one writer across
// tabs, the page's lifecycle, the test hook and the opener. The page's own
// script (page_open.js) gives Module.bombcubeNotice, which shows a line to the
// player once, and Module.bombcubeTabs, which shows the page of a tab that does
// not play.
//
// The database "bombcube", version 1, holds two object stores:
//   "prefs": one record a key of the profile, the key the record's key and
//            the value a number (a 32-bit integer);
//   "meta":  the record "owner", { tab, generation }: the tab that may write
//            and how many times the profile has changed hands.
// Every write transaction reads "owner" first and aborts unless it is its own,
// so a tab that lost the profile (frozen, stale, pushed aside) writes nothing.
// The tab that plays also holds the Web Lock "bombcube-profile" as long as it
// may write; another tab asks it to let go on the BroadcastChannel "bombcube".
mergeInto(LibraryManager.library, {
  $bombcubeStore: {
    NAME: 'bombcube',
    VERSION: 1,
    LOCK: 'bombcube-profile',
    CHANNEL: 'bombcube',
    // The database emscripten's file system kept the profile file in, before.
    OLD: '/profile',
    // How long a tab that asked for the profile waits for an answer.
    ANSWER_MS: 3000,
    // How long a tab that lets go waits for its last commit.
    LET_GO_MS: 2000,
    // How long a page that opens waits for the lock before it shows that
    // another tab has the profile.
    RELOAD_MS: 500,

    tab: '',
    generation: 0,
    db: null,
    opening: null,
    loop: 0,
    started: false,
    holding: false,   // this tab may write
    release: null,    // lets go of the Web Lock
    inFlight: null,   // the transaction under way (a promise of its end)
    commits: 0,       // transactions written since the page loaded
    failures: 0,
    state: 'opening', // opening, playing, waiting, elsewhere, memory
    channel: null,

    notice: function (text) {
      (Module.bombcubeNotice || function (t) { err(t); })(text);
    },
    tabs: function (text) {
      bombcubeStore.state = text ? (bombcubeStore.started ? 'elsewhere' : 'waiting') : 'playing';
      if (Module.bombcubeTabs) Module.bombcubeTabs(text, bombcubeStore.playHere);
    },

    // A key as it may be shown: printable ASCII, at most 40 characters.
    shown: function (key) {
      var s = String(key).replace(/[^\x20-\x7e]/g, '?');
      return '"' + (s.length > 40 ? s.slice(0, 40) + '...' : s) + '"';
    },
    text: function (records) {
      var lines = '';
      records.forEach(function (r) { lines += encodeURIComponent(r[0]) + ' ' + r[1] + '\n'; });
      return lines;
    },

    open: function () {
      var S = bombcubeStore;
      if (S.db) return Promise.resolve(S.db);
      if (S.opening) return S.opening;
      S.opening = new Promise(function (resolve, reject) {
        var request;
        try {
          request = indexedDB.open(S.NAME, S.VERSION);
        } catch (e) {
          reject(e);
          return;
        }
        request.onupgradeneeded = function () {
          var db = request.result;
          if (!db.objectStoreNames.contains('prefs')) db.createObjectStore('prefs');
          if (!db.objectStoreNames.contains('meta')) db.createObjectStore('meta');
        };
        request.onsuccess = function () {
          var db = request.result;
          // Cleared site data, another page deleting or upgrading it: this
          // connection is done; the next commit opens a new one and writes
          // the whole profile.
          var lost = function () {
            if (S.db !== db) return;
            S.db = null;
            try { db.close(); } catch (e) { /* closed already */ }
            if (S.loop && S.holding) Module._bombcube_store_lost(S.loop);
          };
          db.onclose = lost;
          db.onversionchange = lost;
          S.db = db;
          resolve(db);
        };
        request.onerror = function () { reject(request.error || new Error('IndexedDB refused to open')); };
        request.onblocked = function () { /* waits for the other connection to close */ };
      });
      var done = function () { S.opening = null; };
      S.opening.then(done, done);
      return S.opening;
    },
    forget: function () {
      var S = bombcubeStore;
      if (S.db) {
        try { S.db.close(); } catch (e) { /* closed already */ }
      }
      S.db = null;
    },
    transaction: function (db) {
      // Strict: the browser reports a commit once it is on the disk.
      try {
        return db.transaction(['prefs', 'meta'], 'readwrite', { durability: 'strict' });
      } catch (e) {
        if (e && e.name === 'InvalidStateError') throw e;
        return db.transaction(['prefs', 'meta'], 'readwrite');
      }
    },

    // Makes the profile this tab's (a new generation in the owner record) and
    // reads it; resolves to { records, ignored }.
    claim: function () {
      var S = bombcubeStore;
      return S.open().then(function (db) {
        return new Promise(function (resolve, reject) {
          var tx = S.transaction(db), records = [], ignored = [], ignoredCount = 0;
          var meta = tx.objectStore('meta'), prefs = tx.objectStore('prefs');
          meta.get('owner').onsuccess = function (e) {
            var o = e.target.result;
            var before = o && typeof o.generation === 'number' && isFinite(o.generation) ? o.generation : 0;
            S.generation = before + 1;
            meta.put({ tab: S.tab, generation: S.generation }, 'owner');
          };
          prefs.openCursor().onsuccess = function (e) {
            var cursor = e.target.result;
            if (!cursor) return;
            var key = cursor.key, value = cursor.value, why = null;
            if (typeof key !== 'string') why = 'a key that is not text';
            else if (typeof value !== 'number' || !Number.isInteger(value)) why = 'the value of ' + S.shown(key) + ' is not an integer';
            else if (value < -2147483648 || value > 2147483647) why = 'the value of ' + S.shown(key) + ' is outside 32 bits';
            if (!why) {
              try {
                encodeURIComponent(key);
              } catch (x) {
                why = 'the key ' + S.shown(key) + ' is not well-formed text';
              }
            }
            if (why) {
              ++ignoredCount;
              if (ignored.length < 4) ignored.push(why);
            } else {
              records.push([key, value]);
            }
            cursor.continue();
          };
          tx.oncomplete = function () {
            var said = ignored.join(', ');
            if (ignoredCount > ignored.length) said += ' and ' + (ignoredCount - ignored.length) + ' more';
            resolve({ records: records, ignored: said });
          };
          tx.onabort = function () { reject(tx.error || new Error('the profile could not be read')); };
        });
      });
    },

    // One transaction with the records (web_prefs.h's text); calls back
    // _bombcube_committed with 0 (written), 1 (failed) or 2 (not this tab's).
    commit: function (loop, text) {
      var S = bombcubeStore;
      var records = [];
      text.split('\n').forEach(function (line) {
        var space = line.indexOf(' ');
        if (space > 0 || (space === 0 && line.length > 1)) records.push([decodeURIComponent(line.slice(0, space)), Number(line.slice(space + 1))]);
      });
      var finish;
      var end = new Promise(function (resolve) { finish = resolve; });
      S.inFlight = end;
      var report = function (status, why) {
        if (status === 0) ++S.commits;
        else if (status === 1) {
          ++S.failures;
          err('bombcube: the profile could not be saved: ' + why);
          // A failed transaction may mean a broken connection: a new one next time.
          S.forget();
        }
        if (S.inFlight === end) S.inFlight = null;
        Module._bombcube_committed(loop, status);
        if (status === 2) S.lost();
        finish(status);
      };
      if (!S.holding) {
        report(2);
        return;
      }
      S.open().then(function (db) {
        var tx = S.transaction(db), mine = true;
        var meta = tx.objectStore('meta'), prefs = tx.objectStore('prefs');
        meta.get('owner').onsuccess = function (e) {
          var o = e.target.result;
          if (!o) {
            // The database was emptied under the page (cleared, deleted):
            // the tab that holds the profile writes its owner back.
            meta.put({ tab: S.tab, generation: S.generation }, 'owner');
          } else if (o.tab !== S.tab || o.generation !== S.generation) {
            mine = false;
            tx.abort();
            return;
          }
          records.forEach(function (r) { prefs.put(r[1], r[0]); });
        };
        tx.oncomplete = function () { report(0); };
        tx.onabort = function () {
          if (!mine) report(2);
          else report(1, tx.error ? tx.error.name + ': ' + tx.error.message : 'the transaction was aborted');
        };
      }).catch(function (e) { report(1, String(e && e.message || e)); });
    },

    // Resolves when no transaction is under way and none is owed, or after `ms`.
    settled: function (ms) {
      var S = bombcubeStore, until = Date.now() + ms;
      return new Promise(function (resolve) {
        var poll = function () {
          var busy = S.inFlight || (S.loop && Module._bombcube_store_busy(S.loop));
          if (!busy || Date.now() >= until) return resolve();
          if (S.inFlight) S.inFlight.then(poll);
          else setTimeout(poll, 20);
        };
        poll();
      });
    },

    // The Web Lock and the owner record are this tab's: read the profile and play.
    play: function () {
      var S = bombcubeStore;
      S.holding = true;
      return S.claim().then(function (read) {
        if (!S.holding) return;
        if (read.ignored) S.notice('The saved profile holds entries the game cannot use (' + read.ignored + '); they are left as they are.');
        S.tabs(null);
        var text = S.text(read.records);
        if (!S.started) {
          S.started = true;
          S.start(text, 1);
        } else {
          Module.ccall('bombcube_take_back', null, ['number', 'string'], [S.loop, text]);
        }
      }, function (e) {
        S.holding = false;
        S.unkept(e);
      });
    },
    start: function (text, kept) {
      Module.ccall('bombcube_start', null, ['string', 'number'], [text, kept]);
    },
    // No store could be had: the game plays from memory.
    unkept: function (e) {
      var S = bombcubeStore;
      if (e) err('bombcube: IndexedDB: ' + (e.message || e));
      S.notice('Progress is not kept in this browser window.');
      S.state = 'memory';
      if (S.release) S.release();
      S.release = null;
      if (!S.started) {
        S.started = true;
        S.start('', 0);
      }
    },

    // Holds the Web Lock; `how` is the request's options. Resolves once it is held.
    hold: function (how) {
      var S = bombcubeStore;
      return new Promise(function (granted, refused) {
        navigator.locks.request(S.LOCK, how, function (lock) {
          if (!lock) {
            granted(false);
            return undefined;
          }
          granted(true);
          return new Promise(function (letGo) { S.release = letGo; });
        }).catch(function (e) {
          // Taken by another tab (steal), or the request was withdrawn.
          if (S.release && S.holding && e && e.name === 'AbortError') {
            S.release = null;
            S.lost();
          }
          refused(e);
        });
      });
    },
    // The profile is another tab's now: stop and say so.
    lost: function () {
      var S = bombcubeStore;
      if (!S.holding && S.state !== 'playing') return;
      S.holding = false;
      if (S.release) S.release();
      S.release = null;
      if (S.loop) Module._bombcube_let_go(S.loop, 0);
      S.tabs('bombcube is playing in another tab');
    },
    // Another tab asked for the profile: commit what is owed, then let go.
    letGo: function () {
      var S = bombcubeStore;
      if (!S.holding) return;
      if (S.loop) Module._bombcube_let_go(S.loop, 1);
      S.settled(S.LET_GO_MS).then(function () {
        S.holding = false;
        if (S.release) S.release();
        S.release = null;
        S.tabs('bombcube is playing in another tab');
      });
    },
    // "Play here": ask the tab that plays to let go, and take the profile
    // anyway when no answer comes in time.
    playHere: function () {
      var S = bombcubeStore;
      if (S.holding || S.asking) return;
      S.asking = true;
      var done = function () { S.asking = false; };
      if (!navigator.locks) {
        S.play().then(done, done);
        return;
      }
      if (S.channel) S.channel.postMessage({ type: 'let-go', from: S.tab });
      var withdraw = typeof AbortController === 'function' ? new AbortController() : null;
      var late = setTimeout(function () {
        if (withdraw) withdraw.abort();
        S.hold({ steal: true }).then(function () { return S.play(); }).then(done, done);
      }, S.ANSWER_MS);
      S.hold(withdraw ? { signal: withdraw.signal } : {}).then(function () {
        clearTimeout(late);
        return S.play();
      }).then(done, function () { /* withdrawn: the steal goes on */ });
    },

    mount: function () {
      var S = bombcubeStore;
      S.tab = (self.crypto && crypto.randomUUID) ? crypto.randomUUID()
        : Date.now().toString(36) + '-' + Math.random().toString(36).slice(2);
      var idb;
      try {
        idb = typeof indexedDB !== 'undefined' && indexedDB;
      } catch (e) {
        idb = null;
      }
      if (!idb) {
        S.unkept(null);
        return;
      }
      // The profile file of the build before this one: it is not carried over.
      try {
        if (indexedDB.databases) {
          indexedDB.databases().then(function (list) {
            if (list.some(function (d) { return d.name === S.OLD; })) indexedDB.deleteDatabase(S.OLD);
          }, function () {});
        } else {
          indexedDB.deleteDatabase(S.OLD);
        }
      } catch (e) { /* nothing to delete */ }
      if (typeof BroadcastChannel === 'function') {
        S.channel = new BroadcastChannel(S.CHANNEL);
        S.channel.onmessage = function (e) {
          if (e.data && e.data.type === 'let-go' && e.data.from !== S.tab) S.letGo();
        };
      }
      if (!navigator.locks) {
        // The owner record alone decides: the last tab opened plays.
        S.notice('Two tabs of bombcube cannot both keep progress in this browser: play in one.');
        S.play();
        return;
      }
      // A page reloaded in this tab may find its own earlier page still
      // letting go of the lock: it waits a moment before it says that
      // another tab has the profile.
      var withdraw = typeof AbortController === 'function' ? new AbortController() : null;
      var waiting = setTimeout(function () {
        if (withdraw) withdraw.abort();
        else S.tabs('bombcube is open in another tab');
      }, S.RELOAD_MS);
      S.hold(withdraw ? { signal: withdraw.signal } : { ifAvailable: true }).then(function (held) {
        clearTimeout(waiting);
        if (held) S.play();
        else S.tabs('bombcube is open in another tab');
      }, function (e) {
        clearTimeout(waiting);
        if (e && e.name === 'AbortError') S.tabs('bombcube is open in another tab');
        else S.unkept(e);
      });
    },
  },

  // SDL's audio calls the last two from emscripten's library (the first of
  // them wakes the audio context at the first tap or key, as browsers ask).
  bombcube_page_mount__deps: ['$bombcubeStore', '$autoResumeAudioContext', '$dynCall'],
  bombcube_page_mount: function () {
    bombcubeStore.mount();
  },

  bombcube_page_commit__deps: ['$bombcubeStore'],
  bombcube_page_commit: function (loop, recordsPtr) {
    bombcubeStore.commit(loop, UTF8ToString(recordsPtr));
  },

  // What the device offers: vibration where navigator.vibrate exists and the
  // pointer is a finger (a desktop's browser may have the call and no motor),
  // and whether the player asked the system for less motion.
  bombcube_page_can_vibrate: function () {
    var fine = typeof navigator.vibrate === 'function';
    return fine && window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0;
  },
  bombcube_page_vibrate: function (ms) {
    try { navigator.vibrate(ms); } catch (e) {}
  },
  bombcube_page_reduced_motion: function () {
    return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
  },

  // The page at rest plays nothing: its audio context, which otherwise keeps
  // the browser's audio process mixing silence, is suspended until it wakes.
  // Only a context that was running is suspended, and only that one resumed.
  bombcube_page_rest: function (resting) {
    var sdl = Module.SDL2;
    var context = sdl && sdl.audioContext;
    if (!context) return;
    if (resting && context.state === 'running') {
      Module.bombcubeRestSuspended = true;
      context.suspend();
    } else if (!resting && Module.bombcubeRestSuspended) {
      Module.bombcubeRestSuspended = false;
      context.resume();
    }
  },

  // The game's own notices (a save failed, saved again) come each time they happen.
  bombcube_page_notice: function (textPtr) {
    var text = UTF8ToString(textPtr);
    (Module.bombcubeNotice || function (t) { err(t); })(text, true);
  },

  // The first game frame is on the canvas: what the page's timing is measured to.
  bombcube_page_first_frame: function () {
    var loading = document.getElementById('loading');
    if (loading) loading.remove();
    if (typeof performance !== 'undefined' && performance.mark) performance.mark('bombcube-first-frame');
  },

  // The browser is asked to keep the profile through a shortage of space only
  // where it is worth it (installed, or holding something bought), and once.
  $bombcubePersist: function () {
    if (bombcubePersist.asked) return;
    bombcubePersist.asked = true;
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
  },
  bombcube_page_purchased__deps: ['$bombcubePersist'],
  bombcube_page_purchased: function () { bombcubePersist(); },

  bombcube_page_started__deps: ['$bombcubeStore', '$bombcubePersist'],
  bombcube_page_started: function (loop) {
    var S = bombcubeStore;
    S.loop = loop;
    if (window.matchMedia && (matchMedia('(display-mode: fullscreen)').matches || matchMedia('(display-mode: standalone)').matches))
      bombcubePersist();
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') Module._bombcube_hidden(loop);
      else Module._bombcube_shown(loop);
    });
    window.addEventListener('pagehide', function () { Module._bombcube_closing(loop); });
    // The back gesture (or button) goes to the game as its back key; the page stays.
    history.pushState({ bombcube: true }, '');
    window.addEventListener('popstate', function () {
      history.pushState({ bombcube: true }, '');
      Module._bombcube_back(loop);
    });
    // Browsers start sound only from a gesture: the first tap or key builds
    // it (or wakes it).
    var wake = function () {
      var sdl = Module.SDL2;
      if (!sdl || !sdl.audioContext) Module._bombcube_sound(loop);
      else if (sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
    };
    ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
      window.addEventListener(type, wake, { capture: true, passive: true });
    });
    // Held upright on a touch screen, the page's card covers the game
    // (index.html, the same media query): play in progress pauses, and no
    // touch on the card reaches the game.
    var upright = window.matchMedia('(orientation: portrait) and (hover: none) and (pointer: coarse)');
    var tell = function () { Module._bombcube_upright(loop, upright.matches ? 1 : 0); };
    if (upright.addEventListener) upright.addEventListener('change', tell);
    else upright.addListener(tell);
    tell();
    var card = document.getElementById('turn');
    if (card) {
      ['touchstart', 'touchmove', 'touchend', 'touchcancel', 'pointerdown', 'pointerup', 'mousedown', 'mouseup'].forEach(
        function (type) {
          card.addEventListener(type, function (e) { e.stopPropagation(); e.preventDefault(); }, { passive: false });
        });
    }
    // A page at rest (its picture still) runs its frames from a timer; any
    // input brings its animation frames back before the game reads it (a
    // touch or the mouse comes as pointer events first).
    ['pointerdown', 'pointermove', 'pointerup', 'keydown', 'keyup', 'wheel', 'resize', 'focus', 'blur'].forEach(function (type) {
      window.addEventListener(type, function () { Module._bombcube_wake(loop); }, { capture: true, passive: true });
    });
    // The test hook, the page's one global: read-only, and safe whatever it
    // is given (a name is text of a sane length, or matches nothing).
    var name = function (value) {
      var text = String(value);
      return text.length <= 200 ? text : null;
    };
    Object.defineProperty(window, 'bombcube', {
      enumerable: true, configurable: false, writable: false,
      value: Object.freeze({
        scene: function () { return UTF8ToString(Module._bombcube_scene(loop)); },
        pref: function (key) {
          var k = name(key);
          return k === null ? 0 : Module.ccall('bombcube_pref', 'number', ['number', 'string'], [loop, k]);
        },
        frame: function () { return Module._bombcube_frame(loop); },
        upright: function () { return Module._bombcube_is_upright(loop) !== 0; },
        // The loop playing ("menu", "level1" to "level4", "boss"; "" for none)
        // and the vibration pulses since the scene loaded.
        music: function () { return UTF8ToString(Module._bombcube_music(loop)); },
        pulses: function () { return Module._bombcube_pulses(loop); },
        where: function (object) {
          var n = name(object);
          var text = n === null ? '' : Module.ccall('bombcube_where', 'string', ['number', 'string'], [loop, n]);
          if (!text) return null;
          var xy = text.split(' ');
          return { x: Number(xy[0]), y: Number(xy[1]) };
        },
        // The shown buttons' rectangles in CSS pixels: [{ name, x, y, w, h }].
        buttons: function () {
          var text = Module.ccall('bombcube_buttons', 'string', ['number'], [loop]);
          return text.split('\n').filter(Boolean).map(function (line) {
            var f = line.split(' '), n = f.length;
            return { name: f.slice(0, n - 4).join(' '), x: Number(f[n - 4]), y: Number(f[n - 3]), w: Number(f[n - 2]), h: Number(f[n - 1]) };
          });
        },
        // The store: transactions written since the page loaded, failed ones,
        // whether anything is owed or under way, and whose the profile is.
        store: function () {
          return {
            commits: S.commits, failures: S.failures, busy: !!(S.inFlight || Module._bombcube_store_busy(loop)),
            writing: !!S.inFlight,
            state: S.state, tab: S.tab, generation: S.generation,
          };
        },
        // Shows a line as the game's own notices come (each time it is
        // asked): text only, of a sane length; anything else shows nothing.
        notice: function (text) {
          if (typeof text !== 'string' || !text || text.length > 200) return false;
          (Module.bombcubeNotice || function (t) { err(t); })(text, true);
          return true;
        },
        // For the benchmark: whether the page rests, frame CPU so far, how
        // often the loop was woken and how many frames it dropped.
        resting: function () { return Module._bombcube_resting(loop) !== 0; },
        busy: function () {
          var n = Module._bombcube_busy;
          return { ms: n(loop, 0), frames: n(loop, 1), wakeups: n(loop, 2), dropped: n(loop, 3) };
        },
      }),
    });
    if (Module.bombcubeStarted) Module.bombcubeStarted();
  },
});
