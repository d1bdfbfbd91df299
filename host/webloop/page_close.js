// Ends the closure page_open.js opened.
})();
