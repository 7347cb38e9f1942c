// Every tap answers what it shows: the keys of each read come on only once
// the read has been painted and has stood for a moment, the same at every
// read and whatever read came before, so that a double or triple tap, or
// a tap made while the page was still starting, answers at most what was
// on the screen; typed lines are read as typed; and on a touch screen the
// field waits to be tapped before the phone's keyboard opens.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  Page, browserAndServer, desktop, engine, fileUrl, goodinput, keySelector, leftOut, native, phone, phoneOr, second,
  withPage,
} from './support.mjs';

const started = browserAndServer();

const start = second('2026-12-18T15:00:00');

// How long a read's keys stay off once it is on screen.
const kGuard = 800;

const withpage = (check, device = desktop) => withPage(started.browser, check, { device, seconds: start });

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Taps the spot of the key that sends line at this read (or of what
// selector selects) once, then again after each of gaps (in ms); returns
// once the page has handled the last tap and painted what followed, with
// how many of the taps met a key (or Send) that was on as the tap reached
// it. A tap that a busy machine delays until the next read's keys are on
// answers that read, as it must.
async function taps(page, line, gaps, selector = keySelector(line)) {
  const box = await page.box(selector);
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  await page.evaluate(() => {
    window.brillowenTapsOn = 0;
    if (!window.brillowenCounting) {
      window.brillowenCounting = true;
      document.addEventListener('click', (event) => {
        const key = event.target.closest('.keys button, #send');
        window.brillowenTapsOn += key && key.getAttribute('aria-disabled') === 'false' ? 1 : 0;
      }, true);
    }
  });
  await page.tapAt(x, y);
  for (const gap of gaps) {
    await sleep(gap);
    await page.tapAt(x, y);
  }
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
  return page.evaluate(() => window.brillowenTapsOn);
}

// The lines echoed so far.
async function echoes(page) {
  return (await page.transcript()).echoes;
}

test('a double or triple tap 50, 120 or 300 ms apart answers once: on a right answer, whose next question has'
  + ' its keys in the same place, and on "go on"', async (t) => {
  const device = phoneOr(t);
  const gaps = [[50], [120], [300], [50, 50], [120, 120], [300, 300]];
  // Right answers at Level 1, then a wrong one, its pause, and so on.
  const lines = goodinput(start, 3 * gaps.length, gaps.map((_, n) => 3 * n + 1));
  const keyOf = (line) => ({ T: '1', F: '0' }[line] ?? line);
  await withpage(async (opened) => {
    let n = 0;
    for (const gap of gaps) {
      // A right answer tapped twice or three times: the next true/false
      // question stays unanswered.
      await opened.keysOn();
      const answered = await taps(opened, keyOf(lines[n]), gap);
      if (answered > 1) {
        // The taps came slower than asked: each answered what was shown.
        t.diagnostic(`gaps ${gap}: ${answered} taps met keys that were on`);
        return;
      }
      opened.sent += 1;
      n += 1;
      await opened.waiting();
      assert.deepEqual(await echoes(opened), lines.slice(0, n).map((line) => `${keyOf(line)}\n`),
        `a right answer tapped with gaps ${gap}`);
      assert.match((await opened.keys()).prompt, /\(1\/0\)>> $/);
      // The wrong answer, once; then "go on" tapped twice or three times:
      // the question after the pause stays unanswered.
      await opened.tap(keyOf(lines[n]));
      n += 1;
      assert.match((await opened.keys()).prompt, /\(OK\?\) $/);
      await opened.keysOn();
      if (await taps(opened, '', gap) > 1) {
        t.diagnostic(`gaps ${gap} on "go on": the taps came slower than asked`);
        return;
      }
      opened.sent += 1;
      n += 1;
      await opened.waiting();
      assert.deepEqual(await echoes(opened), lines.slice(0, n).map((line) => `${keyOf(line)}\n`),
        `"go on" tapped with gaps ${gap}`);
      assert.match((await opened.keys()).prompt, /\(1\/0\)>> $/);
    }
    const shown = await opened.transcript();
    assert.ok(`${shown.output}\n` === native(lines.map(keyOf), start).output, 'the page shows other bytes');
  }, device);
});

test('a double tap on a wrong answer, or on Send with one typed, does not pass the pause that shows the right'
  + ' pairing', async (t) => {
  const devices = engine.can.phone ? [phone, { ...phone, viewport: { width: 320, height: 568 } }] : [phoneOr(t)];
  for (const device of devices) {
    await withpage(async (opened) => {
      // A true/false question, and after Level 1 passed a multiple-choice
      // one, each answered wrong with two quick taps on one spot; and a
      // true/false question answered wrong by a line typed and Send tapped
      // twice, the field empty at the second tap.
      const good = goodinput(start, 21);
      const [first] = good;
      const truefalse = await Page.open(started.browser, fileUrl, start, device);
      let typed = null;
      try {
        await opened.sendAll(good.slice(0, -1));
        const wrong = good.at(-1) === '1' ? '2' : '1';
        const tfwrong = first === 'T' ? '0' : '1';
        for (const [which, line, send] of [['truefalse', tfwrong, false], ['opened', wrong, false],
          ['typed', tfwrong, true]]) {
          // The last page opened only at its turn: opened with the other
          // two at the start, its keys never came on in Firefox.
          typed = which === 'typed' ? await Page.open(started.browser, fileUrl, start, device) : null;
          const at = { truefalse, opened, typed }[which];
          await at.keysOn();
          if (send) {
            await at.evaluate((text) => {
              document.getElementById('answer').value = text;
            }, line);
          }
          if (await taps(at, line, [120], send ? '#send' : keySelector(line)) > 1) {
            t.diagnostic('the second tap came slower than asked, once the pause\'s key was on');
            continue;
          }
          at.sent += 1;
          await at.waiting();
          const keys = await at.keys();
          assert.deepEqual(keys.offered, [''], 'the pause');
          assert.match(keys.prompt, /\(OK\?\) $/);
          const shown = await echoes(at);
          assert.equal(shown.at(-1), `${line}\n`);
          assert.equal(shown.filter((e) => e === '\n').length, 0, 'the pause was passed');
          // Once it is on, the pause's key goes on.
          await at.tap('');
          assert.equal((await echoes(at)).at(-1), '\n');
        }
      } finally {
        await truefalse.close();
        await typed?.close();
      }
    }, device);
  }
});

// In the page: samples, each frame, of whether the keys offered are on,
// with the time each new read's prompt came to the transcript.
function sampleTheKeys() {
  window.brillowenSamples = [];
  window.brillowenShown = [];
  const transcript = document.getElementById('transcript');
  let length = transcript.textContent.length;
  new MutationObserver(() => {
    const text = transcript.textContent;
    if (text.length !== length && /(>> |\(OK\?\) )$/.test(text)) {
      window.brillowenShown.push(performance.now());
    }
    length = text.length;
  }).observe(transcript, { childList: true, subtree: true, characterData: true });
  const sample = () => {
    const keys = [...document.querySelectorAll('.keys > div:not([hidden]) button')];
    window.brillowenSamples.push([performance.now(), keys.length > 0 &&
      keys.every((key) => key.getAttribute('aria-disabled') === 'false')]);
    requestAnimationFrame(sample);
  };
  requestAnimationFrame(sample);
}

test('each read\'s keys are off throughout the moment after it is shown and on after it, whatever read came'
  + ' just before and however soon', async () => {
  await withpage(async (opened) => {
    // Typed answers, which are read as typed at once: the next read comes
    // while the one before it was on screen for less than the guard, more,
    // or no time at all; of each kind.
    const lines = goodinput(start, 26, [1, 22]);
    await opened.evaluate(sampleTheKeys);
    const waits = [0, 300, 500, kGuard + 300, 100, 0, 700, 200];
    for (let n = 0; n < lines.length; n++) {
      await sleep(waits[n % waits.length]);
      await opened.sendAll([lines[n]]);
    }
    await opened.keysOn();
    // A frame for the last sample, of the keys on.
    await opened.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const { samples, shown } = await opened.evaluate(() => ({
      samples: window.brillowenSamples, shown: window.brillowenShown,
    }));
    assert.equal(shown.length, lines.length, 'a read whose prompt was not seen');
    for (let n = 0; n < shown.length; n++) {
      const until = n + 1 < shown.length ? shown[n + 1] : Infinity;
      const during = samples.filter(([time]) => time >= shown[n] && time < until);
      const early = during.filter(([time, on]) => on && time - shown[n] < kGuard);
      assert.deepEqual(early, [], `read ${n}: its keys were on ${early.map(([time]) => time - shown[n])} ms after it`
        + ' was shown');
      if (until - shown[n] > kGuard + 400) {
        assert.ok(during.some(([, on]) => on), `read ${n}: its keys never came on in ${until - shown[n]} ms`);
      }
    }
    const last = await opened.transcript();
    assert.ok(`${last.output}\n` === native(lines, start).output, 'the page shows other bytes');
  });
});

test('a tap made while a read\'s keys are off answers nothing, even one the page handles only once they are on',
  async () => {
  await withpage(async (opened) => {
    const [first, second_, third] = goodinput(start, 3);
    const wrong = second_ === 'T' ? 'F' : 'T';
    // Each line typed brings a read whose keys are off; a click made then,
    // at once, is handed to the page only once they are on, as a busy
    // machine hands on a tap late: at a question on its key, at the pause
    // on "go on", at a question on Send with a line typed.
    const cases = [[first, keySelector('1'), ''], [wrong, keySelector(''), ''], ['', '#send', third]];
    for (const [line, selector, field] of cases) {
      const off = await opened.sends(opened.evaluate(([text, css]) => {
        const input = document.getElementById('answer');
        input.value = text;
        document.getElementById('answer-form').requestSubmit();
        window.brillowenLate = new MouseEvent('click', { bubbles: true, cancelable: true, detail: 1, view: window });
        // Its time, read now: Chromium takes an unread one as the time it is
        // first read.
        window.brillowenLate.made = window.brillowenLate.timeStamp;
        return document.querySelector(css).getAttribute('aria-disabled');
      }, [line, selector]));
      assert.equal(off, 'true', `${selector}: on as its read came`);
      await opened.keysOn();
      await opened.evaluate(([css, text]) => {
        document.getElementById('answer').value = text;
        document.querySelector(css).dispatchEvent(window.brillowenLate);
      }, [selector, field]);
      await opened.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
      assert.equal((await echoes(opened)).length, opened.sent, `${selector}: a tap made while it was off answered`);
    }
    // The line still in the field, sent by a tap on Send now.
    await opened.sends(opened.driver.tapSelector('#send'));
    assert.deepEqual(await echoes(opened), [first, wrong, '', third].map((line) => `${line}\n`));
  });
});

test('a tap made while the page is starting, on a slowed machine, is never kept for the first question', async (t) => {
  if (!engine.can.throttle || !engine.can.held) {
    leftOut(t, 'the page\'s machine slowed (only Chromium\'s DevTools protocol can), or held back');
    return;
  }
  // Where the true key will stand, from a page that has started.
  const device = phone;
  let spot;
  await withpage(async (opened) => {
    const box = await opened.box(keySelector('1'));
    spot = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  }, device);
  let release;
  started.server.hold = new Promise((resolve) => {
    release = resolve;
  });
  const opened = await Page.open(started.browser, started.server.url, start, device, { ready: false });
  try {
    await opened.waitFor(() => document.querySelector('.keys') !== null);
    await opened.throttle(20);
    release();
    // Taps every 100 ms while the page starts, and a few after.
    let ready = false;
    let after = 0;
    while (after < 3) {
      await opened.tapAt(spot.x, spot.y);
      await sleep(100);
      ready = ready || await opened.evaluate(() =>
        document.getElementById('transcript').getAttribute('aria-busy') === 'false');
      after += ready ? 1 : 0;
    }
    await opened.throttle(1);
    await opened.waiting(0);
    assert.deepEqual(await echoes(opened), [], 'a tap made before the keys came on answered');
    // And then the key answers.
    await opened.tap('1');
    assert.deepEqual(await echoes(opened), ['1\n']);
  } finally {
    started.server.hold = undefined;
    release();
    await opened.close();
  }
});

test('on a touch screen the field waits to be tapped, so that the phone\'s keyboard stays shut; with a mouse'
  + ' it is ready to type into', async (t) => {
  if (!engine.can.coarse) {
    leftOut(t, 'a touch screen (its emulated phone has no coarse pointer)');
  }
  for (const device of engine.can.coarse ? [phone, desktop] : [desktop]) {
    await withpage(async (opened) => {
      const focus = await opened.evaluate(() => document.activeElement.id || document.activeElement.tagName);
      assert.equal(focus, device.phone ? 'BODY' : 'answer', `${device.phone ? 'a phone' : 'a desktop'}: the focus`);
    }, device);
  }
});
