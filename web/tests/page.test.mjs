// The page as a child, a parent, a screen reader and a browser's security
// checks meet it: nothing sent before the drill is ready, words when it
// cannot start, keys that fit each read and are large enough to tap, a
// double tap that cannot skip a pause, marked feedback, each question in
// view, a phone's width, tabs at 8 columns, the keyboard alone, offline
// use and a home screen when served, a question before leaving mid-game,
// no accessibility violation, a policy that runs nothing but the page's
// own script and style, no settings, and a screenshot of each state.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

import {
  Page, artifacts, browserAndServer, desktop, engine, fileUrl, goodinput, keySelector, leftOut, native, pageDir,
  phone, phoneOr, second, serve, withPage,
} from './support.mjs';

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const started = browserAndServer();

const start = second('2026-12-18T15:00:00');

// A small phone, and a phone held sideways.
const small = { ...phone, viewport: { width: 320, height: 568 } };
const sideways = { ...phone, viewport: { width: 740, height: 360 } };

// The phones to play on, where the engine can emulate them; else a
// desktop, said in t's output.
const phones = (t, ...devices) => (engine.can.phone ? devices : [phoneOr(t)]);

// Says in t's output that the engine cannot make a check, and why; the
// test's own checks are made in the other engines.
const chromiumOnly = (t, check) => !engine.can.devtools && leftOut(t, `${check} (Chromium's DevTools protocol only)`);

// Opens the page, runs check on it and closes it.
const withpage = (check, options = {}) => withPage(started.browser, check, { seconds: start, ...options });

test('the answer field is focused, labelled, and the transcript is a polite live region', () =>
  withpage(async (page) => {
    assert.equal(await page.evaluate(() => document.activeElement.id), 'answer');
    assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('label')]
      .filter((label) => label.textContent.startsWith('Your answer')).map((label) => label.control?.id)),
    ['answer']);
    assert.deepEqual(await page.evaluate(() => {
      const log = document.getElementById('transcript');
      return [log.getAttribute('role'), log.getAttribute('aria-live')];
    }), ['log', 'polite']);
  }));

test('axe finds no violation, on a desktop and on a phone, at each kind of read and of feedback', async (t) => {
  // Answers and pauses, so that the transcript holds echoes; the pause
  // after a wrong answer; and, after a failed block (20
  // answers, 3 pauses) and four wins (41 lines each), with every kind of
  // feedback shown, the first multiple-choice question of the fifth game.
  const states = [['T', '', 'F', ''], goodinput(start, 1, [0]), goodinput(start, 207, [0, 2, 4])];
  if (!engine.can.phone) {
    leftOut(t, 'axe on a phone (none can be emulated)');
  }
  for (const device of engine.can.phone ? [desktop, phone] : [desktop]) {
    for (const lines of states) {
      await withpage(async (opened) => {
        await opened.sendAll(lines);
        await opened.waitFor(() => [...document.querySelectorAll('.keys button')].every((b) =>
          b.closest('[hidden]') || !b.disabled));
        await opened.inject(axeSource);
        const found = await opened.evaluate(async () => (await window.axe.run(document)).violations
          .map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`));
        assert.deepEqual(found, [], `${device.viewport.width} pixels wide, at ${(await opened.keys()).prompt}`);
      }, { device });
    }
  }
});

test('on phones the field, Send and every key offered are at least 48 pixels square and on screen, and a long'
  + ' unbroken line scrolls nothing sideways', { skip: !engine.can.phone && `${engine.name} cannot emulate a phone` },
async () => {
  // A true/false question, the pause after a wrong answer, and a
  // multiple-choice question.
  const states = { truefalse: [], pause: goodinput(start, 1, [0]), choice: goodinput(start, 20) };
  for (const device of [phone, small, sideways]) {
    const width = device.viewport.width;
    for (const [state, lines] of Object.entries(states)) {
      await withpage(async (opened) => {
        await opened.sendAll(lines);
        await opened.keysOn();
        const controls = await opened.evaluate(() => [...document.querySelectorAll('form input, form button')]
          .filter((e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden').map((e) => {
            const box = e.getBoundingClientRect();
            return { html: e.outerHTML, x: box.x, width: box.width, height: box.height };
          }));
        for (const box of controls) {
          assert.ok(box.width >= 48 && box.height >= 48, `${box.html} is ${box.width} by ${box.height} at ${width}`);
          assert.ok(box.x >= 0 && box.x + box.width <= width, 'a control beyond the screen');
        }
        assert.equal(controls.length, { truefalse: 4, pause: 3, choice: 6 }[state], `${state} at ${width}`);
        if (state === 'truefalse') {
          // A long unbroken line, as a child leaning on a key would send.
          await opened.sendAll(['T'.repeat(5000)]);
          const widths = await opened.evaluate(() => ({
            page: document.documentElement.scrollWidth,
            transcript: document.getElementById('transcript').scrollWidth,
            shown: document.getElementById('transcript').clientWidth,
          }));
          assert.deepEqual(widths, { page: width, transcript: widths.shown, shown: widths.shown });
        }
      }, { device });
    }
  }
});

test('the newest line stays in view as the transcript grows', (t) =>
  withpage(async (opened) => {
    // Typed answers first, then, sent straight from the page's form, enough
    // to fill the screen many times over and more than one section of
    // the transcript's blocks of lines.
    // In view: the newest line, or, where the lines from the newest
    // question, wrong answer or block report on do not fit, the first of
    // them at the top.
    const inview = () => opened.evaluate(() => {
      const transcript = document.getElementById('transcript');
      const lines = [...transcript.querySelectorAll(':scope > div > div > div')];
      const last = lines.at(-1).getBoundingClientRect();
      const from = lines.findLast((line) => /\b(question|wrong|score)\b/.test(line.className))
        ?.getBoundingClientRect();
      const box = transcript.getBoundingClientRect();
      const shown = (line) => line.top >= box.top - 1 && line.bottom <= box.bottom + 1;
      return { sections: transcript.children.length,
        inview: from && last.bottom - from.top > transcript.clientHeight ? shown(from) : shown(last) };
    });
    for (let n = 0; n < 30; n++) {
      await opened.type(n % 3 === 0 ? 'R' : 'T');
      assert.ok((await inview()).inview, `after ${n + 1} typed answers the newest line is out of view`);
    }
    let view;
    for (let n = 0; n < 20; n++) {
      // Once the drill waits again, and a frame later.
      await opened.sendAll(Array.from({ length: 50 }, (_, k) => (k % 3 === 0 ? 'R' : 'T')));
      await opened.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
      view = await inview();
      assert.ok(view.inview, `after ${50 * (n + 1)} more answers the newest line is out of view`);
    }
    assert.ok(view.sections > 1, 'the transcript never grew past one section');
    // A section is skipped once it is past and out of view, at the height
    // it had when the next one started, whatever the last frame laid out:
    // answers one at a time up to a new section, whose first lines and
    // the end of the past one come in the same answer, and the newest
    // line still in view frames later.
    const sectionLines = 16 * 128;  // the page's: 16 blocks of 128 lines
    const room = () => opened.evaluate((most) => most -
      document.querySelectorAll('#transcript > :last-child > div > div').length, sectionLines);
    while (await room() > 200) {
      await opened.sendAll(Array.from({ length: 20 }, () => 'T'));
    }
    const sections = view.sections;
    for (let n = 0; n < 200 && view.sections === sections; n++) {
      await opened.sendAll(['T']);
      await opened.evaluate(() => new Promise((resolve) =>
        requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 0)))));
      view = await inview();
      assert.ok(view.inview, `${n + 1} answers into the end of a section the newest line is out of view`);
    }
    assert.ok(view.sections > sections, 'no new section started');
    // Every section is past, and so skipped out of view, but the newest,
    // where the lines go.
    const past = await opened.evaluate(() => [...document.getElementById('transcript').children]
      .map((section) => section.className === 'past'));
    assert.deepEqual(past, past.map((_, i) => i < past.length - 1), 'the past sections');
  }, { device: phoneOr(t) }));

test('a tab moves to the next multiple of 8 columns', () =>
  withpage(async (opened) => {
    // Level 1 passed with good answers, to reach the tabbed slots.
    for (const line of goodinput(start, 20)) {
      await opened.type(line);
    }
    const columns = await opened.evaluate(() => {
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

test('the keyboard alone plays: Enter sends the field, Tab reaches Send and each key offered, and after a key the'
  + ' focus is on the first key of the next read, whatever its kind', () =>
  withpage(async (opened) => {
    // A right answer, so that the next read is a true/false question too.
    const [first, second_] = goodinput(start, 2);
    await opened.type(first);
    const reached = [];
    for (let n = 0; n < 3; n++) {
      await opened.press('Tab');
      reached.push(await opened.evaluate(() => document.activeElement.textContent));
    }
    assert.deepEqual(reached, ['Send', '\u2713 1 true', '\u2717 0 false']);
    // Space on the wrong key, once the keys are on: the pause, its key
    // focused; Enter on that, once it is on: the next question, its first
    // key focused.
    const wrong = second_ === 'T' ? '0' : '1';
    if (wrong === '1') {
      await opened.press('Shift+Tab');
    }
    await opened.keysOn();
    await opened.press('Space');
    await opened.waiting(2);
    const focused = () => opened.evaluate(() => document.activeElement.getAttribute('data-line'));
    assert.equal(await focused(), '', 'the focus after a key that leads to a pause');
    // Pressed before it comes on, the key does nothing (as it stood when
    // the key went down, which the page records).
    await opened.evaluate(() => {
      addEventListener('keydown', (event) => {
        window.brillowenOnAtPress = event.target.getAttribute('aria-disabled') === 'false';
      }, { capture: true, once: true });
    });
    await opened.press('Enter');
    await opened.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
    const wasOn = await opened.evaluate(() => window.brillowenOnAtPress);
    assert.equal((await opened.transcript()).echoes.length, wasOn ? 3 : 2, 'a key pressed before it was on');
    if (!wasOn) {
      await opened.keysOn();
      await opened.press('Enter');
    }
    await opened.waiting(3);
    assert.equal(await focused(), '1', 'the focus after the pause');
    // Typed again: Enter on Send sends the field as typed.
    await opened.evaluate(() => document.getElementById('answer').focus());
    await opened.keyboard(' t f');
    await opened.press('Tab');
    await opened.keysOn();
    await opened.press('Enter');
    await opened.waiting(4);
    const { echoes } = await opened.transcript();
    assert.deepEqual(echoes, [`${first}\n`, `${wrong}\n`, '\n', ' t f\n']);
  }));

test('after a key used from the keyboard at the level-up and at Level 2, the focus is on the first key of the'
  + ' next multiple-choice question', () =>
  withpage(async (opened) => {
    // Level 1 passed but for its last question, each answer right.
    const lines = goodinput(start, 21);
    await opened.sendAll(lines.slice(0, 19));
    const key = (line) => keySelector({ T: '1', F: '0' }[line] ?? line);
    // Enter on the last true/false question's key, then Space on a slot's.
    for (const [n, press] of [[19, 'Enter'], [20, 'Space']]) {
      await opened.keysOn();
      await opened.evaluate((css) => document.querySelector(css).focus(), key(lines[n]));
      await opened.press(press);
      await opened.waiting(n + 1);
      const focused = await opened.evaluate(() => [document.activeElement.getAttribute('data-line'),
        document.activeElement.closest('.keys > div')?.className]);
      assert.deepEqual(focused, ['0', 'choice'], `the focus after ${press} on the key of ${lines[n]}`);
    }
  }));

test('Send sends the field as it stands, but an empty field only at a pause: a tap on Send never answers a'
  + ' question', (t) =>
  withpage(async (opened) => {
    const [first] = goodinput(start, 1);
    const wrong = first === 'T' ? 'F' : 'T';
    // Empty at a question: nothing, twice. The question still waits.
    for (let n = 0; n < 2; n++) {
      await opened.keysOn();
      await opened.click('#send');
    }
    assert.deepEqual((await opened.transcript()).echoes, []);
    // A wrong answer typed and sent; then empty at its pause: go on.
    await opened.clickSend(wrong);
    await opened.clickSend('');
    await opened.clickSend(' 1 x');
    const { echoes } = await opened.transcript();
    assert.deepEqual(echoes, [`${wrong}\n`, '\n', ' 1 x\n']);
    assert.equal(await opened.evaluate(() => document.getElementById('answer').value), '');
  }, { device: phoneOr(t) }));

// In the page: what a phone's keyboard and a screen reader take from each
// control and message: its role, live setting, label, name (its
// aria-label, else its text without what is hidden from screen readers)
// and the attributes they read; the name of the multiple-choice keys'
// group is the text of the element that labels it.
function inventory() {
  const named = (element) => {
    const copy = element.cloneNode(true);
    copy.querySelectorAll('[aria-hidden="true"]').forEach((hidden) => hidden.remove());
    return element.getAttribute('aria-label') ?? copy.textContent.trim();
  };
  const choice = document.querySelector('.keys > .choice');
  const attributes = (element, names) => Object.fromEntries(names.map((name) => [name, element.getAttribute(name)]));
  const field = document.getElementById('answer');
  return {
    field: { ...attributes(field, ['type', 'autocomplete', 'autocapitalize', 'autocorrect', 'spellcheck',
      'inputmode', 'enterkeyhint']), label: field.labels[0]?.textContent, disabled: field.disabled },
    send: { ...attributes(document.getElementById('send'), ['type', 'aria-disabled']),
      name: named(document.getElementById('send')) },
    keys: { ...attributes(document.querySelector('.keys'), ['role', 'aria-label']),
      offered: [...document.querySelectorAll('.keys > div:not([hidden]) button')].map((key) => ({
        ...attributes(key, ['type', 'aria-disabled']), name: named(key) })),
      hidden: [...document.querySelectorAll('.keys > div[hidden]')].length },
    choice: { ...attributes(choice, ['role', 'aria-labelledby']),
      name: document.getElementById(choice.getAttribute('aria-labelledby'))?.textContent ?? null },
    transcript: attributes(document.getElementById('transcript'), ['role', 'aria-live', 'aria-label', 'tabindex',
      'aria-busy']),
    status: attributes(document.getElementById('status'), ['role']),
    news: attributes(document.getElementById('news'), ['role', 'aria-live']),
    word: attributes(document.getElementById('word'), ['role', 'aria-live']),
    strip: attributes(document.getElementById('standing'), ['role', 'aria-live']),
    late: attributes(document.querySelector('.late'), ['role']),
  };
}

test('every control and message carries what a phone\'s keyboard and a screen reader rely on, at each kind of'
  + ' read, its keys off as it comes and then on', (t) =>
  withpage(async (opened) => {
    // A right answer, a wrong one (its pause), then on to Level 2, where
    // each slot's key is named by its number and meaning, and their group
    // by the term, as the transcript prints them.
    const good = goodinput(start, 22, [1]);
    const slots = async () => {
      const { output } = await opened.transcript();
      return { term: [...output.matchAll(/^'(.*)' =$/gm)].at(-1)[1],
        names: [...output.matchAll(/^\t\[(\d)\] ?'(.*)' =$/gm)].slice(-4).map(([, k, meaning]) => `${k}: ${meaning}`) };
    };
    const reads = [['truefalse', good.slice(0, 1), async () => ({ term: '', names: ['1 true', '0 false'] })],
      ['pause', good.slice(1, 2), async () => ({ term: '', names: ['go on'] })], ['choice', good.slice(2, 21), slots]];
    const still = {
      field: { type: 'text', autocomplete: 'off', autocapitalize: 'none', autocorrect: 'off', spellcheck: 'false',
        inputmode: 'text', enterkeyhint: 'send', label: 'Your answer (Enter sends it)', disabled: false },
      transcript: { role: 'log', 'aria-live': 'polite', 'aria-label': 'Drill', tabindex: '0', 'aria-busy': 'false' },
      status: { role: 'status' },
      news: { role: 'status', 'aria-live': 'polite' },
      word: { role: 'status', 'aria-live': 'polite' },
      strip: { role: null, 'aria-live': null },
      late: { role: 'status' },
    };
    await opened.inject(`window.brillowenInventory = ${inventory};`);
    for (const [kind, lines, shown] of reads) {
      // Taken as the lines are sent, when the read has only just come.
      const off = await opened.sends(opened.evaluate((all) => {
        const form = document.getElementById('answer-form');
        const field = document.getElementById('answer');
        for (const line of all) {
          field.value = line;
          form.requestSubmit();
        }
        return window.brillowenInventory();
      }, lines), lines.length);
      await opened.keysOn();
      const on = await opened.evaluate(() => window.brillowenInventory());
      const { term, names } = await shown();
      for (const [state, found] of [['off', off], ['on', on]]) {
        const disabled = state === 'on' ? 'false' : 'true';
        assert.deepEqual(found, {
          ...still,
          send: { type: 'button', 'aria-disabled': disabled, name: 'Send' },
          keys: { role: 'group', 'aria-label': 'Answer keys', hidden: 2,
            offered: names.map((name) => ({ type: 'button', 'aria-disabled': disabled, name })) },
          choice: { role: 'group', 'aria-labelledby': 'asked', name: term },
        }, `${kind}, its keys ${state}`);
      }
    }
  }, { device: phoneOr(t) }));

test('a tap on a button leaves the focus, and the phone\'s keyboard, where they were', (t) =>
  withpage(async (opened) => {
    const page = opened;
    const [first, second_] = goodinput(start, 2);
    const tf = (line) => ({ T: '1', F: '0' }[line]);
    // The field tapped first, as a child about to type does.
    await opened.focusField();
    await opened.tap(tf(first));
    assert.equal(await page.evaluate(() => document.activeElement.id), 'answer');
    await page.evaluate(() => document.activeElement.blur());
    await opened.tap(tf(second_));
    assert.equal(await page.evaluate(() => document.activeElement.tagName), 'BODY');
    assert.deepEqual((await opened.transcript()).echoes, [`${tf(first)}\n`, `${tf(second_)}\n`]);
  }, { device: phoneOr(t) }));

test('the security policy allows only the page\'s own script and style, by hash, WebAssembly, and its worker',
  (t) => withpage(async (opened) => {
    const policy = await opened.evaluate(() => document
      .querySelector('meta[http-equiv="Content-Security-Policy"]').getAttribute('content'));
    assert.match(policy, /^default-src 'none'; script-src 'sha256-[A-Za-z0-9+/]{43}=' 'wasm-unsafe-eval'; style-src 'sha256-[A-Za-z0-9+/]{43}='; img-src 'self' data:; worker-src 'self'; manifest-src 'self'; base-uri 'none'; form-action 'none'$/);
    // The one script of the page is its own, inside it.
    assert.deepEqual(await opened.evaluate(() => [...document.scripts].map((script) => script.src)), ['']);
    // The page's own style applies under it.
    assert.equal(await opened.evaluate(() => getComputedStyle(document.getElementById('transcript'))
      .whiteSpace), 'pre-wrap');
    assert.deepEqual(await opened.violations(), []);
    if (!engine.can.loadErrors) {
      leftOut(t, 'breaches of the security policy while the page loads');
    }
    // Script, style and requests of anyone else's are refused.
    await opened.evaluate(() => {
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
    await opened.waitFor(() => window.brillowenViolations.length >= 3);
    assert.deepEqual((await opened.violations()).sort(), ['img-src https://example.org/pixel.png',
      'script-src-elem inline', 'style-src-elem inline']);
    assert.equal(await opened.evaluate(() => window.brillowenRan ?? null), null);
    assert.notEqual(await opened.evaluate(() => getComputedStyle(document.body).display), 'none');
    if (opened.refused) {
      assert.deepEqual(opened.refused, ['https://example.org/pixel.png csp']);
    } else {
      leftOut(t, 'the requests the browser refused (it does not name them)');
    }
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
  + ' is loading', { skip: !engine.can.held && `${engine.name}: its driver does not come back from opening`
    + ' a page whose script is held back' }, async (t) => {
  let release;
  started.server.hold = new Promise((resolve) => {
    release = resolve;
  });
  const url = started.server.url;
  const device = phoneOr(t);
  const opened = await Page.open(started.browser, url, start, device, { ready: false });
  try {
    // The page so far: up to its script, which is held back.
    await opened.waitFor(() => document.querySelector('.keys') !== null);
    const early = await opened.keys();
    assert.equal(early.status, 'Loading the drill\u2026');
    // The word about a damaged copy stands after the script: not yet come.
    assert.equal(await opened.evaluate(() => document.querySelector('.late')), null);
    assert.deepEqual([early.field, early.send, early.offered], [false, false, []]);
    if (engine.can.devtools) {
      // A screenshot through its DevTools protocol, which does not wait for
      // the page to finish loading.
      const devtools = await opened.devtools();
      const { data } = await devtools.send('Page.captureScreenshot');
      fs.writeFileSync(path.join(artifacts, 'loading_phone.png'), Buffer.from(data, 'base64'));
    } else {
      chromiumOnly(t, 'the screenshot of the page while it loads');
    }
    // A child taps the field, types, presses Enter, taps Send and where the
    // keys will be.
    for (const selector of ['#answer', '#send', '.keys']) {
      const box = await opened.box(selector);
      await opened.tapAt(box.x + box.width / 2, box.y + box.height / 2);
    }
    await opened.keyboard('T');
    await opened.press('Enter');
    assert.equal(await opened.url(), url);
    release();
    await opened.loadedFully();
    await opened.waiting();
    const shown = await opened.transcript();
    assert.deepEqual(shown.echoes, []);
    assert.equal(`${shown.output}\n`, native([], start).output);
    const ready = await opened.keys();
    assert.deepEqual([ready.field, ready.send, ready.offered, ready.status], [true, true, ['1', '0'], '']);
    assert.equal(await opened.evaluate(() => document.getElementById('answer').value), '');
    if (opened.requests) {
      assert.deepEqual([opened.requests.filter((r) => r.endsWith('/')), opened.afterload.filter((r) =>
        r.endsWith('/'))], [[url], []], 'a navigation');
    } else {
      leftOut(t, 'the requests the browser made (it reports none); the address and the drill checked');
    }
    assert.deepEqual(await opened.allErrors(), []);
  } finally {
    started.server.hold = undefined;
    release();
    await opened.close();
  }
});

test('a page that cannot start says why, in words, with its controls off', async (t) => {
  const cases = [
    { name: 'no_javascript', options: { javaScript: false }, says: /JavaScript is turned off/, needs: 'noScript' },
    { name: 'no_webassembly', options: { init: () => delete window.WebAssembly }, says: /cannot run WebAssembly/,
      needs: 'init' },
    { name: 'script_fails', says: /stopped with an error/, needs: 'init',
      options: { init: () => {
        WebAssembly.Module = function () {
          throw new WebAssembly.CompileError('refused');
        };
      } } },
  ];
  const devices = engine.can.phone ? [[phone, 'phone'], [desktop, 'desktop']] : [[desktop, 'desktop']];
  for (const c of cases) {
    if (!engine.can[c.needs]) {
      leftOut(t, `${c.name}: ${c.needs === 'init' ? 'no script can run before the page\'s own'
        : 'the page\'s script cannot be turned off (its driver has no such setting)'}`);
      continue;
    }
    for (const [device, which] of devices) {
      const opened = await Page.open(started.browser, fileUrl, start, device, { ready: false, ...c.options });
      try {
        await opened.loadedFully();
        await opened.waitFor(() => document.querySelector('.problem')?.getClientRects().length > 0);
        const keys = c.options.javaScript === false
          ? await opened.evaluate(() => ({
            problems: [document.querySelector('noscript > p').textContent.replace(/\s+/g, ' ')],
            status: document.getElementById('status').getClientRects().length > 0 ? 'shown' : '' }))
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
        assert.equal(await opened.evaluate(() => document.getElementById('transcript').textContent), '', c.name);
        await opened.screenshot(path.join(artifacts, `${engine.name}_${c.name}_${which}.png`));
      } finally {
        await opened.close();
      }
    }
  }
});

test('a damaged copy, its script refused by the security policy, says so after a while', async (t) => {
  const damaged = fs.mkdtempSync(path.join(os.tmpdir(), 'brillowen-damaged-'));
  const page = fs.readFileSync(path.join(pageDir, 'index.html'), 'utf8');
  // The script changed by one blank at its start, as a bad copy might.
  assert.equal(page.split('<script>').length, 2);
  fs.writeFileSync(path.join(damaged, 'index.html'), page.replace('<script>', '<script> '));
  const opened = await Page.open(started.browser, pathToFileURL(path.join(damaged, 'index.html')).href, start,
    phoneOr(t), { ready: false });
  try {
    await opened.loadedFully();
    const late = () => opened.evaluate(() => getComputedStyle(document.querySelector('.late')).visibility);
    assert.equal(await late(), 'hidden');
    // The while, run at once: the style's own timer, moved to just before
    // its delay, where a slow but sound load may still be, then past it.
    for (const [at, visibility] of [[11000, 'hidden'], [13000, 'visible']]) {
      await opened.evaluate((time) => document.getAnimations().forEach((animation) => {
        animation.currentTime = time;
      }), at);
      assert.equal(await late(), visibility, `after ${at} ms`);
    }
    const keys = await opened.keys();
    assert.equal(keys.status, 'Loading the drill\u2026');
    assert.deepEqual(keys.problems, ['Still nothing? This copy of the page may be damaged: fetch a fresh copy of the'
      + ' page, or open it in another browser.']);
    assert.deepEqual([keys.field, keys.send, keys.offered], [false, false, []]);
    if (engine.can.loadErrors) {
      assert.deepEqual(await opened.violations(), ['script-src-elem inline']);
    } else {
      leftOut(t, 'the breach of the security policy while the page loads');
    }
    await opened.screenshot(path.join(artifacts, `${engine.name}_damaged_phone.png`));
  } finally {
    await opened.close();
    fs.rmSync(damaged, { recursive: true });
  }
  // A sound copy, long after it started, says nothing of the kind.
  await withpage(async (sound) => {
    await sound.evaluate(() => document.getAnimations().forEach((animation) => {
      animation.currentTime = 13000;
    }));
    assert.deepEqual((await sound.keys()).problems, [], 'a sound copy');
  }, { device: phoneOr(t) });
});

// The lines of a session that reach every kind of feedback: a failed
// block (three wrong answers, each with its pause), a block passed at
// exactly 90%, then four games won, the fourth with the line that sends
// for dad.
const everything = goodinput(start, 200, [0, 2, 4, 26, 30]);

test('each kind of feedback is marked in colour and one more cue, outside the text', () =>
  withpage(async (opened) => {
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
    const looks = await opened.evaluate((names) => {
      const style = (element) => {
        const s = getComputedStyle(element);
        return { color: s.color, background: s.backgroundColor, weight: s.fontWeight, size: s.fontSize,
          border: `${s.borderLeftStyle} ${s.borderLeftWidth} ${s.borderTopStyle} ${s.borderTopWidth}` };
      };
      const lines = [...document.querySelectorAll('#transcript > div > div > div')];
      const plain = style(lines.find((line) => !line.className));
      // Text that the style makes anywhere in the transcript, but the words
      // a screen reader hears of a line, before it and out of sight, which
      // an engine gives as the attribute they come from or as the words.
      const generated = [...document.querySelectorAll('#transcript *')].flatMap((element) =>
        ['::before', '::after'].filter((at) => {
          const made = getComputedStyle(element, at);
          if (['none', 'normal'].includes(made.content)) {
            return false;
          }
          const words = element.getAttribute('data-heard');
          return !(at === '::before' && words !== null &&
            ['attr(data-heard)', JSON.stringify(words)].includes(made.content) && made.position === 'absolute' &&
            parseFloat(made.width) <= 1 && parseFloat(made.height) <= 1 && made.overflow === 'hidden');
        }).map((at) => `${element.outerHTML.slice(0, 120)} ${at} ${getComputedStyle(element, at).content}`));
      return { plain, generated, kinds: Object.fromEntries(names.map((name) =>
        [name, style(document.querySelector(`#transcript div.${name.replace(' ', '.')}`))])) };
    }, Object.keys(kinds));
    assert.deepEqual(looks.generated, [], 'text made by the style');
    const seen = new Set();
    for (const [kind, look] of Object.entries(looks.kinds)) {
      assert.notEqual(look.color, looks.plain.color, `${kind}: its colour`);
      const cues = ['background', 'weight', 'size', 'border'].filter((cue) => look[cue] !== looks.plain[cue]);
      assert.ok(cues.length >= 1, `${kind}: no cue but colour`);
      seen.add(JSON.stringify(look));
    }
    assert.equal(seen.size, Object.keys(kinds).length, 'two kinds of feedback look alike');
  }));

test('served, the page keeps its own files for offline use, and nothing else, and can be installed', async (t) => {
  const family = await line(started.server);
  const { url } = family;
  const opened = await Page.open(started.browser, url, start, phoneOr(t));
  try {
    await opened.waitFor(() => navigator.serviceWorker.controller !== null);
    const kept = await opened.evaluate(async () => {
      const urls = [];
      for (const name of await caches.keys()) {
        const store = await caches.open(name);
        urls.push(...(await store.keys()).map((request) => request.url));
      }
      return urls.sort();
    });
    assert.deepEqual(kept, [url, `${url}apple-touch-icon.png`, `${url}icon-maskable.png`, `${url}icon.png`,
      `${url}manifest.webmanifest`]);
    if (engine.can.devtools) {
      // Installability, as its DevTools protocol reports it; the tests'
      // browser contexts are all private windows, where nothing can be
      // installed, and that is all it may find.
      const devtools = await opened.devtools();
      const { installabilityErrors } = await devtools.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors.map((e) => e.errorId), ['in-incognito']);
      const { url: manifest } = await devtools.send('Page.getAppManifest');
      assert.equal(manifest, `${url}manifest.webmanifest`);
    } else {
      chromiumOnly(t, 'installability and the manifest the browser found');
    }
    // Offline, the host out of reach, the page opens again, as itself and
    // with a query, and plays on, the tab keeping its game.
    family.cutOff(true);
    const sent = [];
    for (const again of [url, `${url}index.html?from=home`]) {
      await opened.goto(again, sent.length);
      await opened.type('T');
      sent.push('T');
      const shown = await opened.transcript();
      assert.equal(`${shown.output}\n`, native(sent, start).output, again);
    }
    assert.deepEqual(await opened.allErrors(), []);
    assert.deepEqual(await opened.violations(), []);
  } finally {
    await opened.close();
    await family.stop();
  }
});

test('opened from disk, the page registers no worker, links no manifest and reports no error', (t) =>
  withpage(async (opened) => {
    await opened.type('T');
    assert.equal(await opened.evaluate(() => document.querySelectorAll('link[rel=manifest]').length), 0);
    assert.deepEqual(await opened.allErrors(), []);
    if (opened.afterload) {
      assert.deepEqual(opened.afterload, []);
    } else {
      leftOut(t, 'the requests the browser made (it reports none for this page)');
    }
  }));

test('the child can scroll the transcript back, and it stays there', () =>
  withpage(async (opened) => {
    await opened.sendAll(goodinput(start, 30));
    const box = await opened.box('#transcript');
    await opened.wheel(box.x + box.width / 2, box.y + box.height / 2, -100000);
    await opened.waitFor(() => document.getElementById('transcript').scrollTop === 0);
    await new Promise((resolve) => setTimeout(resolve, 300));
    const back = await opened.evaluate(() => {
      const transcript = document.getElementById('transcript');
      const first = transcript.querySelector('div > div > div').getBoundingClientRect();
      return { top: transcript.scrollTop, first: first.top >= transcript.getBoundingClientRect().top };
    });
    assert.deepEqual(back, { top: 0, first: true });
  }));

test('screenshots of each state, on phones and a desktop, in the build tree', async (t) => {
  const devices = engine.can.phone ? { phone, small, sideways, desktop } : { desktop };
  if (!engine.can.phone) {
    leftOut(t, 'the phones\' screenshots (none can be emulated)');
  }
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
        await opened.screenshot(path.join(artifacts, `${engine.name}_${state}_${which}.png`));
      }, { device });
    }
  }
});

test('the home-screen icons are drawn to their sizes, the maskable and touch ones opaque with the note inside'
  + ' the circle every mask keeps; served, the page links its manifest and touch icon, from disk neither',
async (t) => {
  const manifest = JSON.parse(fs.readFileSync(path.join(pageDir, 'manifest.webmanifest'), 'utf8'));
  assert.deepEqual(manifest.icons.map((icon) => [icon.src, icon.sizes, icon.type, icon.purpose]), [
    ['icon.png', '512x512', 'image/png', 'any'], ['icon-maskable.png', '512x512', 'image/png', 'maskable']]);
  const links = () => [...document.querySelectorAll('link[rel=manifest], link[rel=apple-touch-icon]')]
    .map((link) => [link.rel, link.href]);
  const { url } = started.server;
  await withpage(async (opened) => {
    assert.deepEqual(await opened.evaluate(links), [['manifest', `${url}manifest.webmanifest`],
      ['apple-touch-icon', `${url}apple-touch-icon.png`]]);
    // Each icon as the browser decodes it: its size, whether every pixel
    // is opaque, whether its corner is clear, and the colours outside and
    // inside the circle of 40% of its size about its middle.
    for (const [file, size, opaque] of [['icon.png', 512, false], ['icon-maskable.png', 512, true],
      ['apple-touch-icon.png', 180, true]]) {
      const seen = await opened.evaluate(async (src) => {
        const image = new Image();
        image.src = src;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.naturalWidth;
        canvas.height = image.naturalHeight;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const { width, height } = canvas;
        const { data } = context.getImageData(0, 0, width, height);
        const outside = new Set();
        const inside = new Set();
        let opaque = true;
        for (let y = 0; y < height; y++) {
          for (let x = 0; x < width; x++) {
            const at = 4 * (y * width + x);
            opaque &&= data[at + 3] === 255;
            const far = (x + 0.5 - width / 2) ** 2 + (y + 0.5 - height / 2) ** 2 > (0.4 * width) ** 2;
            (far ? outside : inside).add(data.slice(at, at + 4).join());
          }
        }
        return { width, height, opaque, corner: data[3], outside: outside.size, inside: inside.size };
      }, file);
      assert.deepEqual([seen.width, seen.height, seen.opaque], [size, size, opaque], file);
      assert.ok(seen.inside > 1, `${file}: no note`);
      if (opaque) {
        assert.equal(seen.outside, 1, `${file}: more than its ground outside the circle that masks keep`);
      } else {
        assert.equal(seen.corner, 0, `${file}: a corner that is not clear around the tile`);
      }
    }
    if (engine.can.devtools) {
      const devtools = await opened.devtools();
      const { errors } = await devtools.send('Page.getAppManifest');
      assert.deepEqual(errors, [], 'what Chromium finds wrong in the manifest');
    } else {
      chromiumOnly(t, 'the manifest as the browser reads it');
    }
  }, { url });
  await withpage(async (opened) => {
    assert.deepEqual(await opened.evaluate(links), []);
    if (opened.requests) {
      assert.deepEqual([opened.requests, opened.afterload], [[fileUrl], []], 'what the page asked for');
    } else {
      leftOut(t, 'the requests of the page opened from disk (none are reported)');
    }
  });
});

test('the page tells search engines and home screens what it is: a title, a description, its language, a'
  + ' viewport the child can zoom, and a manifest that names it in its own colours', () =>
  withpage(async (opened) => {
    const manifest = JSON.parse(fs.readFileSync(path.join(pageDir, 'manifest.webmanifest'), 'utf8'));
    const head = await opened.evaluate(() => {
      const meta = (name) => document.querySelector(`meta[name="${name}"]`)?.content ?? null;
      return { title: document.title, lang: document.documentElement.lang, description: meta('description'),
        viewport: meta('viewport'), theme: meta('theme-color'), robots: meta('robots'),
        background: getComputedStyle(document.body).backgroundColor, folder: new URL('./', location.href).href };
    });
    assert.equal(head.title, manifest.name);
    assert.equal(head.lang, manifest.lang);
    assert.ok(head.description?.startsWith('Brillowen') && head.description.length <= 160,
      `a description a search engine shows whole: ${head.description}`);
    assert.equal(head.robots, null, 'a page kept from search engines');
    assert.match(head.viewport, /^width=device-width, initial-scale=1$/);
    assert.equal(head.theme, manifest.theme_color);
    const rgb = (hex) => `rgb(${hex.match(/[0-9a-f]{2}/g).map((pair) => parseInt(pair, 16)).join(', ')})`;
    assert.equal(head.background, rgb(manifest.background_color), 'the colour shown while the page starts');
    assert.deepEqual([manifest.start_url, manifest.scope, manifest.id].map((address) =>
      new URL(address, head.folder).href), [head.folder, head.folder, head.folder]);
  }, { url: started.server.url }));

test('the drill starts within the page\'s own script, so that its first prompt is in the page before the'
  + ' browser draws it', async (t) => {
  if (!engine.can.init) {
    leftOut(t, 'what the page holds as its script ends (no script can run before the page\'s own)');
    return;
  }
  // What the transcript holds once the parser has gone past the page's
  // script to the element after it.
  const init = () => {
    new MutationObserver((changes, observer) => {
      if (changes.some((change) => [...change.addedNodes].some((node) => node.classList?.contains('late')))) {
        observer.disconnect();
        const transcript = document.getElementById('transcript');
        window.brillowenAfterScript = { busy: transcript.getAttribute('aria-busy'), text: transcript.textContent };
      }
    }).observe(document, { childList: true, subtree: true });
  };
  const opened = await Page.open(started.browser, fileUrl, start, desktop, { init });
  try {
    const first = await opened.evaluate(() => document.getElementById('transcript').textContent);
    assert.deepEqual(await opened.evaluate(() => window.brillowenAfterScript), { busy: 'false', text: first });
    await opened.type('T');
    assert.equal(`${(await opened.transcript()).output}\n`, native(['T'], start).output);
  } finally {
    await opened.close();
  }
});

// The family's line to a host: a relay on 127.0.0.1 to the server's port
// that, while cut, drops every connection and refuses each new one, as a
// phone out of reach of the network finds the host. Unlike a browser's
// offline mode, it cuts the service worker's requests in every engine.
async function line(server) {
  const connections = new Set();
  const relay = { cut: false };
  const listener = net.createServer((socket) => {
    if (relay.cut) {
      socket.destroy();
      return;
    }
    const upstream = net.connect(Number(new URL(server.url).port), '127.0.0.1');
    for (const [one, other] of [[socket, upstream], [upstream, socket]]) {
      connections.add(one);
      one.on('close', () => connections.delete(one));
      one.on('error', () => other.destroy());
      one.pipe(other);
    }
  });
  await new Promise((resolve) => listener.listen(0, '127.0.0.1', resolve));
  relay.url = `http://127.0.0.1:${listener.address().port}/`;
  relay.cutOff = (cut) => {
    relay.cut = cut;
    for (const connection of cut ? connections : []) {
      connection.destroy();
    }
  };
  relay.stop = () => new Promise((resolve) => {
    relay.cutOff(true);
    listener.close(resolve);
  });
  return relay;
}

test('a changed page put on the host replaces the kept copy once the family is online again, on that'
  + ' first visit, and the worker then keeps only the new page\'s files', async () => {
  // The host, a copy of the page's folder served, and the family's line
  // to it.
  const hosted = fs.mkdtempSync(path.join(os.tmpdir(), 'brillowen-host-'));
  fs.cpSync(pageDir, hosted, { recursive: true });
  const host = await serve(hosted);
  const family = await line(host);
  const { url } = family;
  const files = ['', 'apple-touch-icon.png', 'icon-maskable.png', 'icon.png', 'manifest.webmanifest']
    .map((file) => `${url}${file}`);
  // A new page as a fix would bring: a line more, shown at the top, and
  // the worker's store named after the new page's digest, as the build
  // names it.
  const storeOf = (worker) => /const kStore = '(brillowen-[0-9a-f]{16})';/.exec(worker)?.[1];
  const old = { page: fs.readFileSync(path.join(hosted, 'index.html'), 'utf8'),
    worker: fs.readFileSync(path.join(hosted, 'sw.js'), 'utf8') };
  assert.equal(old.page.match(/<body>/g)?.length, 1);
  const fix = { page: old.page.replace('<body>', '<body>\n<p id="fixed">This is the new copy of the page.</p>') };
  fix.name = `brillowen-${crypto.createHash('sha256').update(fix.page).digest('hex').slice(0, 16)}`;
  fix.worker = old.worker.replace(storeOf(old.worker), fix.name);
  assert.ok(storeOf(old.worker) && storeOf(fix.worker) === fix.name, 'the store\'s name in the worker');
  const opened = await Page.open(started.browser, url, start, desktop);
  // The stores of the worker, each with the addresses it keeps and the
  // page it keeps.
  const kept = () => opened.evaluate(async () => {
    const stores = {};
    for (const name of await caches.keys()) {
      const store = await caches.open(name);
      stores[name] = { files: (await store.keys()).map((request) => request.url).sort(),
        page: await (await store.match(new URL('./', location.href).href))?.text() };
    }
    return stores;
  });
  // Waits until the page's worker has settled: asks the host for the
  // worker at once, as a navigation does, and waits for the newest worker
  // to be active, its store filled as it installed and the others deleted
  // as it activated. Then it must keep one store, named name, with every
  // file. Waited for by the worker's own events, not for a time, which a
  // busy machine may outlast.
  const keeps = async (name) => {
    const state = await opened.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      const worker = registration.installing ?? registration.waiting ?? registration.active;
      while (!['activated', 'redundant'].includes(worker.state)) {
        await new Promise((resolve) => worker.addEventListener('statechange', resolve, { once: true }));
      }
      return worker.state;
    });
    assert.equal(state, 'activated', 'the newest worker');
    const stores = await kept();
    assert.deepEqual([Object.keys(stores), stores[name]?.files], [[name], files], 'the stores the worker keeps');
  };
  // Opens the page again, the tab's game coming back, and plays an answer
  // more; the fix's line, if shown.
  const sent = [];
  const reopen = async (when) => {
    await opened.goto(url, sent.length);
    await opened.type('T');
    sent.push('T');
    assert.equal(`${(await opened.transcript()).output}\n`, native(sent, start).output, `${when}: the drill`);
    return opened.evaluate(() => document.getElementById('fixed')?.textContent ?? null);
  };
  try {
    await opened.waitFor(() => navigator.serviceWorker.controller !== null);
    await keeps(storeOf(old.worker));
    // The fix reaches the host while the family is offline: the kept copy
    // plays.
    family.cutOff(true);
    fs.writeFileSync(path.join(hosted, 'index.html'), fix.page);
    fs.writeFileSync(path.join(hosted, 'sw.js'), fix.worker);
    assert.equal(await reopen('offline, the fix on the host'), null, 'the kept copy');
    // Online again: the first visit shows the fix, which the worker asks
    // the network for first.
    family.cutOff(false);
    assert.equal(await reopen('online again'), 'This is the new copy of the page.');
    // The new worker takes over, and keeps the new page's files alone.
    await keeps(fix.name);
    assert.deepEqual(await kept(), { [fix.name]: { files, page: fix.page } });
    family.cutOff(true);
    assert.equal(await reopen('offline, after the fix'), 'This is the new copy of the page.');
    assert.deepEqual(await opened.allErrors(), []);
  } finally {
    await opened.close();
    await family.stop();
    await host.stop();
    fs.rmSync(hosted, { recursive: true });
  }
});
