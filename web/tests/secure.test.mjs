// The page on a secure host of a name of its own, as a family's web space
// serves it to a tablet: over TLS at a name that is not a loopback one
// (browsers count 127.0.0.1 and localhost as secure, whatever serves
// them), under a certificate made for the run and trusted by the
// browser's own profile alone, each file with the type and caching that a
// host set up for the page gives it. There the worker takes the page over
// and the browser finds nothing against installing it; a host of that
// name under any other certificate is refused; and once the host is gone,
// a new tab opens the page and plays, and the tab that was open, reloaded,
// brings its game back, byte for byte, and goes on with it as the program
// would.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import {
  Page, browserAndServer, certified, engine, goodinput, judge, leftOut, native, pageDir, phoneOr, second, serve,
} from './support.mjs';

// The host's name, resolved to 127.0.0.1 by the browser of this run alone.
const host = 'brillowen.test';
const started = engine.can.secureHost ? browserAndServer({ host }) : null;

const start = second('2026-12-18T17:00:00');

// Says in t's output, where the engine cannot be started for a secure
// host, that the test is left out; true then.
function unable(t) {
  if (!started) {
    leftOut(t, 'a secure host of a name of its own (no certificate or name of its own can be given to one run'
      + ' of the browser)');
  }
  return !started;
}

// Whether anything takes a connection at the port of url on 127.0.0.1.
function answers(url) {
  return new Promise((resolve) => {
    const socket = net.connect(Number(new URL(url).port), '127.0.0.1');
    socket.once('connect', () => {
      socket.destroy();
      resolve(true);
    });
    socket.once('error', () => resolve(false));
  });
}

test('on a secure host of its own name, the page is a secure context, its worker takes it over, and the browser'
  + ' finds nothing against installing it', async (t) => {
  if (unable(t)) {
    return;
  }
  const { url } = started.server;
  // Over TLS at the host's own name, not at a loopback address.
  assert.match(url, new RegExp(`^https://${host.replaceAll('.', '\\.')}:\\d+/$`),
    `${url} is not the host's own address, https://${host}:PORT/`);
  const opened = await Page.open(started.browser, url, start, phoneOr(t));
  try {
    assert.deepEqual(await opened.evaluate(() => [location.href, location.protocol, location.hostname,
      window.isSecureContext]), [url, 'https:', host, true]);
    await opened.waitFor(() => navigator.serviceWorker.controller !== null);
    if (engine.can.devtools) {
      // Not a private window, nor a loopback address: no error at all.
      const devtools = await opened.devtools();
      const { installabilityErrors } = await devtools.send('Page.getInstallabilityErrors');
      t.diagnostic(`installability errors at ${url}: ${JSON.stringify(installabilityErrors)}`);
      assert.deepEqual(installabilityErrors, []);
      const { url: manifest, errors } = await devtools.send('Page.getAppManifest');
      assert.deepEqual([manifest, errors], [`${url}manifest.webmanifest`, []]);
    } else {
      leftOut(t, 'installability (Chromium\'s DevTools protocol only)');
    }
    assert.deepEqual(await opened.allErrors(), []);
    assert.deepEqual(await opened.violations(), []);
  } finally {
    await opened.close();
  }
});

test('the browser trusts the certificate made for the run alone: a host of the same name under another'
  + ' authority\'s is refused, and asked for nothing', async (t) => {
  if (unable(t)) {
    return;
  }
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'brillowen-stranger-'));
  let stranger = null;
  try {
    stranger = await serve(pageDir, { host: certified(host, folder).tls });
    let opened = null;
    let refusal = null;
    try {
      opened = await Page.open(started.browser, stranger.url, start, phoneOr(t));
    } catch (error) {
      refusal = error;
    }
    await opened?.close();
    assert.ok(refusal, `${stranger.url}, under another authority's certificate, was opened`);
    t.diagnostic(`${stranger.url} refused: ${refusal.message.split('\n')[0]}`);
    assert.match(refusal.message, /CERT|SEC_ERROR|MOZILLA_PKIX_ERROR/,
      `refused, but not for its certificate: ${refusal.message}`);
    assert.deepEqual(stranger.seen, [], 'the host under another authority\'s certificate was asked for files');
  } finally {
    await stranger?.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('once the secure host is gone, a new tab opens the page and plays, and the tab that was open, reloaded,'
  + ' brings its game back byte for byte and goes on with it as the program would', async (t) => {
  if (unable(t)) {
    return;
  }
  const { url } = started.server;
  const device = phoneOr(t);
  // The open tab's game, with wrong answers and the restart key: a stretch
  // played with the host up, the rest after the reload; and the new tab's.
  const lines = goodinput(start, 50, [4, 30], [17]);
  const stretches = [lines.slice(0, 25), lines.slice(25)];
  const fresh = goodinput(start, 20, [2]);
  const first = await Page.open(started.browser, url, start, device);
  let next = null;
  try {
    await first.waitFor(() => navigator.serviceWorker.controller !== null);
    await first.sendAll(stretches[0]);
    const before = await first.transcript();
    await started.server.stop();
    assert.equal(await answers(url), false, 'the host still takes connections');

    next = await Page.open(started.browser, url, start, device);
    await next.sendAll(fresh);
    const played = `${(await next.transcript()).output}\n`;
    assert.ok(played === native(fresh, start).output, 'the new tab\'s game is not the program\'s');
    assert.equal(judge(`${engine.name}_secure_new_tab`, fresh, played), '');

    // A mark of this document, which a reload leaves behind.
    await first.evaluate(() => {
      window.brillowenBeforeReload = true;
    });
    await first.reload();
    assert.equal(await first.evaluate(() => typeof window.brillowenBeforeReload), 'undefined',
      'the tab holds the document it held before the reload');
    const after = await first.transcript();
    assert.ok(after.text === before.text, 'the reloaded tab\'s transcript is not the one before');
    assert.deepEqual(after.echoes, before.echoes, 'the echoes');
    await first.sendAll(stretches[1]);
    const ended = `${(await first.transcript()).output}\n`;
    assert.ok(ended === native(lines, start).output, 'the game that went on is not the program\'s');
    assert.equal(judge(`${engine.name}_secure_kept_game`, lines, ended), '');
    t.diagnostic(`the host stopped: a new tab at ${url} played ${fresh.length} lines, and the open tab, reloaded,`
      + ` brought back its ${stretches[0].length} (${before.text.length} characters) and played`
      + ` ${stretches[1].length} more`);
    for (const opened of [first, next]) {
      assert.deepEqual(await opened.allErrors(), []);
      assert.deepEqual(await opened.violations(), []);
    }
  } finally {
    await next?.close();
    await first.close();
  }
});
