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

  bombcube_page_notice: function (textPtr) {
    var text = UTF8ToString(textPtr);
    (Module.bombcubeNotice || function (t) { err(t); })(text);
  },

  // The first game frame is on the canvas: what the page's timing is measured to.
  bombcube_page_first_frame: function () {
    if (typeof performance !== 'undefined' && performance.mark) performance.mark('bombcube-first-frame');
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
        // "saved" once IndexedDB holds every change made so far; else "owed",
        // "writing", or "memory" when no store is kept.
        store: function () { return UTF8ToString(Module._bombcube_store(loop)); },
        where: function (object) {
          var n = name(object);
          var text = n === null ? '' : Module.ccall('bombcube_where', 'string', ['number', 'string'], [loop, n]);
          if (!text) return null;
          var xy = text.split(' ');
          return { x: Number(xy[0]), y: Number(xy[1]) };
        },
        // For the benchmark: frame CPU so far.
        busy: function () {
          return { ms: Module._bombcube_busy_ms(loop), frames: Module._bombcube_busy_frames(loop) };
        },
      }),
    });
    if (Module.bombcubeStarted) Module.bombcubeStarted();
  },
});
