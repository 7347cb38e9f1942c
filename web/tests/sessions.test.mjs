// Whole sessions played on the page, typed and tapped, opened from disk
// and served: each must show byte for byte what the program itself prints
// for the same lines in the same second, hold to the rules of the drill,
// echo every line where it was typed, and ask nothing of the network.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';

import {
  Page, artifacts, browserAndServer, desktop, engine, fileUrl, goodinput, judge, keep, leftOut, native, phoneOr,
  second,
} from './support.mjs';

const started = browserAndServer();

// Plays lines on the page at seconds, each sent by send, and checks the
// session against the program's own; returns what the page showed.
// Before the page closes, inpage may look at it further.
async function play(t, name, { url, seconds, device = desktop, lines, send, offline = false, inpage }) {
  const seen = started.server.seen.length;
  const page = await Page.open(started.browser, url(), seconds, device);
  try {
    if (send === typed && !engine.can.typesTab && lines.some((line) => line.includes('\t'))) {
      leftOut(t, `${name}: a tab typed with the keyboard (put into the field by script)`);
    }
    if (offline && !await page.setOffline(true)) {
      leftOut(t, `${name}: the network cut once the page has loaded`);
    }
    for (const line of lines) {
      await send(page, line);
    }
    const shown = await page.transcript();
    // The program, its input ended where the page waits, prints one more
    // line break and exits.
    const ended = `${shown.output}\n`;
    const own = native(lines, seconds);
    const where = keep(`${name}.page`, lines, ended);
    assert.equal(own.status, 0, `${name}: the program's exit status`);
    assert.ok(ended === own.output,
      `${name}: the page shows other bytes than the program prints (${where})`);
    assert.equal(judge(name, lines, ended), '', `${name}: the judge`);
    assert.deepEqual(shown.echoes, lines.map((line) => `${line}\n`), `${name}: the echoes`);
    assert.ok(shown.prompted, `${name}: an echo that does not follow a prompt`);
    assert.equal(shown.textContent, shown.text, `${name}: the transcript holds more than text`);
    assert.deepEqual(shown.elements.filter((e) => !['DIV', 'DIV.past', 'SPAN.echo'].includes(e)), [],
      `${name}: elements other than lines, their blocks and sections, and echoes`);
    if (url() !== fileUrl) {
      assert.deepEqual(started.server.seen.slice(seen), ['/', '/brillowen.js'],
        `${name}: what the server was asked for`);
    }
    if (page.requests) {
      assert.deepEqual(page.requests, [url(), new URL('brillowen.js', url()).href],
        `${name}: the requests to load the page`);
      assert.deepEqual(page.afterload, [], `${name}: requests after the page loaded`);
    } else {
      leftOut(t, `${name}: the requests the browser made (it reports none${engine.can.requests === 'served'
        ? ' for a page opened from disk' : ''})`);
    }
    assert.deepEqual(await page.allErrors(), [], `${name}: errors on the page`);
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

const typed = (page, line) => page.type(line);
const tapped = (page, line) => page.tap(line === '' ? 'Enter' : line);
// A good player's line as the buttons send it: "1" for true, "0" for
// false, the number of a slot, and Enter at a pause.
const buttons = (line) => ({ T: '1', F: '0' }[line] ?? line);
const fromdisk = () => fileUrl;
const served = () => started.server.url;

test('a good player\'s game, with wrong answers and a restart, typed and tapped, from disk and served',
  async (t) => {
    const cases = [
      { name: 'typed_from_disk', url: fromdisk, send: typed, seconds: second('2026-12-18T10:00:00') },
      { name: 'tapped_on_a_phone_served', url: served, send: tapped, device: phoneOr(t), offline: true,
        seconds: second('2026-12-18T10:00:01') },
      { name: 'typed_served', url: served, send: typed, offline: true,
        seconds: second('2027-03-01T16:45:17') },
      { name: 'tapped_on_a_phone_from_disk', url: fromdisk, send: tapped, device: phoneOr(t),
        seconds: second('2026-06-30T07:12:59') },
    ];
    for (const c of cases) {
      const restarts = c.send === typed ? [12] : [];
      const good = goodinput(c.seconds, 70, [4, 25, 60], restarts);
      const lines = c.send === tapped ? good.map(buttons) : good;
      const shown = await play(t, c.name, { ...c, lines });
      assert.match(shown.output, /Win Count of 1\n/, `${c.name}: the game is won`);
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

test('lines of 5,000 and 4,110 characters are read in pieces as the program reads them', async (t) => {
  const lines = ['T'.repeat(5000), 'T'.repeat(4109), 'F', '', 'T'];
  const shown = await play(t, 'long_lines', { url: fromdisk, send: (page, line) => page.paste(line),
    lines, seconds: second('2026-12-18T13:14:15') });
  // Pieces of 2055, 2055 and 891 characters, then two of 2055, answer five
  // prompts; each other line one, and one more prompt waits: nine reads.
  const prompts = shown.output.match(/>> |\(OK\?\) /g) ?? [];
  assert.equal(prompts.length, 9);
});

test('an answer holding markup and script is shown as text and never run', async (t) => {
  const lines = ['<img src=x onerror="window.brillowenRan=1">', '<script>window.brillowenRan=2</script>',
    '&lt;b&gt;bold&lt;/b&gt; <b>bold</b>', '"><svg onload="window.brillowenRan=3">'];
  for (const [name, url] of [['markup_answers_from_disk', fromdisk], ['markup_answers_served', served]]) {
    await play(t, name, { url, send: typed, lines, seconds: second('2026-12-18T14:00:00'),
      inpage: async (page) => {
        assert.equal(await page.evaluate(() => window.brillowenRan ?? null), null);
        assert.equal(await page.evaluate(() => document.querySelectorAll('#transcript img,' +
          ' #transcript script, #transcript svg, #transcript b').length), 0);
      } });
  }
});
