// The offline copy of one build. The cache's name carries the build's hash:
// a new build installs a cache of its own, whole, and the old one goes once it
// takes over, so the game's .js, .wasm and .data are always of one build.
// Those are named by their content's hash, so what the page has just fetched
// comes from the browser's own cache, not the network again; the page, the
// manifest and the icons are revalidated (the server says so).
const CACHE = 'bombcube-@BUILD@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('bombcube-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== self.location.origin) return;
  // The page is kept once, as "./".
  if (url.pathname.endsWith('/index.html')) url.pathname = url.pathname.slice(0, -'index.html'.length);
  // Only this build's cache answers, so files of two builds never mix.
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(url.href, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
