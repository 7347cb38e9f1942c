// The page as a child, a screen reader and a browser's security checks
// meet it: controls large enough to tap, a phone's width, the newest line
// in view, tabs at 8 columns, the keyboard alone, no accessibility
// violation, a policy that runs nothing but the page's own script, and no
// settings.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { test } from 'node:test';

import {
  Page, browserAndServer, desktop, engine, fileUrl, goodinput, leftOut, phone, phoneOr, second,
} from './support.mjs';

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const started = browserAndServer();

const start = second('2026-12-18T15:00:00');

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

test('axe finds no violation, on a desktop and on a phone', async (t) => {
  if (!engine.can.phone) {
    leftOut(t, 'axe on a phone (none can be emulated)');
  }
  for (const device of engine.can.phone ? [desktop, phone] : [desktop]) {
    await withpage(async (opened) => {
      // A wrong answer and its pause, so that the transcript holds echoes.
      for (const line of ['T', '', 'F', '']) {
        await opened.type(line);
      }
      await opened.inject(axeSource);
      const found = await opened.evaluate(async () => (await window.axe.run(document)).violations
        .map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`));
      assert.deepEqual(found, [], `${device.viewport.width} pixels wide`);
    }, { device });
  }
});

test('on a phone every control is at least 44 pixels square and nothing scrolls sideways',
  { skip: !engine.can.phone && `${engine.name} cannot emulate a phone` }, () =>
    withpage(async (opened) => {
      // A long unbroken line, as a child leaning on a key would send.
      await opened.paste('T'.repeat(5000));
      const controls = await opened.evaluate(() => [...document.querySelectorAll('form input, form button')]
        .filter((e) => e.getClientRects().length > 0).map((e) => {
          const box = e.getBoundingClientRect();
          return { html: e.outerHTML, x: box.x, width: box.width, height: box.height };
        }));
      assert.ok(controls.length > 0, 'no control shown');
      for (const box of controls) {
        assert.ok(box.width >= 44 && box.height >= 44, `${box.html} is ${box.width} by ${box.height}`);
        assert.ok(box.x >= 0 && box.x + box.width <= 360, 'a control beyond the screen');
      }
      const widths = await opened.evaluate(() => ({
        page: document.documentElement.scrollWidth,
        transcript: document.getElementById('transcript').scrollWidth,
        shown: document.getElementById('transcript').clientWidth,
      }));
      assert.deepEqual(widths, { page: 360, transcript: widths.shown, shown: widths.shown });
    }, { device: phone }));

test('the newest line stays in view as the transcript grows', (t) =>
  withpage(async (opened) => {
    // Typed answers first, then, sent straight from the page's form, enough
    // to fill the screen many times over and more than one section of
    // the transcript's blocks of lines.
    const inview = () => opened.evaluate(() => {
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
      await opened.evaluate(async () => {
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
      const text = slot.firstChild;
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

test('the keyboard alone plays: Enter sends the field, Tab reaches each button', () =>
  withpage(async (opened) => {
    await opened.type('T');
    const reached = [];
    for (let n = 0; n < 5; n++) {
      await opened.press('Tab');
      reached.push(await opened.evaluate(() => document.activeElement.textContent));
    }
    assert.deepEqual(reached, ['0', '1', '2', '3', 'Enter']);
    // Space on the Enter button sends the empty field, Enter on 1 sends "1".
    await opened.press('Space');
    await opened.waiting(2);
    await opened.press('Shift+Tab');
    await opened.press('Shift+Tab');
    await opened.press('Shift+Tab');
    await opened.press('Enter');
    await opened.waiting(3);
    const { echoes } = await opened.transcript();
    assert.deepEqual(echoes, ['T\n', '\n', '1\n']);
  }));

test('a tap on a button leaves the focus, and the phone\'s keyboard, where they were', (t) =>
  withpage(async (opened) => {
    await opened.tap('1');
    assert.equal(await opened.evaluate(() => document.activeElement.id), 'answer');
    await opened.evaluate(() => document.activeElement.blur());
    await opened.tap('0');
    assert.equal(await opened.evaluate(() => document.activeElement.tagName), 'BODY');
    assert.deepEqual((await opened.transcript()).echoes, ['1\n', '0\n']);
  }, { device: phoneOr(t) }));

test('the security policy allows only the page\'s own script, WebAssembly and its style', (t) =>
  withpage(async (opened) => {
    const policy = await opened.evaluate(() => document
      .querySelector('meta[http-equiv="Content-Security-Policy"]').getAttribute('content'));
    assert.match(policy, /^default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'sha256-[A-Za-z0-9+/]{43}='; img-src data:; base-uri 'none'; form-action 'none'$/);
    // The page's own style applies under it.
    assert.equal(await opened.evaluate(() => getComputedStyle(document.getElementById('transcript'))
      .whiteSpace), 'pre-wrap');
    assert.deepEqual(await opened.violations(), []);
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
