// The page on every screen a family may have, from a small phone held
// either way to a desktop zoomed to 300%: every key wholly on screen and
// large enough to tap, keys of one kind never where another kind's stood,
// nothing scrolling sideways, the news and the question in view at every
// read, again after a turn, a window made shorter and a reload; the term
// and the four meanings of a multiple-choice question read on its keys
// without scrolling, each key the meaning the drill printed in its slot
// and named for it, the four alike whatever blank the drill printed; the
// Help button on screen, its help (this build's) in view over the
// transcript when open and nowhere when shut; the slots' meanings in one
// column; and the strip of where the child stands and the page's words
// at a block's report, as the transcript gives them.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import {
  artifacts, browserAndServer, desktop, engine, goodinput, leftOut, native, pageHelp, phone, phoneOr, second,
  standings, withPage,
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
// passed at exactly 90%, the level-up, a failed Level 2 block, whose terms
// to practise stand over the next question, four wins and the line for
// dad; its 114 multiple-choice questions show the glossary's longest
// meanings, and 209 characters of meanings in one question.
const everything = goodinput(start, 245, [0, 2, 4, 26, 30, 88, 90, 92]);

// In the page, at a read: the keys offered and their boxes; whether the
// page scrolls sideways; and whether what was shown since the last read
// is in view as it must be. Its anchors are the lines a child must see:
// each piece of news (a block's report, the level-up, a win, the line for
// dad), a wrong answer and the question. From the oldest anchor that
// leaves room for everything after it to the end, everything is in view;
// where none does, the newest anchor, nearest the read, stands at the
// top.
function lookAtTheRead() {
  const transcript = document.getElementById('transcript');
  const view = transcript.getBoundingClientRect();
  const room = transcript.clientHeight;
  const lines = [...transcript.querySelectorAll(':scope > div > div > div')];
  const since = lines.slice(lines.findLastIndex((line) => line.querySelector('.echo')) + 1);
  const news = /^(\*\*\*\*\* FINAL SCORE|Congratulations: |Go tell your dad!)/;
  const anchors = since.filter((line) => news.test(line.textContent) || /^(WRONG \(|')/.test(line.textContent));
  const end = lines.at(-1).getBoundingClientRect().bottom;
  const box = (line) => line.getBoundingClientRect();
  // As the page judges it, from the same layout; a line shown may stand
  // a pixel off, where the page's scroll is rounded.
  const fits = (line) => end - box(line).top <= room;
  const shown = (line) => box(line).top >= view.top - 1 && box(line).bottom <= view.bottom + 1;
  const problems = [];
  const from = anchors.findIndex(fits);
  if (from >= 0) {
    for (const line of since.slice(since.indexOf(anchors[from]))) {
      if (!shown(line)) {
        problems.push(`out of view: ${JSON.stringify(line.textContent)}`);
      }
    }
  } else if (anchors.length > 0) {
    const top = anchors.at(-1);
    if (Math.abs(box(top).top - view.top) > 2 + parseFloat(getComputedStyle(transcript).paddingTop)) {
      problems.push(`not at the top: ${JSON.stringify(top.textContent)}`);
    }
  }
  const keys = [...document.querySelectorAll('.keys > div:not([hidden]) button')].map((key) => {
    const { x, y, width, height } = key.getBoundingClientRect();
    return { line: key.getAttribute('data-line'), x, y, width, height };
  });
  // What of the keys cannot be read as it stands: at a multiple-choice
  // question, of the term and the four meanings on the keys, what is not
  // shown, out of the window, out of its key, cut off by an element that
  // clips what overflows it, or its text cut short; at another read, a
  // key's words cut short.
  const unread = [];
  const choice = document.querySelector('.keys > .choice:not([hidden])');
  const parts = choice ? [document.getElementById('asked'), ...choice.querySelectorAll('button .meaning')] : [];
  const inside = (a, b) => a.left >= b.left - 0.5 && a.top >= b.top - 0.5 && a.right <= b.right + 0.5 &&
    a.bottom <= b.bottom + 0.5;
  for (const part of parts) {
    const at = part.getBoundingClientRect();
    const key = part.closest('button');
    const said = `${key ? `key ${key.getAttribute('data-line')}` : '#asked'} ${JSON.stringify(part.textContent)} at`
      + ` ${JSON.stringify([at.left, at.top, at.right, at.bottom].map(Math.round))}`;
    if (part.textContent === '' || !part.checkVisibility({ visibilityProperty: true, opacityProperty: true })) {
      unread.push(`${said}: not shown`);
    }
    if (!inside(at, { left: 0, top: 0, right: innerWidth, bottom: innerHeight })) {
      unread.push(`${said}: out of the window`);
    }
    if (key && !inside(at, key.getBoundingClientRect())) {
      unread.push(`${said}: out of its key`);
    }
    for (let clip = part.parentElement; clip; clip = clip.parentElement) {
      const style = getComputedStyle(clip);
      if (style.overflowX !== 'visible' || style.overflowY !== 'visible') {
        const { left, top } = clip.getBoundingClientRect();
        const room = { left: left + clip.clientLeft, top: top + clip.clientTop };
        if (!inside(at, { ...room, right: room.left + clip.clientWidth, bottom: room.top + clip.clientHeight })) {
          unread.push(`${said}: cut off by ${clip.tagName.toLowerCase()}${clip.id ? `#${clip.id}` : ''}`);
        }
      }
    }
    if (part.scrollHeight > part.clientHeight + 1 || part.scrollWidth > part.clientWidth + 1) {
      unread.push(`${said}: its text cut (${part.scrollWidth}x${part.scrollHeight} in ${part.clientWidth}x`
        + `${part.clientHeight})`);
    }
  }
  // The other keys' words, each whole in its key.
  for (const key of document.querySelectorAll('.keys > div:not([hidden]):not(.choice) button')) {
    if (key.scrollHeight > key.clientHeight + 1 || key.scrollWidth > key.clientWidth + 1) {
      unread.push(`key ${JSON.stringify(key.textContent)}: its text cut (${key.scrollWidth}x${key.scrollHeight} in`
        + ` ${key.clientWidth}x${key.clientHeight})`);
    }
  }
  return {
    kind: document.querySelector('.keys > div:not([hidden])')?.className,
    prompt: transcript.textContent.slice(-12),
    keys,
    window: { width: innerWidth, height: innerHeight },
    scrollWidth: document.documentElement.scrollWidth,
    problems,
    unread,
    meanings: parts.slice(1).map((part) => part.textContent),
    strip: [...document.querySelectorAll('#standing > li')].map((item) => parseFloat(getComputedStyle(item).fontSize)),
  };
}

const overlap = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

test('at every size each key is wholly on screen and large enough, its words whole, keys of one kind never stand'
  + ' where another kind\'s stood, nothing scrolls sideways, the news and the question are in view at every read, the term and all'
  + ' four meanings of every multiple-choice question can be read on the keys without scrolling, and on a phone the'
  + ' strip is in letters of 16 pixels at least', async (t) => {
  for (const [name, device] of sizesFor(t)) {
    await withpage(async (opened) => {
      // The keys of each kind, as they stood.
      const stood = {};
      // The most text of meanings a question put on the keys, and the
      // longest meaning.
      let most = 0;
      let longest = 0;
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
        assert.deepEqual(read.unread, [], `${where}: the keys cannot be read`);
        if (Math.min(read.window.width, read.window.height) >= 320) {
          assert.ok(read.strip.length > 0 && read.strip.every((size) => size >= 16), `${where}: the strip's letters`
            + ` are ${read.strip} pixels`);
        }
        if (read.kind === 'choice') {
          longest = Math.max(longest, ...read.meanings.map((meaning) => meaning.length));
          const text = read.meanings.join('').length;
          if (text > most) {
            most = text;
            await opened.screenshot(path.join(artifacts, `${engine.name}_choice_${name}.png`));
          }
        }
        stood[read.kind] = read.keys;
      }
      assert.deepEqual(Object.keys(stood).sort(), ['choice', 'pause', 'truefalse'], name);
      assert.ok(longest >= 72, `${name}: no meaning longer than ${longest} characters met`);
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

// In the page, at a multiple-choice question: the term's line and the
// four slots' as printed, each slot's meaning as the child sees it (from
// its opening quote, the first character after the slot's number and
// any blank, to the end of the slot) with the left of each of its line
// boxes; the term over the keys, and what labels their group; and each
// key: the line it sends, its name, class, parts and nodes, number and
// meaning as shown and whether they show, its box, and the look of it
// and of its parts. Null at another read.
function lookAtTheSlots() {
  const lines = [...document.querySelectorAll('#transcript > div > div > div')];
  if (!lines.at(-1).textContent.endsWith('(0,1,2,3)>> ')) {
    return null;
  }
  const slots = lines.slice(-5, -1).map((slot) => {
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
  const look = (element) => {
    const style = getComputedStyle(element);
    return ['color', 'backgroundColor', 'borderTopStyle', 'borderTopColor', 'borderTopWidth', 'fontFamily', 'fontSize',
      'fontWeight', 'fontStyle', 'textDecorationLine', 'opacity', 'paddingLeft', 'outlineStyle', 'boxShadow']
      .map((property) => style[property]).join(' | ');
  };
  const group = document.querySelector('.keys > .choice');
  const keys = [...group.querySelectorAll('button')].map((key) => {
    const { left, top, width, height } = key.getBoundingClientRect();
    return {
      line: key.getAttribute('data-line'),
      label: key.getAttribute('aria-label'),
      className: key.className,
      // What it shows: its elements and any text beside them but blanks.
      parts: [...key.childNodes].filter((node) => node.nodeType === Node.ELEMENT_NODE || /\S/.test(node.data))
        .map((node) => (node.nodeType === Node.ELEMENT_NODE ? `${node.tagName.toLowerCase()}.${node.className}`
          : JSON.stringify(node.data))),
      nodes: [...key.childNodes].map((node) => node.nodeName),
      number: key.querySelector('.n')?.textContent,
      meaning: key.querySelector('.meaning')?.textContent,
      shown: [...key.children].every((part) => part.checkVisibility({ visibilityProperty: true,
        opacityProperty: true })),
      box: { left, top, width, height },
      look: [key, ...key.children].map(look),
    };
  });
  return {
    term: lines.at(-6).textContent,
    slots,
    asked: document.getElementById('asked').textContent,
    group: { shown: !group.hidden, labelledBy: group.getAttribute('aria-labelledby') },
    keys,
  };
}

test('at every multiple-choice question each of the four keys shows its slot\'s number and the meaning the drill'
  + ' printed in that slot, named "k: meaning", the four alike, under the term; and the transcript\'s four meanings'
  + ' start in one column, each wrapping under its own first character, whatever blank the drill printed; the text is'
  + ' the drill\'s', async (t) => {
  const devices = engine.can.phone ? [['small', sizes.small], ['desktop', desktop]] : [['desktop', desktop]];
  if (!engine.can.phone) {
    leftOut(t, 'the small phone, where meanings wrap');
  }
  // Two games, with a failed Level 2 block.
  const lines = goodinput(start, 95, [45, 46, 47]);
  for (const [name, device] of devices) {
    let questions = 0;
    let wrapped = 0;
    // The slots where the drill printed no blank after the number.
    const unblanked = new Set();
    await withpage(async (opened) => {
      for (const line of lines) {
        await opened.sendAll([line]);
        const shown = await opened.evaluate(lookAtTheSlots);
        if (shown === null) {
          continue;
        }
        questions += 1;
        const where = `${name}, at ${JSON.stringify(shown.term)}`;
        const [, term] = /^'(.*)' =\n$/.exec(shown.term) ?? [];
        assert.deepEqual([shown.asked, shown.group], [term, { shown: true, labelledBy: 'asked' }],
          `${where}: the term over the keys, and the keys' group`);
        const first = shown.slots[0].lefts[0];
        shown.slots.forEach((slot, k) => {
          const printed = /^\t\[([0-3])\]( ?)'(.*)' =\n$/.exec(slot.text);
          assert.ok(printed && printed[1] === `${k}`, `${where}: slot ${k} printed as ${JSON.stringify(slot.text)}`);
          const [, , blank, meaning] = printed;
          if (blank === '') {
            unblanked.add(k);
          }
          assert.ok(slot.lefts.every((left) => Math.abs(left - first) < 0.5),
            `${where}: a meaning that starts or wraps elsewhere than the first slot's (${slot.lefts} against ${first})`
            + ` in ${JSON.stringify(shown.slots.map((s) => s.text))}`);
          wrapped += slot.lefts.length > 1 ? 1 : 0;
          const key = shown.keys[k];
          assert.deepEqual([key.line, key.number, key.meaning, key.label, key.parts, key.shown],
            [`${k}`, `${k}`, meaning, `${k}: ${meaning}`, ['span.n', 'span.meaning'], true],
            `${where}: key ${k} against the slot the drill printed, ${JSON.stringify(slot.text)}`);
        });
        // Alike: nothing tells the right slot's key from the others.
        const [a, b, c, d] = shown.keys;
        for (const key of shown.keys) {
          assert.deepEqual([key.className, key.nodes, key.look], [a.className, a.nodes, a.look],
            `${where}: key ${key.line} unlike key 0`);
          assert.ok(Math.abs(key.box.width - a.box.width) < 0.5, `${where}: key ${key.line} ${key.box.width} wide,`
            + ` key 0 ${a.box.width}`);
        }
        for (const [left, right] of [[a, b], [c, d]]) {
          assert.ok(Math.abs(left.box.top - right.box.top) < 0.5 && Math.abs(left.box.height - right.box.height) < 0.5
            && left.box.left < right.box.left, `${where}: keys ${left.line} and ${right.line} are not a row:`
            + ` ${JSON.stringify([left.box, right.box])}`);
        }
        assert.ok(a.box.top < c.box.top, `${where}: slots 2 and 3 stand above 0 and 1`);
      }
      const shown = await opened.transcript();
      assert.ok(`${shown.output}\n` === native(lines, start).output, `${name}: the page shows other bytes`);
    }, device);
    assert.ok(questions >= 40, `${name}: only ${questions} multiple-choice questions`);
    assert.deepEqual([...unblanked].sort(), [0, 1, 2, 3], `${name}: the slots printed without a blank`);
    if (name === 'small') {
      assert.ok(wrapped > 0, 'no wrapped meaning on the small phone');
    }
  }
});

// Whether the read at hand in opened is in view as it must be, and the
// first line of its question too.
async function questionInView(opened, where) {
  const read = await opened.evaluate(lookAtTheRead);
  assert.deepEqual(read.problems, [], where);
  const seen = await opened.evaluate(() => {
    const transcript = document.getElementById('transcript').getBoundingClientRect();
    const question = [...document.querySelectorAll('#transcript > div > div > div')]
      .findLast((line) => line.textContent.startsWith("'")).getBoundingClientRect();
    return question.top >= transcript.top - 1 && question.bottom <= transcript.bottom + 1;
  });
  assert.ok(seen, `${where}: the question's first line is out of view`);
}

// After two frames in opened, the transcript's height and where its first
// line stands in it.
const afterTwoFrames = (opened) => opened.evaluate(() => new Promise((resolve) => requestAnimationFrame(() =>
  requestAnimationFrame(() => {
    const transcript = document.getElementById('transcript');
    resolve({ height: transcript.scrollHeight, first: Math.round(transcript.querySelector('div > div > div')
      .getBoundingClientRect().top - transcript.getBoundingClientRect().top + transcript.scrollTop) });
  }))));

test('a long run comes back after a reload as it stood: the transcript as tall as before, and as tall once scrolled'
  + ' back to its start, the read at hand in view, and the lines shown after it not news', () => withpage(async (opened) => {
  // Some 2,700 lines, more than a section of the transcript holds: the
  // page holds most of them back for the first frame after the reload,
  // and a section is closed while the run is played again.
  const run = goodinput(start, 900);
  await opened.sendAll(run);
  const before = await afterTwoFrames(opened);
  assert.ok(await opened.evaluate(() => document.querySelectorAll('#transcript > .past').length > 0),
    'the run never filled a section');
  await opened.reload();
  await questionInView(opened, 'after a reload');
  // The lines not shown yet at the read; each, once shown, is not news
  // to a screen reader. Where the browser has shown them all before this
  // looks, there is nothing to check here; Chromium shows them only once
  // it is idle, a while after the read's frame.
  const unshown = await opened.evaluate(() => [...document.querySelectorAll('#transcript > div > div > div')]
    .map((line, n) => (line.getClientRects().length === 0 ? n : -1)).filter((n) => n >= 0));
  if (engine.name === 'chromium') {
    assert.ok(unshown.length > 0, 'every line was laid out for the read\'s first frame');
  }
  // Once the page has shown the lines it held back for the first frame.
  await opened.waitFor(() => document.querySelector('#transcript .later') === null);
  const news = await opened.evaluate((unshown) => {
    const lines = document.querySelectorAll('#transcript > div > div > div');
    return unshown.filter((n) => lines[n].closest('[aria-live]').getAttribute('aria-live') !== 'off')
      .map((n) => lines[n].textContent);
  }, unshown);
  assert.deepEqual(news.slice(0, 3), [], `${news.length} lines shown after the read are news to a screen reader`);
  const back = await afterTwoFrames(opened);
  assert.deepEqual(back, before, 'the transcript came back at another height');
  await questionInView(opened, 'once the run came back whole');
  await opened.evaluate(() => {
    document.getElementById('transcript').scrollTop = 0;
  });
  assert.deepEqual(await afterTwoFrames(opened), back, 'scrolled back to its start, the transcript changed height');
}));

test('the question at hand comes into view again after a turn of the phone and back, a window made shorter (as a'
  + ' phone\'s keyboard opening makes it) or taller, and a reload with a block\'s report a few reads back, never the'
  + ' old report at the top', async (t) => {
  // A phone upright, its page made shorter (by a keyboard opening, a
  // little and then all the way) and taller again, turned and back; else a
  // desktop window made shorter and taller, then resized both ways.
  const sized = (width, height) => ({ ...desktop, viewport: { width, height } });
  const [first, ...sizesThen] = engine.can.phone
    ? [sizes.phone, touch(360, 640), sizes.keyboard_up, sizes.phone, sizes.sideways, sizes.phone]
    : [desktop, sized(1280, 600), desktop, sized(900, 500), desktop];
  if (!engine.can.phone) {
    leftOut(t, 'a phone turned (a desktop window resized instead)');
  }
  await withpage(async (opened) => {
    const inView = (where) => questionInView(opened, where);
    const at = async () => standings((await opened.transcript()).output).at(-1);
    // A true/false question late in a block, short enough to fit at every
    // size, with the transcript long above it.
    await opened.sendAll(everything.slice(0, 30));
    assert.equal((await at()).kind, 'truefalse', 'not at a true/false question');
    // The window's size at the latest resize event, once the page's own
    // handler, which comes first, has had it.
    await opened.evaluate(() => {
      window.brillowenResized = null;
      addEventListener('resize', () => {
        window.brillowenResized = [innerWidth, innerHeight];
      });
    });
    for (const size of sizesThen) {
      const was = await opened.evaluate(() => [innerWidth, innerHeight]);
      await opened.resize(size.viewport);
      // Once the page has had the resize to the size it now has, laid out
      // and painted.
      await opened.waitFor((before) => {
        const at = window.brillowenResized;
        return at !== null && at[0] === innerWidth && at[1] === innerHeight &&
          (at[0] !== before[0] || at[1] !== before[1]);
      }, was);
      await opened.evaluate(() => new Promise((resolve) => requestAnimationFrame(() =>
        requestAnimationFrame(resolve))));
      await inView(`at ${size.viewport.width}x${size.viewport.height}`);
    }
    // On past the block's report and the level-up to the fifth question
    // of Level 2, and the page again: it plays the kept run anew.
    await opened.sendAll(everything.slice(30, 49));
    const due = await at();
    assert.deepEqual([due.level, due.question, due.kind], [2, 5, 'choice'], 'not at the fifth question of Level 2');
    await opened.reload();
    await inView('after a reload');
  }, first);
});

test('the strip adds up at every read, as the transcript tells it: the level, the question, the right answers out of'
  + ' those given in the block, the wins and those owed before dad, or from the line for dad to the next game\'s first'
  + ' question to go and fetch him, in letters of 16 pixels at least; the page\'s words after a failed block, a passed'
  + ' one and the restart key, once, until the next question is answered; and screen readers hear a new level and'
  + ' each win, and nothing else', (t) => {
  const device = phoneOr(t);
  return withpage(async (opened) => {
    // A failed block, a block passed at 90%, the restart key in the next
    // game's first block, which then fails with 13 right out of 15 (14 are
    // needed), on to the fifth win, after which no more wins are owed for
    // dad.
    const lines = goodinput(start, 260, [0, 2, 4, 26, 30, 71, 73], [70]);
    let intro = null;
    // The tally, from the transcript, as it stood at the read before.
    let before = null;
    // The page's words the test expects, and the reports met.
    let words = null;
    const met = new Set();
    let fetching = false;
    let fetched = 0;
    let told = 0;
    let heard = '';
    for (let n = 0; n <= lines.length; n++) {
      if (n > 0) {
        await opened.sendAll([lines[n - 1]]);
      }
      const { output } = await opened.transcript();
      // What the drill said of itself: the questions of a block, the
      // percentage that passes one, the wins before dad.
      intro ??= {
        questions: Number(/Each Level has (\d+) questions/.exec(output)[1]),
        passmark: Number(/If (\d+)% correct/.exec(output)[1]),
        dadwins: Number(/When your Wincount is (\d+)/.exec(output)[1]),
      };
      const due = standings(output).at(-1);
      const since = output.slice(told);
      told = output.length;
      // An answer to a question clears the words; a report the answer
      // brought says its own.
      if (before !== null && before.kind !== 'pause') {
        words = null;
      }
      const report = /\*{5} FINAL SCORE: \((\d+)\/(\d+) : \d+%\)/.exec(since);
      if (report) {
        const [right, asked] = [Number(report[1]), Number(report[2])];
        const needed = Math.ceil(asked * intro.passmark / 100);
        const kind = /^[Rr]$/.test(lines[n - 1]) ? 'restart'
          : /Congratulations: /.test(since.slice(report.index)) ? 'passed' : 'failed';
        words = {
          restart: 'You pressed R: the count of right answers starts again.',
          passed: `${right} right out of ${asked}: Level ${before.level} is passed!`,
          failed: `${right} right out of ${asked}; ${needed} ${needed === 1 ? 'is' : 'are'} needed.`
            + ` Level ${before.level} again.`,
        }[kind];
        if (kind === 'failed' && !met.has(kind)) {
          await opened.screenshot(path.join(artifacts, `${engine.name}_strip_failed_block_${device.viewport.width}x`
            + `${device.viewport.height}.png`));
        }
        met.add(kind);
      }
      fetching = (fetching || since.includes('Go tell your dad!')) && due.kind === 'pause';
      fetched += fetching ? 1 : 0;
      const answered = due.asked - (due.kind === 'pause' ? 0 : 1);
      const left = intro.dadwins - due.wins;
      const items = [
        ['level', `Level ${due.level}`],
        ['question', `Question ${due.question} of ${intro.questions}`],
        ...(answered > 0 ? [['right', `${due.right} right out of ${answered}`]] : []),
        ['wins', due.wins === 0 ? 'No wins yet' : due.wins === 1 ? '1 win' : `${due.wins} wins`],
        ...(fetching ? [['dad', 'Go and fetch your dad!']]
          : left > 0 ? [['dad', `${left} more win${left === 1 ? '' : 's'}, then fetch your dad`]] : []),
      ];
      const shown = await opened.evaluate(() => {
        const strip = document.getElementById('standing');
        const word = document.getElementById('word');
        return {
          items: [...strip.children].map((item) => [item.tagName === 'LI' ? item.className : item.tagName,
            item.textContent]),
          sizes: [...strip.children].map((item) => parseFloat(getComputedStyle(item).fontSize)),
          strip: !strip.hidden && strip.getClientRects().length > 0,
          news: document.getElementById('news').textContent,
          word: { said: [...word.querySelectorAll(':scope > p:not(.heading)')].map((p) => p.textContent),
            text: word.textContent, shown: !word.hidden && word.getClientRects().length > 0 },
          window: [innerWidth, innerHeight],
        };
      });
      const where = `read ${n} at ${JSON.stringify(output.slice(-60))}`;
      assert.deepEqual(shown.items, items, `${where}: the strip`);
      assert.ok(shown.strip, `${where}: the strip is hidden`);
      if (Math.min(...shown.window) >= 320) {
        assert.ok(shown.sizes.every((size) => size >= 16), `${where}: the strip in letters of ${shown.sizes} pixels`);
      }
      if (words === null) {
        assert.deepEqual(shown.word, { said: [], text: '', shown: false }, `${where}: words where none are due`);
      } else {
        assert.deepEqual([shown.word.said, shown.word.text.split(words).length - 1, shown.word.shown],
          [[words], 1, true], `${where}: the page's words, once, shown`);
      }
      // Heard where the level or the wins change, and only there.
      const said = Object.fromEntries(items);
      if (before !== null && (before.level !== due.level || before.wins !== due.wins)) {
        assert.notEqual(shown.news, heard, `${where}: nothing said of the change`);
        assert.ok(shown.news.includes(before.wins !== due.wins ? said.wins : said.level), `${where}: ${shown.news}`);
      } else {
        assert.equal(shown.news, heard, `${where}: said where nothing changed`);
      }
      heard = shown.news;
      before = due;
    }
    assert.deepEqual([...met].sort(), ['failed', 'passed', 'restart'], 'the reports met');
    assert.ok(fetched > 0, 'the line for dad never came');
    assert.ok(before.wins >= 5, 'the session never reached the fifth win');
    const live = await opened.evaluate(() => {
      const regions = '[aria-live], [role="status"], [role="log"], [role="alert"]';
      const outer = (element) => element.parentElement.closest(regions)?.id ?? null;
      const [news, word, strip] = ['news', 'word', 'standing'].map((id) => document.getElementById(id));
      return {
        news: [news.getAttribute('role'), outer(news)],
        word: [word.getAttribute('role'), word.getAttribute('aria-live'), outer(word)],
        strip: [strip.closest(regions)?.id ?? null, strip.querySelector(regions) !== null],
      };
    });
    assert.deepEqual(live, { news: ['status', null], word: ['status', 'polite', null], strip: [null, false] },
      'only the news and the page\'s words are live regions, each of its own, and the strip is none');
  }, device);
});
