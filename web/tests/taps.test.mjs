// Every tap answers what it shows: a tap counts only once the read's keys
// are on, and they come on once the read has been painted and 400 ms have
// passed since the last tap that counted (for the first read, since the
// page became ready), so that a double or triple tap, or a tap made while
// the page was still starting, answers at most what was on the screen,
// and a child who taps once a question has been read never loses a tap;
// keys that are off look hollow, a change a child sees; typed lines are
// read as typed; and on a touch screen the field waits to be tapped
// before the phone's keyboard opens.
//
// Every time judged here is one the page itself read: the time stamp of
// each tap's event, and performance.now() in the page at each read's
// text, at the frame that painted it and at the moment its keys came on.
// A tap is held to the rule only where a busy machine cannot have bent
// it: one made before its read's keys were due must answer nothing, and
// one made after they were due, with frames painted in between, must
// answer; the clock of the test's own process only paces the taps.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  Page, browserAndServer, desktop, engine, fileUrl, goodinput, keySelector, leftOut, native, phone, phoneOr, second,
  withPage,
} from './support.mjs';

const started = browserAndServer();

const start = second('2026-12-18T15:00:00');

// How long after the last tap that counted the keys of the next read stay
// off.
const kGuard = 400;
// What the clocks of the page's times may differ by, read to the
// millisecond in some engines.
const kTick = 2;
// The frames a page that keeps painting may take, after a read's keys are
// due, to turn them on: it runs a timer that is due well within them.
const kFrames = 3;

const withpage = (check, device = desktop) => withPage(started.browser, check, { device, seconds: start });

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, Math.max(0, ms)));

// The key that sends a line of the good player's: T and F are 1 and 0.
const keyOf = (line) => ({ T: '1', F: '0' }[line] ?? line);

// Runs in the page, before its own script or once it has started: keeps
// in window.brillowenRecord, on the page's clock, each read (when its
// prompt came to the transcript, when the second frame after that was
// painted, when its keys came on), each click (its event's time stamp,
// the read at hand, the key or Send it met, if any, and whether a line
// was sent while it was handled) and the time of every frame; and the
// look of the read's keys and Send in the first frame that painted it,
// and as they came on. A read already on screen as it starts is marked
// late: it was shown and painted before the times kept of it.
function record() {
  if (window.brillowenRecord) {
    return;
  }
  const rec = { installed: performance.now(), reads: [], taps: [], frames: [], released: null };
  window.brillowenRecord = rec;
  const offered = () => [...document.querySelectorAll('.keys > div:not([hidden]) button')];
  const echoes = () => document.querySelectorAll('#transcript .echo').length;
  const look = () => [...document.querySelectorAll('.keys > div:not([hidden]) button, #send')].map((key) => {
    const style = getComputedStyle(key);
    return {
      kind: key.id === 'send' ? 'send' : key.parentElement.className,
      key: key.id === 'send' ? 'send' : key.getAttribute('data-line'),
      disabled: key.getAttribute('aria-disabled'),
      opacity: style.opacity,
      borders: [style.borderTopStyle, style.borderRightStyle, style.borderBottomStyle, style.borderLeftStyle],
      borderColor: style.borderTopColor,
      background: style.backgroundColor,
      color: style.color,
    };
  });
  let length = 0;
  // Started once the page had: its first read was on screen.
  const late = document.getElementById('transcript') !== null;
  const seen = () => {
    const transcript = document.getElementById('transcript');
    if (transcript) {
      const text = transcript.textContent;
      if (text.length !== length && /(>> |\(OK\?\) )$/.test(text)) {
        const read = { shown: performance.now(), painted: null, on: null, late: rec.reads.length === 0 && late,
          off: null, lit: null };
        rec.reads.push(read);
        requestAnimationFrame(() => {
          read.off = look();
          requestAnimationFrame(() => {
            read.painted = performance.now();
          });
        });
      }
      length = text.length;
    }
    const read = rec.reads.at(-1);
    const keys = offered();
    const on = keys.length > 0 && keys.every((key) => key.getAttribute('aria-disabled') === 'false');
    if (read && read.on === null && on) {
      read.on = performance.now();
      read.lit = look();
    }
  };
  new MutationObserver(seen).observe(document, { subtree: true, childList: true, characterData: true, attributes: true,
    attributeFilter: ['aria-disabled'] });
  seen();
  document.addEventListener('click', (event) => {
    const key = event.target.closest?.('.keys > div:not([hidden]) button, #send') ?? null;
    rec.taps.push({ at: event.timeStamp, read: rec.reads.length - 1, key: key && (key.id === 'send' ? 'send'
      : key.getAttribute('data-line')), before: echoes(), answered: null, released: rec.released });
  }, true);
  window.addEventListener('click', () => {
    const tap = rec.taps.at(-1);
    if (tap) {
      tap.answered = echoes() > tap.before;
    }
  });
  const frame = () => {
    rec.frames.push(performance.now());
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  // Resolves once read n has been painted, to when.
  rec.painted = (n) => new Promise((resolve, reject) => {
    const begun = performance.now();
    const check = () => {
      if (rec.reads[n]?.painted != null) {
        resolve(rec.reads[n].painted);
      } else if (performance.now() - begun > 10000) {
        reject(new Error(`read ${n} was not painted; ${rec.reads.length} reads came`));
      } else {
        requestAnimationFrame(check);
      }
    };
    check();
  });
  // Resolves at time, on the page's clock, to the moment it does.
  rec.until = (time) => new Promise((resolve) => {
    setTimeout(() => {
      rec.released = performance.now();
      resolve(rec.released);
    }, Math.max(0, time - performance.now()));
  });
}

// What the page kept of its reads, taps and frames.
function recorded(page) {
  return page.evaluate(() => {
    const { installed, reads, taps, frames } = window.brillowenRecord;
    return { installed, reads, taps, frames };
  });
}

// The records of count taps from the one numbered from, once the page has
// handled each of them.
function handled(page, from, count) {
  return page.evaluate(([first, n]) => new Promise((resolve, reject) => {
    const rec = window.brillowenRecord;
    const begun = performance.now();
    const check = () => {
      const taps = rec.taps.slice(first, first + n);
      if (taps.length === n && taps.every((tap) => tap.answered !== null)) {
        resolve(taps);
      } else if (performance.now() - begun > 10000) {
        reject(new Error(`${Math.max(0, rec.taps.length - first)} of ${n} taps reached the page`));
      } else {
        setTimeout(check, 5);
      }
    };
    check();
  }), [from, count]);
}

// The frames the page painted from from until to.
function frames(rec, from, to) {
  return rec.frames.filter((time) => time >= from && time < to).length;
}

// When each read's keys were due to come on, by the rule: once the read
// was painted and kGuard after the last tap that counted before it came,
// or, before any had, after the page became ready (as its first read
// came: after the record began with the page and after the last frame
// before that read, if any; else before the record began). Where a time is known only within
// bounds, low is the earliest the keys may have been due and high the
// latest. The page's own second frame after the read is never later than
// the one kept of it, but may be the first frame after the read came:
// where frames are timers on a grid, as under Playwright's clock, a read
// that came just before a frame's time has its second frame one sooner
// for the page, which asked for its first before the record did.
function dues(rec) {
  const first = rec.reads[0];
  const fromStart = first !== undefined && !first.late;
  const readyLow = fromStart ? Math.max(rec.installed, ...rec.frames.filter((time) => time < first.shown)) : -Infinity;
  const readyHigh = fromStart ? first.shown : rec.installed;
  const counted = rec.taps.filter((tap) => tap.answered).map((tap) => tap.at);
  return rec.reads.map((read) => {
    const before = counted.filter((at) => at < read.shown + kTick);
    const last = before.length > 0 ? Math.max(...before) : null;
    return {
      last,
      low: Math.max(read.late ? -Infinity : rec.frames.find((time) => time > read.shown) ?? read.shown,
        (last ?? readyLow) + kGuard),
      high: Math.max(read.painted, (last ?? readyHigh) + kGuard),
    };
  });
}

// Each tap that rec kept, with its verdict by the rule: 'early', made
// before its read's keys could be on, which must answer nothing; 'due',
// made once they were due and kFrames frames had been painted since,
// which must answer; 'between', which a busy machine may have handled
// either way; 'none', a tap that met no key. since is how long after the
// tap that last counted it was made, after how long after its read was
// painted.
function judged(rec) {
  const due = dues(rec);
  return rec.taps.map((tap) => {
    if (tap.key === null || tap.read < 0) {
      return { ...tap, verdict: 'none' };
    }
    const { low, high, last } = due[tap.read];
    let verdict = 'between';
    if (tap.at < low - kTick) {
      verdict = 'early';
    } else if (tap.at >= high && frames(rec, high, tap.at) >= kFrames) {
      verdict = 'due';
    }
    return { ...tap, verdict, low, high, since: last === null ? null : tap.at - last,
      after: tap.at - rec.reads[tap.read].painted };
  });
}

// The taps among judged ones that break the rule, in words.
function broken(taps) {
  const since = (tap) => (tap.since === null ? 'none had counted before' : `${Math.round(tap.since)} ms after the tap`
    + ' that counted');
  return taps.flatMap((tap) => {
    if (tap.verdict === 'early' && tap.answered) {
      return [`a tap on ${JSON.stringify(tap.key)} ${Math.round(tap.low - tap.at)} ms before its read's keys were due`
        + ` (${since(tap)}) answered`];
    }
    if (tap.verdict === 'due' && !tap.answered) {
      return [`a tap on ${JSON.stringify(tap.key)} ${Math.round(tap.at - tap.high)} ms after its read's keys were due`
        + ` (${Math.round(tap.after)} ms after the read was painted, ${since(tap)}) answered nothing`];
    }
    return [];
  });
}

// Taps the middle of what selector selects once, then again after each
// of gaps (in ms, as near as the engine's driver can); returns the number
// of the first tap among those the page kept, once it has handled them
// all.
async function burst(page, selector, gaps) {
  const box = await page.box(selector);
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  const first = await page.evaluate(() => window.brillowenRecord.taps.length);
  // When to tap, on this process's clock; the page's times are judged.
  const begun = performance.now();
  let at = 0;
  await page.tapAt(x, y);
  for (const gap of gaps) {
    at += gap;
    await sleep(begun + at - performance.now());
    await page.tapAt(x, y);
  }
  await handled(page, first, gaps.length + 1);
  return first;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? 0;

test('taps of a double or triple tap that come less than 400 ms after the tap that counted answer nothing: 50, 120'
  + ' or 300 ms apart, on a right answer whose next question has its keys in the same place and on "go on", a burst'
  + ' answers once; of a triple tap 300 ms apart the third, 600 ms after the first, is a tap of its own',
async (t) => {
  const device = phoneOr(t);
  const gaps = [[50], [120], [300], [50, 50], [120, 120], [300, 300]];
  await withpage(async (opened) => {
    await opened.evaluate(record);
    // The lines sent, those of them that were wrong, and the good
    // player's answers to the reads from there.
    const sent = [];
    const wrong = [];
    let good = goodinput(start, 40).map(keyOf);
    const update = async () => {
      const echoes = (await opened.transcript()).echoes.map((echo) => echo.slice(0, -1));
      for (const line of echoes.slice(sent.length)) {
        if (line !== good[sent.length]) {
          wrong.push(sent.length);
          good = goodinput(start, 40, wrong).map(keyOf);
        }
        sent.push(line);
      }
      opened.sent = sent.length;
      await opened.waiting();
    };
    const check = async (gap, first, what) => {
      const taps = judged(await recorded(opened)).slice(first, first + gap.length + 1);
      assert.deepEqual(broken(taps), [], `${what} tapped with gaps ${gap}`);
      const apart = taps.map((tap) => Math.round(tap.at - taps[0].at));
      if (taps.every((tap) => tap.at < taps[0].at + kGuard - kTick)) {
        assert.equal(taps.filter((tap) => tap.answered).length, 1, `${what} tapped at ${apart} ms`);
      } else {
        // The third of a triple tap 300 ms apart, or taps a busy machine
        // spread further: each tap after the guard answered the read it
        // met, if it met a key (broken() holds it to that).
        t.diagnostic(`${what} tapped at ${apart} ms: ${taps.filter((tap) => tap.answered).length} answered`);
      }
    };
    for (const gap of gaps) {
      // A right answer at a true/false question.
      await opened.keysOn();
      assert.match((await opened.keys()).prompt, /\(1\/0\)>> $/);
      let first = await burst(opened, keySelector(good[sent.length]), gap);
      await update();
      await check(gap, first, 'a right answer');
      // Then, where the burst left a question, a wrong answer, once, and
      // "go on" at its pause; past that, the next question's keys stand
      // to the sides, where no tap on "go on" meets one.
      if (/\(1\/0\)>> $/.test((await opened.keys()).prompt)) {
        await opened.tap(good[sent.length] === '1' ? '0' : '1');
        await update();
      }
      assert.match((await opened.keys()).prompt, /\(OK\?\) $/);
      await opened.keysOn();
      first = await burst(opened, keySelector(''), gap);
      await update();
      await check(gap, first, '"go on"');
    }
    const shown = await opened.transcript();
    assert.ok(`${shown.output}\n` === native(sent, start).output, 'the page shows other bytes');
  }, device);
});

test('a double tap on a wrong answer, or on Send with one typed, does not pass the pause that shows the right'
  + ' pairing', async (t) => {
  const devices = engine.can.phone ? [phone, { ...phone, viewport: { width: 320, height: 568 } }] : [phoneOr(t)];
  for (const device of devices) {
    await withpage(async (opened) => {
      // A multiple-choice question once Level 1 has passed, and a
      // true/false one, each answered wrong with two quick taps on one
      // spot; and a true/false question answered wrong by a line typed and
      // Send tapped twice, the field empty at the second tap.
      const good = goodinput(start, 21);
      const [first] = good;
      await opened.sendAll(good.slice(0, -1));
      const wrong = good.at(-1) === '1' ? '2' : '1';
      const tfwrong = first === 'T' ? '0' : '1';
      for (const [which, line, send] of [['choice', wrong, false], ['truefalse', tfwrong, false],
        ['typed', tfwrong, true]]) {
        // Each on a page opened at its turn, in front: Firefox paints no
        // frame of a page behind another, whose keys never come on.
        const own = which === 'choice' ? null : await Page.open(started.browser, fileUrl, start, device);
        try {
          const at = own ?? opened;
          await at.evaluate(record);
          await at.keysOn();
          if (send) {
            await at.evaluate((text) => {
              document.getElementById('answer').value = text;
            }, line);
          }
          const number = await burst(at, send ? '#send' : keySelector(line), [120]);
          const taps = judged(await recorded(at)).slice(number, number + 2);
          assert.deepEqual(broken(taps), [], which);
          const answered = taps.filter((tap) => tap.answered).length;
          at.sent += answered;
          await at.waiting();
          if (answered > 1) {
            t.diagnostic(`${which}: the second tap came ${Math.round(taps[1].at - taps[0].at)} ms after the first,`
              + ' once the pause\'s key was on');
            continue;
          }
          const keys = await at.keys();
          assert.deepEqual(keys.offered, [''], `${which}: the pause`);
          assert.match(keys.prompt, /\(OK\?\) $/);
          const shown = (await at.transcript()).echoes;
          assert.equal(shown.at(-1), `${line}\n`);
          assert.equal(shown.filter((e) => e === '\n').length, 0, `${which}: the pause was passed`);
          // Once it is on, the pause's key goes on.
          await at.tap('');
          assert.equal((await at.transcript()).echoes.at(-1), '\n');
        } finally {
          await own?.close();
        }
      }
    }, device);
  }
});

test('a child who taps 450 ms after each read appears loses no tap over a whole game to the win, nor at 700 or 900'
  + ' ms; one who taps 300 ms after it, less than 400 ms after the tap before, sees some taps answer nothing',
async (t) => {
  const device = phoneOr(t);
  // A whole game at 450 ms a tap, then a stretch of the next at each of
  // the other paces.
  const paces = [[450, 41], [300, 12], [700, 12], [900, 12]];
  const lines = goodinput(start, paces.reduce((sum, [, reads]) => sum + reads, 0)).map(keyOf);
  await withpage(async (opened) => {
    await opened.evaluate(record);
    // Each tap's pace, and how long the engine's driver took from the
    // page's word to the tap, which the next tap is asked for that much
    // sooner.
    const pace = [];
    const latencies = [];
    let lead = 0;
    let n = 0;
    for (const [delay, reads] of paces) {
      for (let k = 0; k < reads; k++, n++) {
        const spot = await opened.evaluate(async ([read, css, wait]) => {
          const rec = window.brillowenRecord;
          const painted = await rec.painted(read);
          const key = document.querySelector(css);
          if (key === null) {
            throw new Error(`read ${read} has no key ${css}`);
          }
          const box = key.getBoundingClientRect();
          await rec.until(painted + wait);
          return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
        }, [n, keySelector(lines[n]), delay - lead]);
        // Tapped until it answers: again as long after a tap that
        // answered nothing.
        let answered = false;
        for (let tries = 0; tries < 5 && !answered; tries++) {
          pace.push(delay);
          await opened.tapAt(spot.x, spot.y);
          const [tap] = await handled(opened, pace.length - 1, 1);
          latencies.push(tap.at - tap.released);
          lead = Math.min(200, Math.max(0, median(latencies.slice(-9))));
          answered = tap.answered;
          if (!answered) {
            await opened.evaluate((time) => window.brillowenRecord.until(time), tap.at + delay - lead);
          }
        }
        if (!answered) {
          assert.fail(`read ${n}: 5 taps ${delay} ms apart answered nothing: ${JSON.stringify(broken(judged(
            await recorded(opened))))}`);
        }
      }
    }
    opened.sent = lines.length;
    await opened.waiting();
    const rec = await recorded(opened);
    assert.equal(rec.reads.length, lines.length + 1, 'reads that were not seen');
    const taps = judged(rec);
    const at = (delay) => taps.filter((_, i) => pace[i] === delay);
    const all = [300, 450, 700, 900];
    const share = (list) => `${Math.round(100 * list.filter((tap) => !tap.answered).length / list.length)}%`;
    // A read's first tap: the first of all, or one after a tap that answered.
    const firsts = (list) => list.filter((tap, i) => i === 0 || list[i - 1].answered);
    t.diagnostic(`share of taps lost at 300/450/700/900 ms: ${all.map((d) => share(at(d))).join('/')} (of`
      + ` ${all.map((d) => at(d).length).join('/')} taps; each read's first tap made, in the median,`
      + ` ${all.map((d) => Math.round(median(firsts(at(d)).map((tap) => tap.after)))).join('/')} ms after it was`
      + ' painted)');
    assert.deepEqual(broken(taps), []);
    for (const delay of [450, 700, 900]) {
      const lost = at(delay).filter((tap) => !tap.answered);
      if (lost.length > 0) {
        t.diagnostic(`at ${delay} ms, ${lost.length} taps that a busy machine handled as its keys came on answered`
          + ' nothing');
      }
      assert.ok(at(delay).some((tap) => tap.verdict === 'due'), `no tap at ${delay} ms came once its keys were due`);
    }
    const soon = at(300).filter((tap) => tap.verdict === 'early');
    if (soon.length === 0) {
      t.diagnostic('no tap at 300 ms came before its read\'s keys were due: each read took over 100 ms to paint');
    }
    const shown = await opened.transcript();
    assert.match(shown.output, /You have a Win Count of 1\n/, 'the game was not won');
    assert.ok(`${shown.output}\n` === native(lines, start).output, 'the page shows other bytes');
  }, device);
});

test('each read\'s keys come on once it has been painted and 400 ms after the last tap that counted, or at the first'
  + ' read after the page became ready: not before, nor later than a few frames, whether a tap or a typed line brought'
  + ' the read and however soon; typed lines are read at every read', async (t) => {
  // The record begins before the page's own script where the engine can
  // run one there, so that the first read is judged too.
  const opened = await Page.open(started.browser, fileUrl, start, desktop, engine.can.init ? { init: record } : {});
  try {
    if (!engine.can.init) {
      leftOut(t, 'the first read, 400 ms after the page became ready (no script runs before the page\'s)');
      await opened.evaluate(record);
    }
    // Right answers and two wrong ones (a true/false and a multiple-choice
    // one, each with its pause), each tapped once its keys are on, or
    // typed, keys on or off, that long (ms) after its read came.
    const lines = goodinput(start, 26, [1, 22]).map(keyOf);
    const ways = [['tap'], ['type', 0], ['type', 100], ['tap'], ['type', 300], ['type', 600], ['tap'], ['type', 0],
      ['type', 0], ['type', 500], ['tap'], ['type', 200]];
    for (let n = 0; n < lines.length; n++) {
      const [how, wait] = ways[n % ways.length];
      if (how === 'tap') {
        await opened.tap(lines[n]);
      } else {
        await sleep(wait);
        await opened.sendAll([lines[n]]);
      }
    }
    await opened.keysOn();
    // Frames painted after the last read's keys came on.
    await opened.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const rec = await recorded(opened);
    assert.equal(rec.reads.length, lines.length + 1, 'reads that were not seen');
    const due = dues(rec);
    const faults = [];
    rec.reads.forEach((read, r) => {
      if (read.late) {
        return;
      }
      const { low, high } = due[r];
      if (read.on !== null && read.on < low - kTick) {
        faults.push(`read ${r}: its keys came on ${Math.round(low - read.on)} ms before they were due`);
      }
      const end = read.on ?? rec.reads[r + 1]?.shown ?? Infinity;
      const late = frames(rec, high, end);
      if (late > kFrames) {
        faults.push(`read ${r}: its keys ${read.on === null ? 'were still off as the next read came' : 'came on'}`
          + ` ${Math.round(end - high)} ms (${late} frames) after they were due`);
      }
    });
    assert.deepEqual(faults, []);
    const held = rec.reads.filter((read, r) => !read.late && due[r].low > read.painted + kGuard / 4).length;
    t.diagnostic(`${held} reads held off past their paint by the tap before, ${rec.reads.length - held} not`);
    const shown = await opened.transcript();
    assert.ok(`${shown.output}\n` === native(lines, start).output, 'the page shows other bytes');
  } finally {
    await opened.close();
  }
});

// The alpha of a computed colour.
function alpha(colour) {
  if (colour === 'transparent') {
    return 0;
  }
  const rgba = /^rgba\([^,]+,[^,]+,[^,]+,\s*([\d.]+)\)$/.exec(colour);
  return rgba ? Number(rgba[1]) : 1;
}

test('keys that are off look hollow, a change a child sees: aria-disabled, a dashed border, no background and dim'
  + ' text, at full opacity; once on, filled, with a solid border: true/false, multiple-choice and pause keys, and'
  + ' Send', async (t) => {
  await withpage(async (opened) => {
    await opened.evaluate(record);
    // True/false questions, one answered wrong and its pause, and after
    // Level 1 passed multiple-choice ones; each read's keys seen in the
    // first frame that painted it and as they came on.
    for (const line of goodinput(start, 24, [1]).map(keyOf)) {
      await opened.sendAll([line]);
      await opened.keysOn();
    }
    const rec = await recorded(opened);
    const faults = new Map();
    const fault = (what) => faults.set(what, (faults.get(what) ?? 0) + 1);
    const kinds = new Set();
    for (const read of rec.reads.filter((one) => !one.late)) {
      assert.ok(read.off !== null && read.lit !== null, 'a read whose keys were not seen off and on');
      for (const [phase, keys] of [['off', read.off], ['on', read.lit]]) {
        for (const key of keys) {
          kinds.add(`${key.kind} ${phase}`);
          const name = `${key.kind} key ${JSON.stringify(key.key)} ${phase}`;
          if (key.disabled !== (phase === 'off' ? 'true' : 'false')) {
            fault(`${name}: aria-disabled="${key.disabled}"`);
          }
          if (key.opacity !== '1') {
            fault(`${name}: opacity ${key.opacity}`);
          }
          if (!key.borders.every((style) => style === (phase === 'off' ? 'dashed' : 'solid'))) {
            fault(`${name}: border ${key.borders.join(' ')}`);
          }
          if (phase === 'off' && alpha(key.background) !== 0) {
            fault(`${name}: background ${key.background}, not transparent`);
          }
          if (phase === 'off' && key.color !== 'rgb(154, 184, 154)') {
            fault(`${name}: text ${key.color}, not dim`);
          }
          if (phase === 'off' && key.borderColor !== 'rgb(111, 138, 111)') {
            fault(`${name}: border ${key.borderColor}, not dim`);
          }
          if (phase === 'on' && alpha(key.background) === 0) {
            fault(`${name}: no background`);
          }
        }
      }
    }
    assert.deepEqual([...faults].map(([what, reads]) => `${what} (at ${reads} reads)`), []);
    assert.deepEqual([...kinds].sort(), ['choice off', 'choice on', 'pause off', 'pause on', 'send off', 'send on',
      'truefalse off', 'truefalse on']);
  }, phoneOr(t));
});

test('a tap made while a read\'s keys are off answers nothing, even one the page handles only once they are on',
  async (t) => {
  await withpage(async (opened) => {
    await opened.evaluate(record);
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
      const { made, at, on } = await opened.evaluate(() => {
        const rec = window.brillowenRecord;
        const tap = rec.taps.at(-1);
        return { made: window.brillowenLate.made, at: tap.at, on: rec.reads[tap.read].on };
      });
      const answered = (await opened.transcript()).echoes.length > opened.sent;
      if (made >= on - kTick) {
        // Made as the keys came on, to the millisecond the clock is read
        // to (a busy machine may paint two frames at once): either way is
        // right, and what follows would be another game.
        t.diagnostic(`${selector}: the click was made ${Math.round(on - made)} ms before its read's keys came on;`
          + ` it ${answered ? 'answered' : 'answered nothing'}`);
        return;
      }
      assert.ok(!answered, `${selector}: a tap made while it was off answered (made at ${made}, its time stamp ${at}`
        + ` as handled, the read's keys on at ${on})`);
    }
    // The line still in the field, sent by a tap on Send now.
    await opened.sends(opened.driver.tapSelector('#send'));
    assert.deepEqual((await opened.transcript()).echoes, [first, wrong, '', third].map((line) => `${line}\n`));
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
  const opened = await Page.open(started.browser, started.server.url, start, device, { ready: false, init: record });
  try {
    await opened.waitFor(() => document.querySelector('.keys') !== null);
    await opened.throttle(20);
    // A tap while the page is held back, before its script has come; then
    // taps every 100 ms while it starts, and a few after.
    await opened.tapAt(spot.x, spot.y);
    let made = 1;
    release();
    let ready = false;
    let after = 0;
    while (after < 3) {
      await opened.tapAt(spot.x, spot.y);
      made += 1;
      await sleep(100);
      ready = ready || await opened.evaluate(() =>
        document.getElementById('transcript').getAttribute('aria-busy') === 'false');
      after += ready ? 1 : 0;
    }
    await opened.throttle(1);
    await handled(opened, 0, made);
    await opened.waiting(0);
    const rec = await recorded(opened);
    const taps = judged(rec);
    const starting = taps.filter((tap) => tap.at < rec.reads[0].shown);
    assert.ok(starting.length > 0, 'no tap was made while the page started');
    assert.deepEqual(starting.filter((tap) => tap.answered), [], 'a tap made while the page started answered');
    assert.deepEqual(broken(taps), []);
    // Nothing was sent but by the taps that answered: none was kept.
    opened.sent = (await opened.transcript()).echoes.length;
    assert.equal(opened.sent, taps.filter((tap) => tap.answered).length, 'a line sent by no tap');
    // And then a key answers.
    await opened.keysOn();
    await opened.tap((await opened.keys()).offered[0]);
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
