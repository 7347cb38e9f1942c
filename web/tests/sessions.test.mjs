// Whole sessions played on the page, typed and tapped, opened from disk
// and served: each must show byte for byte what the program itself prints
// for the same lines in the same second, hold to the rules of the drill,
// echo every line straight after the prompt it answers, offer at each read
// the keys that fit it, and ask nothing of the network.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

import {
  Page, artifacts, browserAndServer, desktop, echoed, engine, fileUrl, goodinput, judge, keep, keysfor, leftOut,
  native, pageDir, phoneOr, second, serve,
} from './support.mjs';

const started = browserAndServer();

// Plays lines on the page at seconds, each sent by send, and checks the
// session against the program's own; returns what the page showed.
// Before the page closes, inpage may look at it further. host is the
// server of url when it is served.
// A page served without its service worker beside it may only report, on
// the browser's console, that the worker is missing.
async function play(t, name, { url, seconds, device = desktop, lines, send, offline = false, alone = false,
  host = started.server, inpage }) {
  const served = !url().startsWith('file:');
  const seen = host.seen.length;
  const page = await Page.open(started.browser, url(), seconds, device);
  try {
    if (send === typed && !engine.can.typesTab && lines.some((line) => line.includes('\t'))) {
      leftOut(t, `${name}: a tab typed with the keyboard (put into the field by script)`);
    }
    if (offline && !await page.setOffline(true)) {
      leftOut(t, `${name}: the network cut once the page has loaded`);
    }
    for (const line of lines) {
      const keys = await page.keys();
      assert.deepEqual(keys.offered, keysfor(keys.prompt), `${name}: the keys offered at ${keys.prompt}`);
      await send(page, line);
    }
    const shown = await page.transcript();
    // The program, its input ended where the page waits, prints one more
    // line break and exits.
    const ended = `${shown.output}\n`;
    const own = native(lines, seconds);
    const where = keep(`${engine.name}_${name}.page`, lines, ended);
    assert.equal(own.status, 0, `${name}: the program's exit status`);
    assert.ok(ended === own.output,
      `${name}: the page shows other bytes than the program prints (${where})`);
    assert.equal(judge(`${engine.name}_${name}`, lines, ended), '', `${name}: the judge`);
    assert.deepEqual(shown.echoes, lines.map((line) => `${line}\n`), `${name}: the echoes`);
    assert.ok(shown.text === echoed(shown.output, lines),
      `${name}: an echo that does not stand straight after the prompt it answers`);
    assert.equal(shown.textContent, shown.text, `${name}: the transcript holds more than text`);
    assert.deepEqual(await page.evaluate(misfits, marks), [],
      `${name}: elements other than lines, marked or not, their blocks and sections, and echoes`);
    // The page itself, and when served the service worker's own files.
    const extras = ['sw.js', 'manifest.webmanifest', 'icon.png', 'icon-maskable.png', 'apple-touch-icon.png'];
    if (served) {
      const asked = host.seen.slice(seen);
      assert.deepEqual([...new Set(asked.filter((file) => !extras.includes(file.slice(1))))], ['/'],
        `${name}: what the server was asked for (${asked})`);
    }
    if (page.requests) {
      const files = extras.map((file) => new URL(file, url()).href);
      assert.deepEqual(page.requests.filter((request) => !files.includes(request)), [url()],
        `${name}: the requests to load the page`);
      assert.deepEqual(page.afterload.filter((request) => !files.includes(request)), [],
        `${name}: requests after the page loaded`);
    } else {
      leftOut(t, `${name}: the requests the browser made (it reports none${engine.can.requests === 'served'
        ? ' for a page opened from disk' : ''})`);
    }
    const missing = /\(404\).* fetching the script|sw\.js/;
    assert.deepEqual((await page.allErrors()).filter((error) => !(alone && missing.test(error))), [],
      `${name}: errors on the page`);
    assert.deepEqual(await page.violations(), [], `${name}: breaches of the security policy`);
    if (!engine.can.loadErrors) {
      leftOut(t, `${name}: errors and breaches of the security policy while the page loads`);
    }
    await inpage?.(page);
    await page.screenshot(path.join(artifacts, `${engine.name}_${name}.png`));
    return shown;
  } finally {
    await page.close();
  }
}

// The marks a line of the transcript may have: none, or one of these.
const marks = ['', 'right', 'wrong', 'pairing', 'score passed', 'score failed', 'score restart', 'levelup', 'win',
  'dad', 'question', 'slot'];

// In the page: every element of the transcript that is out of its place,
// described, where its places are: a section (a div, past or not) of
// blocks (divs) of lines (divs, marked or not, perhaps with the words a
// screen reader hears of them in data-heard); in a line, echoes (span.echo,
// text alone), and in a line heard in words, first, its printed text in a
// span hidden from screen readers, where a slot's number and meaning stand
// in span.tag and span.meaning, text alone; a line heard in words has no
// printed text outside that span, so that it is not heard twice.
function misfits(lineMarks) {
  const found = [];
  const has = (element, names) => [...element.attributes].every((a) => names.includes(a.name));
  const text = (element) => [...element.childNodes].every((node) => node.nodeType === Node.TEXT_NODE);
  const tell = (what, element) => found.push(`${what}: ${element.outerHTML.slice(0, 160)}`);
  const isSpan = (element, className) => element.tagName === 'SPAN' && element.className === className &&
    has(element, ['class']) && text(element);
  for (const section of document.getElementById('transcript').children) {
    if (section.tagName !== 'DIV' || !['', 'past'].includes(section.className) || !has(section, ['class'])) {
      tell('a section', section);
    }
    for (const block of section.children) {
      if (block.tagName !== 'DIV' || !has(block, [])) {
        tell('a block', block);
      }
      for (const line of block.children) {
        const heard = line.hasAttribute('data-heard');
        if (line.tagName !== 'DIV' || !lineMarks.includes(line.className) || !has(line, ['class', 'data-heard'])) {
          tell('a line', line);
        }
        [...line.childNodes].forEach((node, n) => {
          if (node.nodeType === Node.TEXT_NODE) {
            if (heard) {
              tell('printed text heard beside the words', line);
            }
          } else if (heard && n === 0 && node.tagName === 'SPAN' && has(node, ['aria-hidden']) &&
            node.getAttribute('aria-hidden') === 'true') {
            const [tag, meaning, ...more] = node.children;
            const slot = line.className === 'slot' && more.length === 0 && node.childNodes.length === 2 &&
              tag && isSpan(tag, 'tag') && meaning && isSpan(meaning, 'meaning');
            if (!slot && (line.className === 'slot' || !text(node))) {
              tell('the printed text of a line heard in words', node);
            }
          } else if (!isSpan(node, 'echo')) {
            tell('in a line', node);
          }
        });
        if (heard && line.firstChild?.getAttribute?.('aria-hidden') !== 'true') {
          tell('a line heard in words with its printed text heard too', line);
        }
      }
    }
  }
  return found;
}

const typed = (page, line) => page.type(line);
const tapped = (page, line) => page.tap(line);
// A good player's line as the buttons send it: "1" for true, "0" for
// false, the number of a slot, and Enter at a pause.
const buttons = (line) => ({ T: '1', F: '0' }[line] ?? line);
const fromdisk = () => fileUrl;
const served = () => started.server.url;

test('a good player\'s game, with wrong answers and a restart, typed and tapped, from disk and served',
  async (t) => {
    const phone = phoneOr(t);
    const cases = [
      { name: 'typed_from_disk', url: fromdisk, send: typed, seconds: second('2026-12-18T10:00:00') },
      { name: 'tapped_on_a_phone_served', url: served, send: tapped, device: phone, offline: true,
        seconds: second('2026-12-18T10:00:01') },
      { name: 'typed_served', url: served, send: typed, offline: true,
        seconds: second('2027-03-01T16:45:17') },
      { name: 'tapped_on_a_phone_from_disk', url: fromdisk, send: tapped, device: phone,
        seconds: second('2026-06-30T07:12:59') },
    ];
    for (const c of cases) {
      // Typed, with the restart key; tapped, a game and the next one begun,
      // each tap waiting for its keys to come on.
      const restarts = c.send === typed ? [12] : [];
      const good = goodinput(c.seconds, c.send === typed ? 70 : 46, [4, 25, 60], restarts);
      const lines = c.send === tapped ? good.map(buttons) : good;
      const shown = await play(t, c.name, { ...c, lines });
      assert.match(shown.output, /Win Count of 1\n/, `${c.name}: the game is won`);
    }
  });

test('the page alone, with nothing beside it, plays from disk and from a host', async (t) => {
  const alone = fs.mkdtempSync(path.join(os.tmpdir(), 'brillowen-alone-'));
  fs.copyFileSync(path.join(pageDir, 'index.html'), path.join(alone, 'index.html'));
  const host = await serve(alone);
  try {
    const seconds = second('2026-12-18T10:30:00');
    const lines = goodinput(seconds, 25, [3, 21]);
    await play(t, 'alone_from_disk', { url: () => pathToFileURL(path.join(alone, 'index.html')).href, send: typed,
      lines, seconds });
    await play(t, 'alone_served', { url: () => host.url, send: tapped, device: phoneOr(t),
      lines: lines.map(buttons), seconds, alone: true, host });
  } finally {
    await host.stop();
    fs.rmSync(alone, { recursive: true });
  }
});

test('every kind of line is shown and sent as typed', async (t) => {
  const lines = ['t', ' T', '', 'R', 'r', 'f', '1', '0', 'T and more', 'TRUE', '\tT', 'é', '\u{1F3B5} music',
    'F', 'caf\u00e9 au lait', 'F   ', 'x'.repeat(300)];
  await play(t, 'every_kind_of_line', { url: fromdisk, send: typed, lines,
    seconds: second('2026-12-18T11:30:00') });
});

test('an empty session shows the first prompt and nothing else', async (t) => {
  await play(t, 'no_answer', { url: served, send: typed, lines: [], seconds: second('2026-12-18T12:00:00') });
});

test('lines of 5,000 and 4,110 bytes, and long lines of characters beyond ASCII, are read in pieces of'
  + ' bytes as the program reads them', async (t) => {
  // 1,100 two-byte characters are 2,201 bytes with the line break, cut
  // inside the 1,028th; 700 four-byte ones 2,801, cut inside the 514th.
  const lines = ['T'.repeat(5000), 'T'.repeat(4109), 'F', '', 'T', '\u00e9'.repeat(1100), '\u{1F3B5}'.repeat(700),
    'F'];
  const shown = await play(t, 'long_lines', { url: fromdisk, send: (page, line) => page.paste(line),
    lines, seconds: second('2026-12-18T13:14:15') });
  // Pieces of 2055, 2055 and 891 bytes, then two of 2055, answer five
  // prompts; the long lines beyond ASCII two each; each other line one,
  // and one more prompt waits: fourteen reads.
  const prompts = shown.output.match(/>> |\(OK\?\) /g) ?? [];
  assert.equal(prompts.length, 14);
});

test('an answer holding markup and script is shown as text and never run', async (t) => {
  const lines = ['<img src=x onerror="window.brillowenRan=1">', '<script>window.brillowenRan=2</script>',
    '&lt;b&gt;bold&lt;/b&gt; <b>bold</b>', '"><svg onload="window.brillowenRan=3">'];
  for (const [name, url] of [['markup_answers_from_disk', fromdisk], ['markup_answers_served', served]]) {
    await play(t, name, { url, send: typed, lines, seconds: second('2026-12-18T14:00:00'),
      inpage: async (page) => {
        assert.equal(await page.evaluate(() => window.brillowenRan ?? null), null);
        assert.equal(await page.evaluate(() => document.querySelectorAll('#transcript img, #transcript script,' +
          ' #transcript svg, #transcript b').length), 0);
      } });
  }
});
