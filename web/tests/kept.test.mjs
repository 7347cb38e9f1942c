// A game survives what a tab lives through: a reload, Back, and a phone
// discarding the tab while the child is away all bring back the same game,
// byte for byte, and it goes on as the program itself would; the run is
// kept in the tab's own storage and nowhere else; a kept run that cannot
// be played again starts a new game with a word, never an error; and
// leaving asks first only where the tab cannot keep the game.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import {
  Page, browserAndServer, engine, fileUrl, goodinput, judge, leftOut, native, pageDir, phoneOr, second,
} from './support.mjs';

const started = browserAndServer();

const start = second('2026-12-18T16:00:00');

// The tab's kept run, put in place before the page's own script runs, as a
// browser that discarded the tab puts it back when the tab is opened
// again.
// It runs in every document of the tab, the blank ones before the page
// too, whose storage may not be touched.
function restoring(stored) {
  return `if (/^(https?|file):$/.test(location.protocol) && sessionStorage.length === 0) {
    for (const [key, value] of Object.entries(${JSON.stringify(stored)})) sessionStorage.setItem(key, value);
  }`;
}

test('a reload, Back and a discarded tab in the middle of a game bring the same game back, byte for byte, and it'
  + ' goes on as the program would', async (t) => {
  const url = started.server.url;
  const device = phoneOr(t);
  // Three stretches of a good player's game, with wrong answers and the
  // restart key: one before each way of losing the page.
  const lines = goodinput(start, 75, [5, 33, 50], [12]);
  const stretches = [lines.slice(0, 25), lines.slice(25, 50), lines.slice(50)];
  let opened = await Page.open(started.browser, url, start, device);
  try {
    const ways = [
      ['a reload', () => opened.reload()],
      ['Back from another page', async () => {
        await opened.visit(`${url}icon.png`);
        await opened.back();
      }],
      ['a discarded tab opened again, in another second', async () => {
        if (!engine.can.init) {
          leftOut(t, 'a discarded tab (no script can put its storage back before the page\'s own)');
          return false;
        }
        const { session } = await opened.stored();
        const sent = opened.sent;
        await opened.close();
        opened = await Page.open(started.browser, url, start + 3600, device, { init: restoring(session) });
        opened.sent = sent;
        await opened.waiting();
        return true;
      }],
    ];
    for (const [n, [way, lose]] of ways.entries()) {
      await opened.sendAll(stretches[n]);
      const before = await opened.transcript();
      if (await lose() === false) {
        continue;
      }
      const after = await opened.transcript();
      assert.ok(after.text === before.text, `${way}: the transcript is not the one before`);
      assert.deepEqual(after.echoes, before.echoes, `${way}: the echoes`);
    }
    const shown = await opened.transcript();
    const ended = `${shown.output}\n`;
    assert.ok(ended === native(lines, start).output, 'the game that went on is not the program\'s');
    assert.equal(judge(`${engine.name}_kept_game`, lines, ended), '');
    assert.deepEqual(await opened.allErrors(), []);
  } finally {
    await opened.close();
  }
});

test('the run is kept in the tab\'s own storage alone, no local storage nor cookie, named by the page\'s script', (t) =>
  (async () => {
    const opened = await Page.open(started.browser, fileUrl, start, phoneOr(t));
    try {
      const lines = goodinput(start, 5, [1]);
      await opened.sendAll(lines);
      const stored = await opened.stored();
      assert.deepEqual(Object.keys(stored.session), ['brillowen-run']);
      const run = JSON.parse(stored.session['brillowen-run']);
      assert.deepEqual([run.seed, run.lines], [start, lines]);
      // The run names the drill it was played on by the digest of the
      // page's script as built, so that a page with any other drill or
      // script does not play it again.
      const page = fs.readFileSync(path.join(pageDir, 'index.html'), 'utf8');
      const script = page.slice(page.indexOf('<script>') + '<script>'.length, page.indexOf('</script>'));
      assert.equal(script.split(run.version).length, 2, 'the version is not in the script once');
      const digest = crypto.createHash('sha256').update(script.replace(run.version, '@PAGE_VERSION@')).digest('hex');
      assert.equal(run.version, digest.slice(0, 16));
      assert.deepEqual([stored.local, stored.cookies], [0, '']);
    } finally {
      await opened.close();
    }
  })());

test('a kept run that cannot be played again starts a new game, with a word saying so, and no error', async (t) => {
  const cases = [
    ['damaged', () => '{"version": "1", "seed": 17', /could not be read/],
    ['not a run', () => '[1, 2, 3]', /could not be read/],
    ['a line that is not text', (run) => JSON.stringify({ ...run, lines: ['T', 7] }), /could not be read/],
    ['a line holding a line break', (run) => JSON.stringify({ ...run, lines: ['T\nF'] }), /could not be read/],
    ['a second out of range', (run) => JSON.stringify({ ...run, seed: -1 }), /could not be read/],
    ['another version of the page', (run) => JSON.stringify({ ...run, version: `${run.version}x` }),
      /another version of the page/],
  ];
  const device = phoneOr(t);
  for (const [what, damage, says] of cases) {
    const opened = await Page.open(started.browser, fileUrl, start, device);
    try {
      await opened.sendAll(['T', 'F']);
      const run = JSON.parse((await opened.stored()).session['brillowen-run']);
      await opened.evaluate((value) => sessionStorage.setItem('brillowen-run', value), damage(run));
      await opened.reload(0);
      const shown = await opened.transcript();
      assert.ok(`${shown.output}\n` === native([], start).output, `${what}: not a new game`);
      const keys = await opened.keys();
      assert.match(keys.status, says, what);
      assert.match(keys.status, /a new game has begun\.$/, what);
      assert.deepEqual(keys.problems, [], what);
      assert.deepEqual(await opened.allErrors(), [], what);
      // The new game is kept from its first answer, and the word goes.
      await opened.sendAll(['T']);
      assert.equal((await opened.keys()).status, '', what);
      assert.deepEqual(JSON.parse((await opened.stored()).session['brillowen-run']).lines, ['T'], what);
    } finally {
      await opened.close();
    }
  }
});

// Whether leaving the page now would have the page ask first.
const asks = (page) => page.evaluate(() => {
  const event = new Event('beforeunload', { cancelable: true });
  window.dispatchEvent(event);
  return event.defaultPrevented;
});

test('leaving asks first only where the tab cannot keep the game, once an answer is typed or tapped', async (t) => {
  // The tab keeps the game: no question, typed or tapped.
  for (const send of ['type', 'tap']) {
    const opened = await Page.open(started.browser, fileUrl, start, phoneOr(t));
    try {
      const [first] = goodinput(start, 1);
      await (send === 'type' ? opened.type(first) : opened.tap({ T: '1', F: '0' }[first]));
      assert.equal(await asks(opened), false, `${send}: asked though the tab keeps the game`);
    } finally {
      await opened.close();
    }
  }
  if (!engine.can.init) {
    leftOut(t, 'a tab that cannot keep the game (no script can take the storage away before the page\'s own)');
    return;
  }
  // The tab cannot keep it, its storage off or full: asked once an answer
  // is sent, and not before.
  const refused = () => {
    Object.defineProperty(window, 'sessionStorage', {
      get() {
        throw new DOMException('The storage is off', 'SecurityError');
      },
    });
  };
  const full = () => {
    Storage.prototype.setItem = () => {
      throw new DOMException('The storage is full', 'QuotaExceededError');
    };
  };
  for (const [send, storage, init] of [['type', 'off', refused], ['tap', 'off', refused], ['type', 'full', full]]) {
    const opened = await Page.open(started.browser, fileUrl, start, phoneOr(t), { init });
    try {
      assert.equal(await asks(opened), false, `${send}, the storage ${storage}: asked before an answer`);
      const [first] = goodinput(start, 1);
      await (send === 'type' ? opened.type(first) : opened.tap({ T: '1', F: '0' }[first]));
      assert.equal(await asks(opened), true, `${send}, the storage ${storage}: not asked after an answer`);
      assert.deepEqual(await opened.allErrors(), [], `${send}, the storage ${storage}`);
      if (engine.can.asks) {
        assert.deepEqual(await opened.leave(), ['beforeunload'], send);
        // Staying keeps the game.
        assert.equal((await opened.transcript()).echoes.length, 1, send);
      }
    } finally {
      await opened.close();
    }
  }
});
