// Opens the closure that the whole game's script runs in (page_close.js ends
// it): emscripten's Module, FS, heaps and exports stay inside, and the page's
// only global is the read-only test hook `bombcube` (page.js). What the page
// gives the game is set here, since the page has no script of its own (its
// content security policy allows none inline).
(function () {
var Module = (function () {
  var said = {};
  var canvas = document.getElementById('canvas');
  // A long press or right click on the game opens no menu; a double tap or a
  // pinch does not zoom.
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
  document.addEventListener('dblclick', function (e) { e.preventDefault(); });
  return {
    canvas: canvas,
    // Each trouble is said once, for long enough to read, then clears the view.
    bombcubeNotice: function (text) {
      if (said[text]) return;
      said[text] = true;
      var box = document.getElementById('notice'), line = document.createElement('div');
      line.textContent = text;
      box.appendChild(line);
      box.style.display = 'block';
      setTimeout(function () {
        box.removeChild(line);
        if (!box.firstChild) box.style.display = 'none';
      }, 8000);
      console.warn('bombcube: ' + text);
    },
    bombcubeStarted: function () {
      canvas.focus();
      // Cache the build for offline play once the game has loaded all of it.
      if ('serviceWorker' in navigator && location.protocol !== 'file:')
        navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('bombcube: no offline copy: ' + e); });
    },
  };
})();
