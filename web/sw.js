// The page's service worker: keeps the page's own files, and only them,
// so that the page opens without a network once it has been visited. It
// asks the host first, past the browser's own cache, so that a new page
// replaces the one kept, and answers from what it kept when the network
// fails or the host answers with an error, which it never keeps. It
// keeps nothing of a game. @VERSION@ is the digest of the page, filled in
// by the build, so that a new page also starts a new store.
'use strict';

const kStore = 'brillowen-@VERSION@';
const kFiles = ['./', 'manifest.webmanifest', 'icon.png', 'icon-maskable.png', 'apple-touch-icon.png'];

// The request for a file of the page's, url, from the host as it now
// stands: past the browser's HTTP cache, which would keep a page the
// host sends no caching header for, or whose revalidation the host
// answers by a modification time that a changed file kept, as it was.
// A navigation's mode cannot be given to a new request; its redirect
// mode is, so that a redirect of the page goes to the browser as before.
function fresh(url, redirect = 'follow') {
  return new Request(url, { cache: 'no-store', redirect });
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kStore)
    .then((store) => Promise.all(kFiles.map((file) => store.add(fresh(file)).catch(() => {}))))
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
  const kept = () => caches.open(kStore).then((store) => store.match(key));
  event.respondWith(fetch(fresh(event.request.url, event.request.redirect)).then((response) => {
    if (response.ok && response.type === 'basic') {
      const copy = response.clone();
      event.waitUntil(caches.open(kStore).then((store) => store.put(key, copy)));
      return response;
    }
    // An error of the host's, such as 503 while it is down, is answered
    // with the copy kept, where there is one; a redirect goes through.
    if (response.type === 'opaqueredirect') {
      return response;
    }
    return kept().then((copy) => copy ?? response);
  }, () => kept().then((copy) => copy ?? Response.error())));
});
