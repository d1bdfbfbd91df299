// The page's side of the web loop: the profile folder on IndexedDB, the page's
// lifecycle, the test hook and the opener. The page itself (index.html) gives
// Module.bombcubeNotice, which shows a line to the player once.
mergeInto(LibraryManager.library, {
  // SDL's audio calls the last two from emscripten's library (the first of
  // them wakes the audio context at the first tap or key, as browsers ask).
  bombcube_page_mount__deps: ['$FS', '$IDBFS', '$autoResumeAudioContext', '$dynCall'],
  bombcube_page_mount: function (folderPtr) {
    var folder = UTF8ToString(folderPtr);
    var notice = Module.bombcubeNotice || function (text) { err(text); };
    var kept = 1;
    try {
      FS.mkdir(folder);
      FS.mount(IDBFS, {}, folder);
    } catch (e) {
      kept = 0;
    }
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(function (granted) {
        if (!granted) notice('This browser may clear the saved profile when it runs short of space.');
      }, function () {});
    }
    if (!kept || typeof indexedDB === 'undefined') {
      notice('This browser keeps no saved profile: the game plays without saving.');
      Module._bombcube_start(0);
      return;
    }
    // The store opens only on what IndexedDB held, never on an empty folder
    // that a later write would put over the saved profile.
    FS.syncfs(true, function (error) {
      if (error) notice('This browser keeps no saved profile: the game plays without saving.');
      Module._bombcube_start(error ? 0 : 1);
    });
  },

  bombcube_page_sync: function (loop) {
    FS.syncfs(false, function (error) {
      if (error) err('bombcube: the profile could not be written to IndexedDB: ' + error);
      Module._bombcube_synced(loop, error ? 0 : 1);
    });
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

  bombcube_page_notice: function (textPtr) {
    var text = UTF8ToString(textPtr);
    (Module.bombcubeNotice || function (t) { err(t); })(text);
  },

  bombcube_page_started: function (loop) {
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
    // Browsers start sound only from a gesture: the first tap or key wakes it.
    var wake = function () {
      var sdl = Module.SDL2;
      if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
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
    // input brings its animation frames back before the game reads it.
    ['pointerdown', 'pointermove', 'pointerup', 'touchstart', 'touchmove', 'touchend', 'mousedown', 'mousemove',
      'mouseup', 'keydown', 'keyup', 'wheel', 'resize', 'focus', 'blur'].forEach(function (type) {
      window.addEventListener(type, function () { Module._bombcube_wake(loop); }, { capture: true, passive: true });
    });
    window.bombcube = {
      scene: function () { return UTF8ToString(Module._bombcube_scene(loop)); },
      pref: function (key) { return Module.ccall('bombcube_pref', 'number', ['number', 'string'], [loop, key]); },
      frame: function () { return Module._bombcube_frame(loop); },
      upright: function () { return Module._bombcube_is_upright(loop) !== 0; },
      // "saved" once IndexedDB holds every change made so far; else "owed",
      // "writing", or "memory" when no store is kept.
      store: function () { return UTF8ToString(Module._bombcube_store(loop)); },
      // The loop playing ("menu", "level1" to "level4", "boss"; "" for none)
      // and the vibration pulses since the scene loaded.
      music: function () { return UTF8ToString(Module._bombcube_music(loop)); },
      pulses: function () { return Module._bombcube_pulses(loop); },
      where: function (name) {
        var text = Module.ccall('bombcube_where', 'string', ['number', 'string'], [loop, name]);
        if (!text) return null;
        var xy = text.split(' ');
        return { x: Number(xy[0]), y: Number(xy[1]) };
      },
    };
    // For the benchmark, not part of the hook: whether the page rests, and frame CPU so far.
    Module.bombcubeResting = function () { return Module._bombcube_resting(loop) !== 0; };
    Module.bombcubeBusy = function () {
      return { ms: Module._bombcube_busy_ms(loop), frames: Module._bombcube_busy_frames(loop) };
    };
    if (Module.bombcubeStarted) Module.bombcubeStarted();
  },
});
