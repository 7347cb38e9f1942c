// The page on every screen a family may have, from a small phone held
// either way to a desktop zoomed to 300%: every key wholly on screen and
// large enough to tap, keys of one kind never where another kind's stood,
// nothing scrolling sideways, the news and the question in view at every
// read, again after a turn or a resize, the Help button on screen, its
// help (this build's) in view over the transcript when open and nowhere
// when shut, the slots' meanings in one column whatever blank the drill
// printed, and the strip of where the child stands, from what the drill
// told the page.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import {
  artifacts, browserAndServer, desktop, engine, goodinput, leftOut, native, pageHelp, phone, second, standings,
  withPage,
} from './support.mjs';

const started = browserAndServer();

const start = second('2026-12-18T15:00:00');

const touch = (width, height) => ({ ...phone, viewport: { width, height } });
// Each size named, as a family may hold it: phones upright and sideways,
// a phone's page shortened by its keyboard, tablets, a desktop, and a
// desktop at 300% zoom (a third of its pixels, each three times as big).
const sizes = {
  small: touch(320, 568), phone: touch(360, 740), sideways: touch(740, 360), sideways_bar: touch(740, 304),
  small_sideways: touch(568, 320), keyboard_up: touch(360, 420), tablet: touch(810, 1080),
  tablet_sideways: touch(1080, 810), desktop, zoomed: { phone: false, viewport: { width: 427, height: 267 },
    scale: 3 },
};

// The sizes the engine can make: all where it emulates a phone, else the
// desktops alone, said in t's output.
function sizesFor(t) {
  if (engine.can.phone) {
    return Object.entries(sizes);
  }
  leftOut(t, 'every size but the desktop\'s (no phone, nor a window as small, can be made)');
  return [['desktop', desktop]];
}

const withpage = (check, device = desktop) => withPage(started.browser, check, { device, seconds: start });

// A session that reaches every kind of news: a failed block, a block
// passed at exactly 90%, the level-up, four wins and the line for dad.
const everything = goodinput(start, 215, [0, 2, 4, 26, 30]);

// In the page, at a read: the keys offered and their boxes; whether the
// page scrolls sideways; and whether what was shown since the last read
// is in view as it must be. Its anchors are the lines a child must see:
// each piece of news (a block's report, the level-up, a win, the line for
// dad), a wrong answer and the question. From the oldest anchor that
// leaves room for everything after it (but no later than the newest
// piece of news) to the end, everything is in view; where none does, the
// newest piece of news, or else the newest anchor, stands at the top.
function lookAtTheRead() {
  const transcript = document.getElementById('transcript');
  const view = transcript.getBoundingClientRect();
  const room = transcript.clientHeight;
  const lines = [...transcript.querySelectorAll(':scope > div > div > div')];
  const since = lines.slice(lines.findLastIndex((line) => line.querySelector('.echo')) + 1);
  const news = /^(\*\*\*\*\* FINAL SCORE|Congratulations: |Go tell your dad!)/;
  const anchors = since.filter((line) => news.test(line.textContent) || /^(WRONG \(|')/.test(line.textContent));
  const newest = anchors.findLastIndex((line) => news.test(line.textContent));
  const end = lines.at(-1).getBoundingClientRect().bottom;
  const box = (line) => line.getBoundingClientRect();
  const fits = (line) => end - box(line).top <= room + 1;
  const shown = (line) => box(line).top >= view.top - 1 && box(line).bottom <= view.bottom + 1;
  const problems = [];
  const from = anchors.findIndex((line, i) => fits(line) && (newest < 0 || i <= newest));
  if (from >= 0) {
    for (const line of since.slice(since.indexOf(anchors[from]))) {
      if (!shown(line)) {
        problems.push(`out of view: ${JSON.stringify(line.textContent)}`);
      }
    }
  } else if (anchors.length > 0) {
    const top = anchors[newest >= 0 ? newest : anchors.length - 1];
    if (Math.abs(box(top).top - view.top) > 2 + parseFloat(getComputedStyle(transcript).paddingTop)) {
      problems.push(`not at the top: ${JSON.stringify(top.textContent)}`);
    }
  }
  const keys = [...document.querySelectorAll('.keys > div:not([hidden]) button')].map((key) => {
    const { x, y, width, height } = key.getBoundingClientRect();
    return { line: key.getAttribute('data-line'), x, y, width, height };
  });
  return {
    kind: document.querySelector('.keys > div:not([hidden])')?.className,
    prompt: transcript.textContent.slice(-12),
    keys,
    window: { width: innerWidth, height: innerHeight },
    scrollWidth: document.documentElement.scrollWidth,
    problems,
  };
}

const overlap = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

test('at every size each key is wholly on screen and large enough, keys of one kind never stand where another'
  + ' kind\'s stood, nothing scrolls sideways, and the news and the question are in view at every read',
async (t) => {
  for (const [name, device] of sizesFor(t)) {
    await withpage(async (opened) => {
      // The keys of each kind, as they stood.
      const stood = {};
      for (let n = 0; n <= everything.length; n++) {
        if (n > 0) {
          await opened.sendAll([everything[n - 1]]);
        }
        const read = await opened.evaluate(lookAtTheRead);
        const where = `${name} (${read.window.width}x${read.window.height}), read ${n} at ${JSON.stringify(read.prompt)}`;
        assert.deepEqual(read.problems, [], where);
        assert.ok(read.scrollWidth <= read.window.width, `${where}: the page scrolls sideways`);
        for (const key of read.keys) {
          assert.ok(key.x >= 0 && key.y >= 0 && key.x + key.width <= read.window.width + 0.5 &&
            key.y + key.height <= read.window.height + 0.5, `${where}: key ${JSON.stringify(key)} off the screen`);
          assert.ok(key.width >= 48 && key.height >= 48, `${where}: key ${JSON.stringify(key)} too small`);
        }
        stood[read.kind] = read.keys;
      }
      assert.deepEqual(Object.keys(stood).sort(), ['choice', 'pause', 'truefalse'], name);
      assert.match((await opened.transcript()).output, /Go tell your dad!/, `${name}: the line for dad never came`);
      const [goOn] = stood.pause;
      for (const key of [...stood.truefalse, ...stood.choice]) {
        assert.ok(!overlap(goOn, key), `${name}: "go on" stands where key ${key.line} stood`);
      }
      const [yes, no] = stood.truefalse;
      assert.ok(no.x - (yes.x + yes.width) >= 32, `${name}: true and false are ${no.x - (yes.x + yes.width)} apart`);
      await opened.screenshot(path.join(artifacts, `${engine.name}_dad_${name}.png`));
    }, device);
  }
});

// In the page: the window's size; the Help button's box; whether its help
// is open, and shown; the help's box and its first line's, and whether a
// tap on that line reaches the help; which of the Help button, the field,
// Send and the keys offered a tap at its centre does not reach, something
// else standing over it there; and whether one at the transcript's centre
// reaches the transcript.
function lookAtTheHelp() {
  const details = document.getElementById('help');
  const button = details.querySelector('summary');
  const help = details.querySelector('.help');
  const box = (rect) => ({ x: rect.x, y: rect.y, width: rect.width, height: rect.height });
  const reaches = (element, rect = element.getBoundingClientRect()) =>
    element.contains(document.elementFromPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
  const controls = [button, document.getElementById('answer'), document.getElementById('send'),
    ...document.querySelectorAll('.keys > div:not([hidden]) button')];
  const walker = document.createTreeWalker(help, NodeFilter.SHOW_TEXT);
  let text = walker.nextNode();
  while (text && text.data.trim() === '') {
    text = walker.nextNode();
  }
  const range = document.createRange();
  range.selectNodeContents(text);
  const line = range.getClientRects()[0];
  const shown = help.checkVisibility({ visibilityProperty: true, opacityProperty: true });
  return {
    window: { width: innerWidth, height: innerHeight },
    button: button.getClientRects().length > 0 ? box(button.getBoundingClientRect()) : null,
    open: details.open,
    shown,
    help: shown ? box(help.getBoundingClientRect()) : null,
    line: shown && line ? { ...box(line), reached: reaches(help, line) } : null,
    covered: controls.filter((control) => control.getClientRects().length > 0 && !reaches(control))
      .map((control) => control.id || control.textContent.trim()),
    transcript: reaches(document.getElementById('transcript')),
  };
}

// Whether box a stands wholly within box b (the window where b is a size).
const within = (a, b) => a.x >= (b.x ?? 0) - 0.5 && a.y >= (b.y ?? 0) - 0.5 &&
  a.x + a.width <= (b.x ?? 0) + b.width + 0.5 && a.y + a.height <= (b.y ?? 0) + b.height + 0.5;

test('at every size the Help button is wholly on screen and large enough, a tap on it opens this build\'s help in'
  + ' view over the transcript alone, the button left where a second tap shuts it, and shut, the help shows and'
  + ' covers nothing', async (t) => {
  // The help as this build wrote it, read as the page reads its own.
  const built = fs.readFileSync(pageHelp, 'utf8');
  for (const [name, device] of sizesFor(t)) {
    await withpage(async (opened) => {
      await opened.keysOn();
      const [held, wanted] = await opened.evaluate((file) => {
        const parsed = document.createElement('template');
        parsed.innerHTML = file;
        const words = (html) => html.replace(/\s+/g, ' ').trim();
        return [words(document.querySelector('#help .help').innerHTML), words(parsed.innerHTML)];
      }, built);
      assert.equal(held, wanted, `${name}: the page's help is not this build's, ${pageHelp}`);
      let tapped = null;
      for (const state of ['shut', 'open', 'shut again']) {
        if (tapped) {
          await opened.tapAt(tapped.x, tapped.y);
          await opened.waitFor((open) => document.getElementById('help').open === open, state === 'open');
        }
        const look = await opened.evaluate(lookAtTheHelp);
        const where = `${name} (${look.window.width}x${look.window.height}), the help ${state}`;
        assert.ok(look.button && within(look.button, look.window),
          `${where}: the Help button ${JSON.stringify(look.button)} is not wholly on screen`);
        assert.ok(look.button.width >= 48 && look.button.height >= 48,
          `${where}: the Help button ${JSON.stringify(look.button)} is too small`);
        assert.deepEqual(look.covered, [], `${where}: covered where a tap would reach them`);
        if (state === 'open') {
          assert.ok(look.help && within(look.help, look.window),
            `${where}: the help ${JSON.stringify(look.help)} is not wholly on screen`);
          assert.ok(look.line && within(look.line, look.help) && look.line.reached,
            `${where}: the help's first line ${JSON.stringify(look.line)} is not in view in it`);
        } else {
          assert.deepEqual([look.open, look.shown, look.transcript], [false, false, true],
            `${where}: [open, shown, the transcript reached at its centre]`);
        }
        tapped = { x: look.button.x + look.button.width / 2, y: look.button.y + look.button.height / 2 };
      }
    }, device);
  }
});

test('the four slots\' meanings start in one column at every multiple-choice question, whatever blank the drill'
  + ' printed, and each wraps under its own first character; the text is the drill\'s', async (t) => {
  const devices = engine.can.phone ? [['small', sizes.small], ['desktop', desktop]] : [['desktop', desktop]];
  if (!engine.can.phone) {
    leftOut(t, 'the small phone, where meanings wrap');
  }
  // Two games, with a failed Level 2 block.
  const lines = goodinput(start, 95, [45, 46, 47]);
  for (const [name, device] of devices) {
    let questions = 0;
    let wrapped = 0;
    await withpage(async (opened) => {
      for (const line of lines) {
        await opened.sendAll([line]);
        const slots = await opened.evaluate(() => {
          const lines = [...document.querySelectorAll('#transcript > div > div > div')];
          if (!lines.at(-1).textContent.endsWith('(0,1,2,3)>> ')) {
            return null;
          }
          return lines.slice(-5, -1).map((slot) => {
            // The meaning as the child sees it: from its opening quote, the
            // first character after the slot's number and any blank, to the
            // end of the slot.
            const walker = document.createTreeWalker(slot, NodeFilter.SHOW_TEXT);
            let quote = null;
            while (quote === null && walker.nextNode()) {
              const at = walker.currentNode.data.indexOf("'");
              quote = at < 0 ? null : [walker.currentNode, at];
            }
            const range = document.createRange();
            range.setStart(...quote);
            range.setEnd(slot, slot.childNodes.length);
            // The left of each line box: its leftmost fragment.
            const lefts = new Map();
            for (const rect of range.getClientRects()) {
              const top = Math.round(rect.top);
              lefts.set(top, Math.min(lefts.get(top) ?? Infinity, rect.left));
            }
            return { text: slot.textContent, lefts: [...lefts.values()] };
          });
        });
        if (slots === null) {
          continue;
        }
        questions += 1;
        const first = slots[0].lefts[0];
        for (const slot of slots) {
          assert.match(slot.text, /^\t\[[0-3]\] ?'.*' =\n$/, `${name}: a slot's text`);
          assert.ok(slot.lefts.every((left) => Math.abs(left - first) < 0.5),
            `${name}: a meaning that starts or wraps elsewhere than the first slot's (${slot.lefts} against ${first})`
            + ` in ${JSON.stringify(slots.map((s) => s.text))}`);
          wrapped += slot.lefts.length > 1 ? 1 : 0;
        }
      }
      const shown = await opened.transcript();
      assert.ok(`${shown.output}\n` === native(lines, start).output, `${name}: the page shows other bytes`);
    }, device);
    assert.ok(questions >= 40, `${name}: only ${questions} multiple-choice questions`);
    if (name === 'small') {
      assert.ok(wrapped > 0, 'no wrapped meaning on the small phone');
    }
  }
});

test('a turn of the phone at a question, and back, or a resized window, brings the question into view again',
  async (t) => {
    const [from, to] = engine.can.phone ? [sizes.phone, sizes.sideways] : [desktop, { ...desktop,
      viewport: { width: 900, height: 500 } }];
    if (!engine.can.phone) {
      leftOut(t, 'a phone turned (a desktop window resized instead)');
    }
    await withpage(async (opened) => {
      // Into Level 2, so that the transcript is long.
      await opened.sendAll(goodinput(start, 24, [3]));
      await opened.evaluate(() => {
        window.brillowenResized = 0;
        addEventListener('resize', () => {
          window.brillowenResized += 1;
        });
      });
      for (const [n, size] of [to, from, to].entries()) {
        await opened.resize(size.viewport);
        // Once the page has its new size, laid out and painted.
        await opened.waitFor((count) => window.brillowenResized > count, n);
        await opened.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 50))));
        const read = await opened.evaluate(lookAtTheRead);
        assert.deepEqual(read.problems, [], `at ${size.viewport.width}x${size.viewport.height}`);
        const first = await opened.evaluate(() => {
          const transcript = document.getElementById('transcript').getBoundingClientRect();
          const question = [...document.querySelectorAll('#transcript > div > div > div')]
            .findLast((line) => line.textContent.startsWith("'")).getBoundingClientRect();
          return question.top >= transcript.top - 1 && question.bottom <= transcript.bottom + 1;
        });
        assert.ok(first, `the question's first line is out of view at ${size.viewport.width}x${size.viewport.height}`);
      }
    }, from);
  });

test('the strip shows where the child stands at every read, as the drill told it, and screen readers hear a'
  + ' new level and each win, and nothing else', () =>
  withpage(async (opened) => {
    // With the restart key twice, so that the tally starts again in a block;
    // on to the fifth win, after which no more wins are owed for dad.
    const lines = goodinput(start, 215, [0, 2, 4, 26, 30], [10, 60]);
    let heard = '';
    let before = null;
    for (let n = 0; n <= lines.length; n++) {
      if (n > 0) {
        await opened.sendAll([lines[n - 1]]);
      }
      const { output } = await opened.transcript();
      const due = standings(output).at(-1);
      const strip = await opened.evaluate(() => ({
        items: Object.fromEntries([...document.querySelectorAll('#standing > span')]
          .map((span) => [span.className, span.textContent])),
        text: document.getElementById('standing').textContent,
        shown: document.getElementById('standing').getClientRects().length > 0,
        news: document.getElementById('news').textContent,
      }));
      const left = 4 - due.wins;
      const items = {
        level: `Level ${due.level}`,
        question: `question ${due.question} of 20`,
        ...(due.asked > 0 ? { right: `${due.right} of ${due.asked} right` } : {}),
        wins: due.wins === 1 ? '1 win' : `${due.wins} wins`,
        ...(left >= 0 ? { dad: left === 0 ? 'go tell your dad!' : `${left} more win${left === 1 ? '' : 's'} for dad` }
          : {}),
      };
      const where = `read ${n} at ${JSON.stringify(output.slice(-40))}`;
      assert.deepEqual(strip.items, items, where);
      assert.equal(strip.text, Object.values(items).join(', '), where);
      assert.ok(strip.shown, `${where}: the strip is hidden`);
      // Heard where the level or the wins change, and only there.
      const changed = before !== null && (before.level !== due.level || before.wins !== due.wins);
      if (changed) {
        assert.notEqual(strip.news, heard, `${where}: nothing said of the change`);
        assert.ok(strip.news.includes(before.wins !== due.wins ? items.wins : items.level), `${where}: ${strip.news}`);
      } else {
        assert.equal(strip.news, heard, `${where}: said where nothing changed`);
      }
      heard = strip.news;
      before = due;
    }
    assert.ok(before.wins >= 5, 'the session never reached the fifth win');
    const live = await opened.evaluate(() => {
      const news = document.getElementById('news');
      return [news.getAttribute('role'), news.closest('[aria-live]:not(#news)') === null,
        document.getElementById('standing').closest('[aria-live]') === null];
    });
    assert.deepEqual(live, ['status', true, true], 'only the news is a live region, and the strip is none');
  }));
