// The installed game's files, kept for a start without the network. Each build has a cache
// of its own (the version below is a digest of the files, written in by scripts/web-deploy.sh):
// a new build's worker fetches every file into its cache and then waits, so a game running in
// an open page is never changed under it; the new version starts the next time the game is
// opened, and the old cache goes then.
const VERSION = '@VERSION@';
const CACHE = 'numerate-' + VERSION;
const FILES = [@FILES@];

self.addEventListener('install', (event) => {
  // The browser's cache revalidates what the page has just fetched: nothing is sent twice.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((name) => new Request(name, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('numerate-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The page's own files from this build's cache (a visit to the folder is its index.html);
// anything else, and a file the cache lacks, from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const hit = (await cache.match(request, { ignoreSearch: true })) ||
      (request.mode === 'navigate' ? await cache.match('index.html') : undefined);
    return hit || fetch(request);
  }));
});
