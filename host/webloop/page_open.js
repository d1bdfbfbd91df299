// Opens the closure that the whole game's script runs in (page_close.js ends
// it): emscripten's Module, FS, heaps and exports stay inside, and the page's
// only global is the read-only test hook `bombcube` (page.js). What the page
// gives the game is set here, since the page has no script of its own (its
// content security policy allows none inline).
(function () {
var Module = (function () {
  var said = {}, shownUntil = 0, placing = 0;
  var canvas = document.getElementById('canvas');
  var box = document.getElementById('notice');
  // The page leaves the canvas undrawn while its picture stands still, so the
  // canvas has to keep what it shows: without preserveDrawingBuffer WebGL may
  // hand a screenshot or a repaint of the page (WebKit does) a cleared
  // buffer instead of the picture last drawn.
  var getContext = canvas.getContext.bind(canvas);
  canvas.getContext = function (type, attributes) {
    if (type === 'webgl' || type === 'webgl2' || type === 'experimental-webgl')
      attributes = Object.assign({}, attributes, { preserveDrawingBuffer: true });
    return getContext(type, attributes);
  };
  // The drawing context, with what SDL will ask for, is made while the game
  // downloads, in a task of its own (it waits on the GPU); SDL then gets it as made.
  // It is made at the size the game will give it (the page's size in CSS
  // pixels, times the pixel ratio, as the game and SDL reckon them): each
  // change of a WebGL canvas's size remakes its drawing buffer.
  setTimeout(function () {
    var stage = document.getElementById('stage').getBoundingClientRect();
    var w = Math.max(1, Math.round(stage.width)), h = Math.max(1, Math.round(stage.height));
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    canvas.width = Math.floor(w * devicePixelRatio);
    canvas.height = Math.floor(h * devicePixelRatio);
    canvas.getContext('webgl', { alpha: false, depth: true, stencil: false, antialias: false });
  });
  // A long press or right click on the game opens no menu; a double tap or a
  // pinch does not zoom.
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
  document.addEventListener('dblclick', function (e) { e.preventDefault(); });
  var overlaps = function (a, b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  // Puts the notice where it meets none of the scene's shown buttons: the top
  // middle, else the bottom middle, else the first free place found.
  var place = function () {
    var vw = innerWidth, vh = innerHeight, margin = 6;
    box.style.maxWidth = Math.min(340, vw - 2 * margin) + 'px';
    var w = box.offsetWidth, h = box.offsetHeight;
    var buttons = window.bombcube && window.bombcube.buttons ? window.bombcube.buttons() : [];
    var free = function (x, y) {
      var r = { x: x - margin, y: y - margin, w: w + 2 * margin, h: h + 2 * margin };
      return !buttons.some(function (b) { return overlaps(r, b); });
    };
    var cx = Math.round((vw - w) / 2);
    var spots = [[cx, margin], [cx, vh - h - margin]];
    for (var y = margin; y + h + margin <= vh; y += 8)
      for (var x = margin; x + w + margin <= vw; x += 8) spots.push([x, y]);
    var spot = spots.find(function (p) { return free(p[0], p[1]); }) || spots[0];
    box.style.left = spot[0] + 'px';
    box.style.top = spot[1] + 'px';
  };
  var hideNotice = function () {
    box.textContent = '';
    box.style.display = 'none';
    clearInterval(placing);
    placing = 0;
  };
  // A tap on the notice takes it away and reaches nothing beneath it.
  ['pointerdown', 'pointerup', 'mousedown', 'mouseup', 'touchstart', 'touchend', 'click'].forEach(function (type) {
    box.addEventListener(type, function (e) {
      e.stopPropagation();
      if (e.cancelable) e.preventDefault();
      if (type === 'pointerdown' || type === 'touchstart' || type === 'mousedown') hideNotice();
    }, { passive: false });
  });
  return {
    canvas: canvas,
    // Each trouble is said once (`again`: each time it comes back), for long
    // enough to read (5 s or a tap), and kept clear of the buttons meanwhile.
    bombcubeNotice: function (text, again) {
      console.warn('bombcube: ' + text);
      if (said[text] && !again) return;
      said[text] = true;
      var line = document.createElement('div');
      line.textContent = text;
      box.appendChild(line);
      box.style.display = 'block';
      shownUntil = Date.now() + 5000;
      place();
      if (!placing) placing = setInterval(function () {
        if (Date.now() >= shownUntil) hideNotice();
        else place();
      }, 100);
    },
    // The page of a tab that does not play the profile: its line and "Play here".
    bombcubeTabs: function (text, playHere) {
      var page = document.getElementById('tabs');
      if (!text) {
        page.style.display = 'none';
        canvas.focus();
        return;
      }
      document.getElementById('tabs-text').textContent = text;
      document.getElementById('play-here').onclick = playHere;
      page.style.display = 'flex';
    },
    bombcubeStarted: function () {
      canvas.focus();
      // Cache the build for offline play once the game has loaded all of it.
      if ('serviceWorker' in navigator && location.protocol !== 'file:')
        navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('bombcube: no offline copy: ' + e); });
    },
  };
})();
