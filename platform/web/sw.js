// The service worker: after one visit the game starts without a network. All files of one
// build live in one cache named after their contents, so an update replaces them together and
// an old program never meets a new velunor.dat. A new build waits until no page of the old
// one is open any more.
'use strict';

// The build writes the site's version and files here.
const kVersion = 'unversioned' /* version */;
const kFiles = [/* files */];
const kCache = 'velunor-' + kVersion;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) =>
    cache.addAll(kFiles.map((name) => new Request(name, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith('velunor-') && name !== kCache)
    .map((name) => caches.delete(name)))).then(() => self.clients.claim()));
});

// The page with any query (?args=, ?seed=) is index.html; what the cache lacks (an input
// script) comes from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (name === null) return;
  const cached = name === '' ? 'index.html' : name;
  if (!kFiles.includes(cached)) return;
  event.respondWith(caches.open(kCache)
    .then((cache) => cache.match(cached))
    .then((response) => response || fetch(request)));
});
