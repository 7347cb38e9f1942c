// The page as a child, a parent, a screen reader and a browser's security
// checks meet it: nothing sent before the drill is ready, words when it
// cannot start, keys that fit each read and are large enough to tap, a
// double tap that cannot skip a pause, marked feedback, each question in
// view, a phone's width, tabs at 8 columns, the keyboard alone, offline
// use and a home screen when served, a question before leaving mid-game,
// no accessibility violation, a policy that runs nothing but the page's
// own script and style, no settings, and a screenshot of each state.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

import {
  Page, artifacts, chromiumAndServer, desktop, fileUrl, goodinput, native, pageDir, phone, second,
} from './support.mjs';

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const started = chromiumAndServer();

const start = second('2026-12-18T15:00:00');

// A small phone, and a phone held sideways.
const small = { ...phone, viewport: { width: 320, height: 568 } };
const sideways = { ...phone, viewport: { width: 740, height: 360 } };

// Opens the page, runs check on it and closes it.
async function withpage(check, { url = fileUrl, device = desktop, seconds = start } = {}) {
  const page = await Page.open(started.browser, url, seconds, device);
  try {
    await check(page);
  } finally {
    await page.close();
  }
}

test('the answer field is focused, labelled, and the transcript is a polite live region', () =>
  withpage(async ({ page }) => {
    assert.equal(await page.evaluate(() => document.activeElement.id), 'answer');
    assert.equal(await page.getByLabel('Your answer').getAttribute('id'), 'answer');
    const log = page.locator('#transcript');
    assert.equal(await log.getAttribute('role'), 'log');
    assert.equal(await log.getAttribute('aria-live'), 'polite');
  }));

test('axe finds no violation, on a desktop and on a phone, at each kind of read and of feedback', async () => {
  // Answers and pauses, so that the transcript holds echoes; the pause
  // after a wrong answer; and, after a failed block (20
  // answers, 3 pauses) and four wins (41 lines each), with every kind of
  // feedback shown, the first multiple-choice question of the fifth game.
  const states = [['T', '', 'F', ''], goodinput(start, 1, [0]), goodinput(start, 207, [0, 2, 4])];
  for (const device of [desktop, phone]) {
    for (const lines of states) {
      await withpage(async (opened) => {
        await opened.sendAll(lines);
        await opened.page.waitForFunction(() => [...document.querySelectorAll('.keys button')].every((b) =>
          b.closest('[hidden]') || !b.disabled));
        await opened.page.evaluate(axeSource);
        const found = await opened.page.evaluate(() => window.axe.run(document));
        assert.deepEqual(found.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`),
          [], `${device.viewport.width} pixels wide, at ${(await opened.keys()).prompt}`);
      }, { device });
    }
  }
});

test('on phones every control offered is at least 48 pixels square, true and false stand apart, and'
  + ' nothing scrolls sideways', async () => {
  // A true/false question, the pause after a wrong answer, and a
  // multiple-choice question.
  const states = { truefalse: [], pause: goodinput(start, 1, [0]), choice: goodinput(start, 20) };
  for (const device of [phone, small, sideways]) {
    const width = device.viewport.width;
    for (const [state, lines] of Object.entries(states)) {
      await withpage(async (opened) => {
        const { page } = opened;
        for (const line of lines) {
          await opened.type(line);
        }
        await page.waitForFunction(() => [...document.querySelectorAll('.keys button')].every((b) =>
          b.closest('[hidden]') || !b.disabled));
        const controls = await page.locator('form input, form button:visible').all();
        const boxes = [];
        for (const control of controls) {
          const box = await control.boundingBox();
          boxes.push(box);
          assert.ok(box.width >= 48 && box.height >= 48,
            `${await control.evaluate((e) => e.outerHTML)} is ${box.width} by ${box.height} at ${width}`);
          assert.ok(box.x >= 0 && box.x + box.width <= width, 'a control beyond the screen');
        }
        assert.equal(controls.length, { truefalse: 4, pause: 3, choice: 6 }[state], `${state} at ${width}`);
        if (state === 'truefalse') {
          const [yes, no] = boxes.slice(-2);
          assert.ok(no.x - (yes.x + yes.width) >= 32, `true and false are ${no.x - (yes.x + yes.width)} apart`);
          // A long unbroken line, as a child leaning on a key would send.
          await opened.paste('T'.repeat(5000));
          const widths = await page.evaluate(() => ({
            page: document.documentElement.scrollWidth,
            transcript: document.getElementById('transcript').scrollWidth,
          }));
          assert.deepEqual(widths, { page: width, transcript: await page.locator('#transcript')
            .evaluate((t) => t.clientWidth) });
        }
      }, { device });
    }
  }
});

test('the newest line stays in view as the transcript grows', () =>
  withpage(async (opened) => {
    // Typed answers first, then, sent straight from the page's form, enough
    // to fill the screen many times over and more than one section of
    // the transcript's blocks of lines.
    const inview = () => opened.page.evaluate(() => {
      const transcript = document.getElementById('transcript');
      const last = transcript.querySelector(':scope > div:last-child > div:last-child > div:last-child');
      const box = transcript.getBoundingClientRect();
      const line = last.getBoundingClientRect();
      return { sections: transcript.children.length,
        inview: line.top >= box.top && line.bottom <= box.bottom + 1 };
    });
    for (let n = 0; n < 30; n++) {
      await opened.type(n % 3 === 0 ? 'R' : 'T');
      assert.ok((await inview()).inview, `after ${n + 1} typed answers the newest line is out of view`);
    }
    let view;
    for (let n = 0; n < 20; n++) {
      await opened.page.evaluate(async () => {
        const form = document.getElementById('answer-form');
        for (let k = 0; k < 50; k++) {
          document.getElementById('answer').value = k % 3 === 0 ? 'R' : 'T';
          form.requestSubmit();
        }
        await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
      });
      view = await inview();
      assert.ok(view.inview, `after ${50 * (n + 1)} more answers the newest line is out of view`);
    }
    assert.ok(view.sections > 1, 'the transcript never grew past one section');
  }, { device: phone }));

test('a tab moves to the next multiple of 8 columns', () =>
  withpage(async (opened) => {
    const { page } = opened;
    // Level 1 passed with good answers, to reach the tabbed slots.
    for (const line of goodinput(start, 20)) {
      await opened.type(line);
    }
    const columns = await page.evaluate(() => {
      const lines = [...document.querySelectorAll('#transcript > div > div > div')];
      const slot = lines.findLast((line) => line.textContent.startsWith('\t['));
      const text = document.createTreeWalker(slot, NodeFilter.SHOW_TEXT).nextNode();
      const range = document.createRange();
      range.setStart(text, 1);
      range.setEnd(text, 2);
      const bracket = range.getBoundingClientRect().left;
      range.setStart(text, 2);
      range.setEnd(text, 3);
      const width = range.getBoundingClientRect().left - bracket;
      range.setStart(text, 0);
      range.setEnd(text, 1);
      return (bracket - range.getBoundingClientRect().left) / width;
    });
    assert.ok(Math.abs(columns - 8) < 0.01, `the tab is ${columns} columns wide`);
  }));

test('the keyboard alone plays: Enter sends the field, Tab reaches Send and each key offered', () =>
  withpage(async (opened) => {
    const { page } = opened;
    // A right answer, so that the next read is a true/false question too.
    const [first] = goodinput(start, 1);
    await page.keyboard.type(first);
    await page.keyboard.press('Enter');
    await opened.waiting();
    const reached = [];
    for (let n = 0; n < 3; n++) {
      await page.keyboard.press('Tab');
      reached.push(await page.evaluate(() => document.activeElement.textContent));
    }
    assert.deepEqual(reached, ['Send', '\u2713 1 true', '\u2717 0 false']);
    // Space on false sends "0", Enter on Send sends the field as typed.
    await page.keyboard.press('Space');
    await opened.waiting();
    await page.locator('#answer').focus();
    await page.keyboard.type(' t f');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await opened.waiting();
    const { echoes } = await opened.transcript();
    assert.equal(echoes[0], `${first}\n`);
    assert.equal(echoes[1], '0\n');
    assert.equal(echoes.at(-1), ' t f\n');
  }));

test('the Send button sends the field as it stands, text or empty', () =>
  withpage(async (opened) => {
    for (const line of ['F', '', ' 1 x']) {
      await opened.clickSend(line);
    }
    const { echoes } = await opened.transcript();
    assert.deepEqual(echoes.slice(0, 2), ['F\n', '\n']);
    assert.equal(echoes.at(-1), ' 1 x\n');
    assert.equal(await opened.page.locator('#answer').inputValue(), '');
  }, { device: phone }));

test('the field keeps a phone\'s keyboard from changing what is typed', () =>
  withpage(async ({ page }) => {
    const attributes = await page.locator('#answer').evaluate((field) => Object.fromEntries(
      ['autocomplete', 'autocapitalize', 'autocorrect', 'spellcheck', 'type'].map((name) =>
        [name, field.getAttribute(name)])));
    assert.deepEqual(attributes, { autocomplete: 'off', autocapitalize: 'none', autocorrect: 'off',
      spellcheck: 'false', type: 'text' });
  }, { device: phone }));

test('a tap on a button leaves the focus, and the phone\'s keyboard, where they were', () =>
  withpage(async (opened) => {
    const { page } = opened;
    const [first, second_] = goodinput(start, 2);
    const tf = (line) => ({ T: '1', F: '0' }[line]);
    await opened.tap(tf(first));
    assert.equal(await page.evaluate(() => document.activeElement.id), 'answer');
    await page.evaluate(() => document.activeElement.blur());
    await opened.tap(tf(second_));
    assert.equal(await page.evaluate(() => document.activeElement.tagName), 'BODY');
    assert.deepEqual((await opened.transcript()).echoes, [`${tf(first)}\n`, `${tf(second_)}\n`]);
  }, { device: phone }));

test('the security policy allows only the page\'s own script and style, by hash, WebAssembly, and its worker', () =>
  withpage(async (opened) => {
    const { page } = opened;
    const policy = await page.locator('meta[http-equiv="Content-Security-Policy"]')
      .getAttribute('content');
    assert.match(policy, /^default-src 'none'; script-src 'sha256-[A-Za-z0-9+/]{43}=' 'wasm-unsafe-eval'; style-src 'sha256-[A-Za-z0-9+/]{43}='; img-src 'self' data:; worker-src 'self'; manifest-src 'self'; base-uri 'none'; form-action 'none'$/);
    // The one script of the page is its own, inside it.
    assert.deepEqual(await page.evaluate(() => [...document.scripts].map((script) => script.src)), ['']);
    // The page's own style applies under it.
    assert.equal(await page.locator('#transcript').evaluate((t) => getComputedStyle(t).whiteSpace),
      'pre-wrap');
    assert.deepEqual(await opened.violations(), []);
    // Script, style and requests of anyone else's are refused.
    await page.evaluate(() => {
      const script = document.createElement('script');
      script.textContent = 'window.brillowenRan = 1;';
      document.head.append(script);
      const style = document.createElement('style');
      style.textContent = 'body { display: none; }';
      document.head.append(style);
      const image = document.createElement('img');
      image.src = 'https://example.org/pixel.png';
      document.body.append(image);
    });
    await page.waitForFunction(() => window.brillowenViolations.length >= 3);
    assert.deepEqual((await opened.violations()).sort(), ['img-src https://example.org/pixel.png',
      'script-src-elem inline', 'style-src-elem inline']);
    assert.equal(await page.evaluate(() => window.brillowenRan), undefined);
    assert.notEqual(await page.evaluate(() => getComputedStyle(document.body).display), 'none');
    assert.deepEqual(opened.refused, ['https://example.org/pixel.png csp']);
  }, { url: started.server.url }));

test('the page takes no settings: a query or a fragment changes nothing', async () => {
  const shown = [];
  for (const suffix of ['', '?seed=1&level=2', '#level=2']) {
    await withpage(async (opened) => {
      for (const line of ['T', 'F', '', '1']) {
        await opened.type(line);
      }
      shown.push((await opened.transcript()).text);
    }, { url: `${started.server.url}${suffix}` });
  }
  assert.equal(shown[1], shown[0]);
  assert.equal(shown[2], shown[0]);
});

test('until the drill waits, keys, taps and Enter send, submit and navigate nothing, and the page says it'
  + ' is loading', async () => {
  let release;
  started.server.hold = new Promise((resolve) => {
    release = resolve;
  });
  const url = started.server.url;
  const opened = await Page.open(started.browser, url, start, phone, { ready: false });
  try {
    const { page } = opened;
    // The page so far: up to its script, which is held back.
    await page.waitForSelector('.keys', { state: 'attached' });
    const early = await opened.keys();
    assert.equal(early.status, 'Loading the drill\u2026 Still nothing? This copy of the page may be damaged:'
      + ' fetch a fresh copy of the page, or open it in another browser.');
    assert.equal(await page.locator('#status .late').evaluate((e) => getComputedStyle(e).visibility), 'hidden');
    assert.deepEqual([early.field, early.send, early.offered], [false, false, []]);
    // Chromium only: a screenshot through its DevTools protocol, which does
    // not wait for the page to finish loading.
    const devtools = await opened.context.newCDPSession(page);
    const { data } = await devtools.send('Page.captureScreenshot');
    fs.writeFileSync(path.join(artifacts, 'loading_phone.png'), Buffer.from(data, 'base64'));
    // A child taps the field, types, presses Enter, taps Send and where the
    // keys will be.
    for (const selector of ['#answer', 'button[type=submit]', '.keys']) {
      const box = await page.locator(selector).boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    }
    await page.keyboard.type('T');
    await page.keyboard.press('Enter');
    assert.equal(page.url(), url);
    release();
    await opened.waiting();
    const shown = await opened.transcript();
    assert.deepEqual(shown.echoes, []);
    assert.equal(`${shown.output}\n`, native([], start).output);
    const ready = await opened.keys();
    assert.deepEqual([ready.field, ready.send, ready.offered, ready.status], [true, true, ['1', '0'], '']);
    assert.equal(await page.locator('#answer').inputValue(), '');
    assert.deepEqual([opened.requests.filter((r) => r.endsWith('/')), opened.afterload.filter((r) =>
      r.endsWith('/'))], [[url], []], 'a navigation');
    assert.deepEqual(opened.errors, []);
  } finally {
    started.server.hold = undefined;
    release();
    await opened.close();
  }
});

test('a page that cannot start says why, in words, with its controls off', async () => {
  const cases = [
    { name: 'no_javascript', options: { javaScript: false }, says: /JavaScript is turned off/ },
    { name: 'no_webassembly', options: { init: () => delete window.WebAssembly }, says: /cannot run WebAssembly/ },
    { name: 'script_fails', says: /stopped with an error/,
      options: { init: () => {
        WebAssembly.Instance = function () {
          throw new Error('refused');
        };
      } } },
  ];
  for (const c of cases) {
    for (const [device, which] of [[phone, 'phone'], [desktop, 'desktop']]) {
      const opened = await Page.open(started.browser, fileUrl, start, device, { ready: false, ...c.options });
      try {
        const { page } = opened;
        await page.waitForLoadState('load');
        await page.waitForFunction(() => document.querySelector('.problem')?.getClientRects().length > 0);
        const keys = c.options.javaScript === false
          ? { problems: [await page.locator('noscript > p').textContent().then((t) => t.replace(/\s+/g, ' '))],
            status: await page.locator('#status').isVisible() ? 'shown' : '' }
          : await opened.keys();
        assert.equal(keys.problems.length, 1, c.name);
        assert.match(keys.problems[0], c.says, c.name);
        assert.match(keys.problems[0], /^Brillowen (cannot|could not) start/, c.name);
        if (c.options.javaScript !== false) {
          assert.deepEqual([keys.field, keys.send, keys.offered], [false, false, []], c.name);
          assert.equal(keys.status, keys.problems[0], c.name);
        } else {
          assert.equal(keys.status, '', `${c.name}: the loading word beside the message`);
        }
        assert.equal(await page.locator('#transcript').textContent(), '', c.name);
        await page.screenshot({ path: path.join(artifacts, `${c.name}_${which}.png`) });
      } finally {
        await opened.close();
      }
    }
  }
});

test('a damaged copy, its script refused by the security policy, says so after a while', async () => {
  const damaged = fs.mkdtempSync(path.join(os.tmpdir(), 'brillowen-damaged-'));
  const page = fs.readFileSync(path.join(pageDir, 'index.html'), 'utf8');
  // The script changed by one blank at its start, as a bad copy might.
  assert.equal(page.split('<script>').length, 2);
  fs.writeFileSync(path.join(damaged, 'index.html'), page.replace('<script>', '<script> '));
  const opened = await Page.open(started.browser, pathToFileURL(path.join(damaged, 'index.html')).href, start,
    phone, { ready: false });
  try {
    await opened.page.waitForLoadState('load');
    const late = opened.page.locator('#status .late');
    assert.equal(await late.evaluate((e) => getComputedStyle(e).visibility), 'hidden');
    // The while, run at once: the style's own timer, moved to just before
    // its delay, where a slow but sound load may still be, then past it.
    for (const [at, visibility] of [[11000, 'hidden'], [13000, 'visible']]) {
      await opened.page.evaluate((time) => document.getAnimations().forEach((animation) => {
        animation.currentTime = time;
      }), at);
      assert.equal(await late.evaluate((e) => getComputedStyle(e).visibility), visibility, `after ${at} ms`);
    }
    const keys = await opened.keys();
    assert.match(keys.status, /^Loading the drill\u2026 Still nothing\? This copy of the page may be damaged/);
    assert.deepEqual([keys.field, keys.send, keys.offered], [false, false, []]);
    assert.deepEqual(await opened.violations(), ['script-src-elem inline']);
    await opened.page.screenshot({ path: path.join(artifacts, 'damaged_phone.png') });
  } finally {
    await opened.close();
    fs.rmSync(damaged, { recursive: true });
  }
});

test('a double tap on a wrong answer does not pass the pause that shows the right pairing', async () => {
  for (const device of [phone, small]) {
    await withpage(async (opened) => {
      const { page } = opened;
      // A true/false question, and after Level 1 passed a multiple-choice
      // one, each answered wrong with two quick taps on one spot: false or
      // true, away from where the pause's key shows, and slot 1 or 2, under
      // it, where the key is off for a moment.
      const good = goodinput(start, 21);
      for (const line of good.slice(0, -1)) {
        await opened.type(line);
      }
      const wrong = good.at(-1) === '1' ? '2' : '1';
      const [first] = goodinput(start, 1);
      const truefalse = await Page.open(started.browser, fileUrl, start, device);
      try {
        for (const [at, line] of [[truefalse, first === 'T' ? '0' : '1'], [opened, wrong]]) {
          const key = at.page.locator(`.keys > div:not([hidden]) button[data-line="${line}"]`);
          const box = await key.boundingBox();
          const x = box.x + box.width / 2;
          const y = box.y + box.height / 2;
          await at.page.touchscreen.tap(x, y);
          await at.page.touchscreen.tap(x, y);
          await at.waiting();
          const keys = await at.keys();
          assert.deepEqual(keys.offered, [''], 'the pause');
          assert.match(keys.prompt, /\(OK\?\) $/);
          const { echoes } = await at.transcript();
          assert.equal(echoes.at(-1), `${line}\n`);
          assert.equal(echoes.filter((e) => e === '\n').length, 0, 'the pause was passed');
          // Once it is on, the pause's key goes on.
          await at.tap('');
          assert.equal((await at.transcript()).echoes.at(-1), '\n');
        }
      } finally {
        await truefalse.close();
      }
    }, { device });
  }
});

// The lines of a session that reach every kind of feedback: a failed
// block (three wrong answers, each with its pause), a block passed at
// exactly 90%, then four games won, the fourth with the line that sends
// for dad.
const everything = goodinput(start, 200, [0, 2, 4, 26, 30]);

test('each kind of feedback is marked in colour and one more cue, outside the text', () =>
  withpage(async (opened) => {
    const { page } = opened;
    await opened.sendAll(everything);
    const shown = await opened.transcript();
    assert.equal(shown.textContent, shown.text);
    const kinds = {
      right: /^CORRECT \(/, wrong: /^WRONG \(/, pairing: /^ '.*' = '.*' \(OK\?\) /,
      'score failed': /^\*\*\*\*\* FINAL SCORE: \(\d+\/20 : [0-8]?\d%\)/,
      'score passed': /^\*\*\*\*\* FINAL SCORE: \(\d+\/20 : (9\d|100)%\)/,
      levelup: /^Congratulations: LEVEL UP to level 2\.\n$/,
      win: /^Congratulations: You are doing well on the terms\.You have a Win Count of [1-4]\n$/,
      dad: /^Go tell your dad!\.{15}(\(OK\?\) )?/,
    };
    for (const [kind, text] of Object.entries(kinds)) {
      const lines = shown.marks.filter(([mark]) => mark === kind);
      assert.ok(lines.length > 0, `no line marked ${kind}`);
      for (const [, line] of lines) {
        assert.match(line, text, `a line marked ${kind}`);
      }
      // Every line of the output that reads as this kind is marked so.
      const all = shown.text.split('\n').filter((line) => text.test(`${line}\n`)).length;
      assert.equal(lines.length, all, `lines that read as ${kind}`);
    }
    assert.equal(shown.marks.filter(([mark]) => mark === 'dad').length, 1);
    const looks = await page.evaluate((names) => {
      const style = (element) => {
        const s = getComputedStyle(element);
        return { color: s.color, background: s.backgroundColor, weight: s.fontWeight, size: s.fontSize,
          border: `${s.borderLeftStyle} ${s.borderLeftWidth} ${s.borderTopStyle} ${s.borderTopWidth}` };
      };
      const lines = [...document.querySelectorAll('#transcript > div > div > div')];
      const plain = style(lines.find((line) => !line.className));
      const generated = lines.filter((line) => ['::before', '::after'].some((at) =>
        getComputedStyle(line, at).content !== 'none')).length;
      return { plain, generated, kinds: Object.fromEntries(names.map((name) =>
        [name, style(document.querySelector(`#transcript div.${name.replace(' ', '.')}`))])) };
    }, Object.keys(kinds));
    assert.equal(looks.generated, 0, 'text made by the style');
    const seen = new Set();
    for (const [kind, look] of Object.entries(looks.kinds)) {
      assert.notEqual(look.color, looks.plain.color, `${kind}: its colour`);
      const cues = ['background', 'weight', 'size', 'border'].filter((cue) => look[cue] !== looks.plain[cue]);
      assert.ok(cues.length >= 1, `${kind}: no cue but colour`);
      seen.add(JSON.stringify(look));
    }
    assert.equal(seen.size, Object.keys(kinds).length, 'two kinds of feedback look alike');
  }));

test('served, the page keeps its own files for offline use, and nothing else, and can be installed', async () => {
  const { url } = started.server;
  const opened = await Page.open(started.browser, url, start, phone);
  try {
    const { page } = opened;
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
    const kept = await page.evaluate(async () => {
      const urls = [];
      for (const name of await caches.keys()) {
        const store = await caches.open(name);
        urls.push(...(await store.keys()).map((request) => request.url));
      }
      return urls.sort();
    });
    assert.deepEqual(kept, [url, `${url}icon.png`, `${url}manifest.webmanifest`]);
    // Chromium only: installability, as its DevTools protocol reports it;
    // the tests' browser contexts are all private windows, where nothing
    // can be installed, and that is all it may find.
    const devtools = await opened.context.newCDPSession(page);
    const { installabilityErrors } = await devtools.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors.map((e) => e.errorId), ['in-incognito']);
    const { url: manifest } = await devtools.send('Page.getAppManifest');
    assert.equal(manifest, `${url}manifest.webmanifest`);
    // Offline, the page opens again, as itself and with a query, and plays.
    await opened.context.setOffline(true);
    for (const again of [url, `${url}index.html?from=home`]) {
      await page.goto(again);
      await opened.waiting();
      await opened.type('T');
      const shown = await opened.transcript();
      assert.equal(`${shown.output}\n`, native(['T'], start).output, again);
    }
    assert.deepEqual(opened.errors, []);
    assert.deepEqual(await opened.violations(), []);
  } finally {
    await opened.close();
  }
});

test('opened from disk, the page registers no worker, links no manifest and reports no error', () =>
  withpage(async (opened) => {
    await opened.type('T');
    assert.equal(await opened.page.evaluate(() => document.querySelectorAll('link[rel=manifest]').length), 0);
    assert.deepEqual(opened.errors, []);
    assert.deepEqual(opened.afterload, []);
  }));

test('leaving the page asks first once an answer is sent, and not before', () =>
  withpage(async (opened) => {
    const { page } = opened;
    const asked = [];
    page.on('dialog', (dialog) => {
      asked.push(dialog.type());
      dialog.dismiss();
    });
    await page.reload();
    await opened.waiting();
    assert.deepEqual(asked, []);
    await opened.type('T');
    await page.close({ runBeforeUnload: true });
    await page.waitForFunction(() => true);
    for (let n = 0; n < 50 && asked.length === 0; n++) {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.deepEqual(asked, ['beforeunload']);
    // Staying keeps the game.
    assert.equal(page.isClosed(), false);
    assert.deepEqual((await opened.transcript()).echoes, ['T\n']);
  }));

test('each new question is in view from its first line, to its prompt when it fits, on every screen, and'
  + ' a wrapped meaning hangs under its first character', async () => {
  const sizes = [small, phone, sideways, { ...phone, viewport: { width: 568, height: 320 } }, desktop];
  // Level 1 and Level 2 passed twice, with a failed Level 2 block.
  const lines = goodinput(start, 100, [45, 46, 47]);
  for (const device of sizes) {
    const { width, height } = device.viewport;
    let wrapped = 0;
    await withpage(async (opened) => {
      for (const line of lines) {
        await opened.sendAll([line]);
        const view = await opened.page.evaluate(() => {
          const transcript = document.getElementById('transcript');
          const box = transcript.getBoundingClientRect();
          const lines = [...transcript.querySelectorAll(':scope > div > div > div')];
          const last = lines.at(-1);
          if (!/>> $/.test(last.textContent)) {
            return null;
          }
          const first = lines.findLast((line) => line.textContent.startsWith("'"));
          const top = first.getBoundingClientRect().top;
          const bottom = last.getBoundingClientRect().bottom;
          const room = transcript.clientHeight;
          // Wrapped meanings: every line box of the meaning starts where
          // its first one does.
          const hanging = [];
          for (const slot of lines.slice(lines.indexOf(first) + 1, -1)) {
            const meaning = slot.querySelector('.meaning') ?? slot;
            const range = document.createRange();
            range.selectNodeContents(meaning);
            // From the meaning's first character, not a blank before it.
            if (meaning.firstChild?.nodeType === Node.TEXT_NODE) {
              range.setStart(meaning.firstChild, meaning.firstChild.data.search(/\S|$/));
            }
            // The left of each line box: its leftmost fragment.
            const lefts = new Map();
            for (const rect of range.getClientRects()) {
              const top = Math.round(rect.top);
              lefts.set(top, Math.min(lefts.get(top) ?? Infinity, Math.round(rect.left)));
            }
            hanging.push([...lefts.values()]);
          }
          return { text: first.textContent, top: top - box.top, bottom: box.bottom - bottom,
            fits: bottom - top <= room, hanging };
        });
        if (view === null) {
          continue;
        }
        assert.ok(view.top >= -1, `${width}x${height}: ${view.text} starts ${-view.top} pixels above the top`);
        if (view.fits) {
          assert.ok(view.bottom >= -1, `${width}x${height}: the prompt of ${view.text} is out of view`);
        }
        for (const lefts of view.hanging) {
          if (lefts.length > 1) {
            wrapped += 1;
            assert.ok(lefts.every((left) => left === lefts[0]), `${width}x${height}: a meaning of ${view.text}`
              + ` wraps to the left edge (${lefts})`);
          }
        }
      }
    }, { device });
    if (width === 320) {
      assert.ok(wrapped > 0, 'no wrapped meaning on the small phone');
    }
  }
});

test('the child can scroll the transcript back, and it stays there', () =>
  withpage(async (opened) => {
    const { page } = opened;
    await opened.sendAll(goodinput(start, 30));
    const box = await page.locator('#transcript').boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.wheel(0, -100000);
    await page.waitForFunction(() => document.getElementById('transcript').scrollTop === 0);
    await new Promise((resolve) => setTimeout(resolve, 300));
    const back = await page.evaluate(() => {
      const transcript = document.getElementById('transcript');
      const first = transcript.querySelector('div > div > div').getBoundingClientRect();
      return { top: transcript.scrollTop, first: first.top >= transcript.getBoundingClientRect().top };
    });
    assert.deepEqual(back, { top: 0, first: true });
  }));

test('screenshots of each state, on phones and a desktop, in the build tree', async () => {
  const devices = { phone, small, sideways, desktop };
  // Each a good player's lines up to it: a game is 40 answers and the
  // pause after the win.
  const states = {
    truefalse: [], wrong_pause: goodinput(start, 1, [0]), level_up_choice: goodinput(start, 20),
    failed_block: goodinput(start, 23, [0, 2, 4]), win: goodinput(start, 40), dad: goodinput(start, 163),
  };
  for (const [which, device] of Object.entries(devices)) {
    for (const [state, lines] of Object.entries(states)) {
      await withpage(async (opened) => {
        await opened.sendAll(lines);
        await opened.page.screenshot({ path: path.join(artifacts, `${state}_${which}.png`) });
      }, { device });
    }
  }
});
