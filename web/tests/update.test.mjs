// The page a family opens from its icon or a bookmark, once the worker
// keeps it, on a host such as `python3 -m http.server` that sends no
// caching header and answers a revalidation by the file's modification
// time: online, a page changed on the host comes as it now stands, though
// its modification time is the old one and no header says it is stale,
// and the worker keeps it in place of the old; and a host's error answer,
// such as 503 while it is down, never takes the kept page's place, then or
// once the family is offline. WebKit's browser, as its driver starts it,
// asks the host afresh for each file that the worker fetches, through its
// cache or not: there the first test holds for either worker.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { Page, browserAndServer, desktop, fileAsked, native, pageDir, second } from './support.mjs';

const started = browserAndServer();

const start = second('2026-12-18T18:00:00');

const title = 'Brillowen';
const outage = '<!doctype html><title>503 Service Unavailable</title><p>The host is down for maintenance.</p>';

// A copy of the page's folder, published days ago, served on 127.0.0.1
// as `python3 -m http.server` serves a folder: each file with its type,
// its modification time as Last-Modified and no caching header, which
// leaves the browser to take a file so old for fresh for a day, and a
// request whose If-Modified-Since is that time or later answered 304, Not
// Modified, whatever became of the file since. answer(kind) sets how it
// answers from then on: 'files', as they stand; 'outage', 503 to every
// request; 'gone', not at all, every connection dropped, as a phone out
// of reach of the network finds the host. read(name) is a file as it
// stands; change(name, text) puts a new one in its place, its
// modification time left as it was, as a copy that keeps times does
// (with { dated: false }, the time of the change).
async function hosting() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'brillowen-update-'));
  fs.cpSync(pageDir, dir, { recursive: true });
  const published = new Date(Date.now() - 10 * 24 * 3600 * 1000);
  for (const name of fs.readdirSync(dir)) {
    fs.utimesSync(path.join(dir, name), published, published);
  }
  let answering = 'files';
  const server = http.createServer((request, response) => {
    if (answering === 'gone') {
      request.socket.destroy();
      return;
    }
    if (answering === 'outage') {
      response.writeHead(503, { 'Content-Type': 'text/html; charset=utf-8' });
      response.end(outage);
      return;
    }
    const asked = fileAsked(dir, request);
    if (asked === null) {
      response.writeHead(404);
      response.end();
      return;
    }
    const modified = Math.floor(fs.statSync(asked.file).mtimeMs / 1000) * 1000;
    const since = Date.parse(request.headers['if-modified-since'] ?? '');
    if (request.headers['if-none-match'] === undefined && since >= modified) {
      response.writeHead(304);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': asked.type,
      'Last-Modified': new Date(modified).toUTCString() });
    response.end(fs.readFileSync(asked.file));
  });
  server.on('connection', (socket) => {
    if (answering === 'gone') {
      socket.destroy();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    read: (name) => fs.readFileSync(path.join(dir, name), 'utf8'),
    answer: (kind) => {
      answering = kind;
      server.closeAllConnections();
    },
    change: (name, text, { dated = true } = {}) => {
      const file = path.join(dir, name);
      const { atime, mtime } = fs.statSync(file);
      fs.writeFileSync(file, text);
      if (dated) {
        fs.utimesSync(file, atime, mtime);
      }
    },
    stop: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(resolve);
    }).finally(() => fs.rmSync(dir, { recursive: true, force: true })),
  };
}

// The page served at url, opened and taken over by its worker; the
// family, who opens it again from the same address and plays an answer
// more each time, in the tab that keeps the game. reopen(when) says,
// naming when, where what opens is not the game going on as the program
// would, and returns the page's title.
async function family(url) {
  const opened = await Page.open(started.browser, url, start, desktop);
  const sent = [];
  const reopen = async (when) => {
    opened.sent = sent.length;
    await opened.visit(url);
    const shown = await opened.evaluate(() => [document.title, document.body?.innerText.slice(0, 200) ?? '']);
    assert.ok(shown[0].startsWith(title), `${when}: what opened is not the game: ${JSON.stringify(shown)}`);
    await opened.waiting();
    await opened.type('T');
    sent.push('T');
    assert.equal(`${(await opened.transcript()).output}\n`, native(sent, start).output, `${when}: the game`);
    return shown[0];
  };
  try {
    await opened.waitFor(() => navigator.serviceWorker.controller !== null);
  } catch (error) {
    await opened.close();
    throw error;
  }
  return { opened, reopen };
}

// What the worker keeps of the page at url, [status, title], once its
// title is expected; what it keeps after 200 looks 50 ms apart where it
// never is (the page's clock is fixed). The worker keeps a page it
// fetched once the page has been answered with it.
const keptPage = (opened, url, expected) => opened.evaluate(async ([address, title]) => {
  for (let looks = 1; ; looks += 1) {
    const kept = await caches.match(address);
    const found = kept && [kept.status, /<title>([^<]*)<\/title>/.exec(await kept.text())?.[1]];
    if (found?.[1] === title || looks === 200) {
      return found;
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}, [url, expected]);

// The family's visits to a host of hosting()'s, as family() makes them,
// checked by check(host, opened, reopen); then no error may have been
// seen. The page and the host go once it ends.
async function visiting(t, check) {
  const host = await hosting();
  t.after(host.stop);
  const { opened, reopen } = await family(host.url);
  try {
    await check(host, opened, reopen);
    assert.deepEqual(await opened.allErrors(), []);
  } finally {
    await opened.close();
  }
}

test('a page changed on the host, with no caching header and its old modification time, opens at the kept copy\'s'
  + ' address on the next visit online, and is kept in the old one\'s place',
(t) => visiting(t, async (host, opened, reopen) => {
  assert.deepEqual(await keptPage(opened, host.url, title), [200, title], 'the page kept before the change');
  const old = host.read('index.html');
  assert.equal(old.split(`<title>${title}</title>`).length, 2, 'the page\'s title');
  const modified = (await fetch(host.url)).headers.get('last-modified');
  const changed = `${title}, as changed on the host`;
  host.change('index.html', old.replace(`<title>${title}</title>`, `<title>${changed}</title>`));
  // As with every new build, the worker is new too: its store has a new
  // name, and it fills it as it installs. It is dated now, so that the
  // browser's check of it finds it changed, while the browser's cache
  // still holds the old page, which the host's lack of caching headers
  // lets it take for fresh.
  const worker = host.read('sw.js');
  const store = /'(brillowen-[0-9a-f]+)'/.exec(worker)[1];
  host.change('sw.js', worker.replace(store, `${store}-changed`), { dated: false });
  // The host answers the browser's revalidation of the page it had with
  // 304, Not Modified, though the page changed.
  const asked = await fetch(host.url, { headers: { 'If-Modified-Since': modified } });
  assert.equal(asked.status, 304, 'the host\'s answer to a revalidation of the changed page');
  assert.equal(await reopen('online, the page changed on the host'), changed);
  // The new worker, once the browser has fetched and installed it,
  // takes over with its store alone, filled with the page as it now
  // stands.
  const stores = await opened.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    const worker = registration.installing ?? registration.waiting;
    if (worker) {
      await new Promise((resolve) => {
        const settled = () => (worker.state === 'activated' || worker.state === 'redundant') && resolve();
        worker.addEventListener('statechange', settled);
        settled();
      });
    }
    return caches.keys();
  });
  assert.deepEqual(stores, [`${store}-changed`], 'the stores once the new worker has taken over');
  assert.deepEqual(await keptPage(opened, host.url, changed), [200, changed], 'the page kept after the visit');
  host.answer('gone');
  assert.equal(await reopen('offline after the visit'), changed);
}));

test('while the host answers 503, the page opens as the worker kept it, and the error is never kept in its place,'
  + ' so that offline afterwards it still opens',
(t) => visiting(t, async (host, opened, reopen) => {
  host.answer('outage');
  assert.equal((await fetch(host.url)).status, 503, 'the host\'s answer during the outage');
  assert.equal(await reopen('the host answering 503'), title);
  assert.deepEqual(await keptPage(opened, host.url, title), [200, title], 'the page kept during the outage');
  host.answer('gone');
  assert.equal(await reopen('offline after the outage'), title);
}));
