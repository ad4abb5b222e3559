// The offline copy: every file of the page is stored at install, and requests are answered
// from the store first, so a second visit starts without the network. A new build changes
// VERSION (tools/web_site.py writes it and FILES), which installs a fresh store and drops
// the old one.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const STORE = 'mine-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(STORE).then((store) => store.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('mine-') && n !== STORE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith(
    caches.open(STORE).then((store) =>
      store.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
