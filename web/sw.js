// The page's service worker: keeps the page's own files, and only them,
// so that the page opens without a network once it has been visited. It
// asks the network first, so that a new page replaces the one kept, and
// answers from what it kept when the network fails. It keeps nothing of
// a game. @VERSION@ is the digest of the page, filled in by the build,
// so that a new page also starts a new store.
'use strict';

const kStore = 'brillowen-@VERSION@';
const kFiles = ['./', 'manifest.webmanifest', 'icon.png', 'icon-maskable.png', 'apple-touch-icon.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kStore)
    .then((store) => Promise.all(kFiles.map((file) => store.add(file).catch(() => {}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== kStore).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page's own file that url asks for, as kFiles names it, or null:
// the page itself by its folder or as index.html, with any query.
function own(url) {
  const folder = new URL('./', self.location);
  if (url.origin !== folder.origin || !url.pathname.startsWith(folder.pathname)) {
    return null;
  }
  const name = url.pathname.slice(folder.pathname.length);
  if (name === '' || name === 'index.html') {
    return './';
  }
  return kFiles.includes(name) ? name : null;
}

self.addEventListener('fetch', (event) => {
  const file = event.request.method === 'GET' ? own(new URL(event.request.url)) : null;
  if (file === null) {
    return;
  }
  const key = new URL(file, self.location).href;
  event.respondWith(fetch(event.request).then((response) => {
    if (response.ok && response.type === 'basic') {
      const copy = response.clone();
      event.waitUntil(caches.open(kStore).then((store) => store.put(key, copy)));
    }
    return response;
  }, () => caches.open(kStore).then((store) => store.match(key)).then((kept) => kept ?? Response.error())));
});
