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
  Page, chromiumAndServer, desktop, fileUrl, goodinput, phone, second,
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

test('axe finds no violation, on a desktop and on a phone', async () => {
  for (const device of [desktop, phone]) {
    await withpage(async (opened) => {
      // A wrong answer and its pause, so that the transcript holds echoes.
      for (const line of ['T', '', 'F', '']) {
        await opened.type(line);
      }
      await opened.page.evaluate(axeSource);
      const found = await opened.page.evaluate(() => window.axe.run(document));
      assert.deepEqual(found.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`),
        [], `${device.viewport.width} pixels wide`);
    }, { device });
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
    assert.match(policy, /^default-src 'none'; script-src 'sha256-[A-Za-z0-9+/]{43}=' 'wasm-unsafe-eval'; style-src 'sha256-[A-Za-z0-9+/]{43}='; img-src data:; worker-src 'self'; manifest-src 'self'; base-uri 'none'; form-action 'none'$/);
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
