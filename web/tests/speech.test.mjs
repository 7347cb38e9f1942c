// The key that says the term: at every question of both levels and at the
// pause after WRONG it says the entry's words, in the entry's language,
// with a voice of the device for that language, here a real speech engine
// (speech-dispatcher with espeak-ng, its sound written to a file); it
// never sends a line, cuts off what it is still saying rather than
// queueing, and is not offered where no voice fits.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import {
  artifacts, browserAndServer, desktop, engine, goodinput, leftOut, native, phone, second, withPage,
} from './support.mjs';

const started = engine.can.speech ? browserAndServer({ speech: true }) : null;

// A test of the page speaking, left out where the engine cannot be
// started to speak.
function spokenTest(name, body) {
  test(name, async (t) => {
    if (!started) {
      leftOut(t, 'speech: its driver cannot start it speaking through a speech engine of the test\'s own');
      return;
    }
    await body();
  });
}

// Runs in the page before its own script: keeps each utterance spoken (its
// text, language, voice's name, language and rate, and whether another
// was still being said or waiting as it came) and, in one list for all of
// them, each utterance's start, end or error, by its number; and for each
// look at the voices, whether the drill was by then waiting with its
// prompt shown, whether a frame had been drawn since, and how many voices
// the device had. The voices of the languages in without (all of them for
// '*') are left out of the list the page gets, as on a device that has
// none for them. Told to hold, it says nothing but holds each utterance as
// being said until cancel() cuts it off: the speech engine here writes its
// sound to a file as fast as it is made, so that no real utterance lasts
// long enough to be tapped again. Given voices, each { name, lang,
// default }, the page gets those in place of the device's, and holds what
// it says with them.
function recorder({ without = [], hold = false, voices: given = null }) {
  window.brillowenSaid = [];
  window.brillowenEvents = [];
  window.brillowenLooks = [];
  const synth = window.speechSynthesis;
  const voices = given ? () => given : synth.getVoices.bind(synth);
  const transcript = () => document.getElementById('transcript');
  let drawn = false;
  new MutationObserver(() => {
    if (transcript()?.getAttribute('aria-busy') === 'false') {
      requestAnimationFrame(() => {
        drawn = true;
      });
    }
  }).observe(document, { attributes: true, attributeFilter: ['aria-busy'], subtree: true });
  synth.getVoices = () => {
    window.brillowenLooks.push({ prompt: transcript()?.getAttribute('aria-busy') === 'false', drawn,
      voices: voices().length });
    return voices().filter((voice) => !without.includes('*') &&
      !without.includes(voice.lang.toLowerCase().split(/[-_]/)[0]));
  };
  if (given) {
    // What the page makes of its voices, which are no voices of the engine.
    window.SpeechSynthesisUtterance = class {
      constructor(text) {
        this.text = text;
      }
    };
  }
  // Whether what is said is held, not spoken.
  const holding = hold || given !== null;
  let held = null;
  if (holding) {
    Object.defineProperty(synth, 'speaking', { get: () => held !== null });
    Object.defineProperty(synth, 'pending', { get: () => false });
    const cancel = synth.cancel.bind(synth);
    synth.cancel = () => {
      if (held !== null) {
        window.brillowenEvents.push([held, 'error:interrupted']);
        held = null;
      }
      cancel();
    };
  }
  const speak = synth.speak.bind(synth);
  synth.speak = (utterance) => {
    const n = window.brillowenSaid.length;
    // Whether anything was still said or waiting to be said as it came.
    window.brillowenSaid.push({ text: utterance.text, lang: utterance.lang, voice: utterance.voice?.lang ?? null,
      name: utterance.voice?.name ?? null, rate: utterance.rate, queued: synth.speaking || synth.pending });
    if (holding) {
      held = held ?? n;
      window.brillowenEvents.push([n, 'start']);
      return;
    }
    for (const kind of ['start', 'end', 'error']) {
      utterance.addEventListener(kind, (event) => {
        window.brillowenEvents.push([n, kind === 'error' ? `error:${event.error}` : kind]);
      });
    }
    speak(utterance);
  };
}

// Opens the page at the second when, on device, recording what it says as
// recorder() is told by how; hands it to check and closes it.
function withSpeaking(when, check, device = phone, how = {}) {
  return withPage(started.browser, check, { url: started.server.url, device, seconds: second(when),
    init: `(${recorder})(${JSON.stringify(how)})` });
}

const primary = (tag) => tag.toLowerCase().split(/[-_]/)[0];

// The key as it stands: shown, and the words on it, which name it.
function key(page) {
  return page.evaluate(() => {
    const hear = document.getElementById('hear');
    return { shown: !hear.hidden && hear.getClientRects().length > 0, text: hear.textContent,
      named: hear.getAttribute('aria-label') ?? hear.textContent };
  });
}

// Waits until the page has looked at the device's voices once they have
// come (a browser may find them a moment after the page first asks), and
// offers the key, or, told false, does not.
function offered(page, shown = true) {
  return page.waitFor((want) => window.brillowenLooks.some((look) => look.voices > 0) &&
    document.getElementById('hear').hidden === !want, shown);
}

// What the page and the drill stand at: the transcript, the lines kept
// for the tab and the field; a tap that answers nothing changes none.
function standsAt(page) {
  return page.evaluate(() => ({ transcript: document.getElementById('transcript').textContent,
    kept: JSON.parse(sessionStorage.getItem('brillowen-run')).lines.length, busy: document.getElementById('transcript')
      .getAttribute('aria-busy') }));
}

// Taps the key, on a device with touch, else clicks it, and waits until
// the utterance it starts, the page's nth, has ended; returns it with its
// events in order.
async function hear(page, n, how = () => page.driver.tapSelector('#hear')) {
  await how();
  await page.waitFor((at) => window.brillowenEvents.some(([k, kind]) => k === at && kind !== 'start'), n);
  return page.evaluate((at) => ({ ...window.brillowenSaid[at],
    events: window.brillowenEvents.filter(([k]) => k === at).map(([, kind]) => kind) }), n);
}

// The sound that the speech engine writes to its file from now on:
// added() gives the bytes added since, and those of them that are not
// silence. The engine may keep the file open from one utterance to the
// next, or open it anew, which empties it first.
function audio() {
  const file = started.speech.audio;
  const size = () => (fs.existsSync(file) ? fs.statSync(file).size : 0);
  const from = size();
  return {
    added: () => {
      const bytes = fs.existsSync(file) ? fs.readFileSync(file) : Buffer.alloc(0);
      const added = bytes.length >= from ? bytes.subarray(from) : bytes;
      return { size: added.length, sound: added.filter((b) => b !== 0).length };
    },
  };
}

// An entry of each language, and terms that show signs, an abbreviation
// or a word without its accents: the second at which it is the first
// question's term, and how it is said.
const kTerms = [
  { when: '2026-11-05T09:02:05', term: 'piu', language: 'it', words: 'più' },
  { when: '2026-11-05T09:00:29', term: 'sforzando, sf, sfz ', language: 'it', words: 'sforzando' },
  { when: '2026-11-05T09:00:38', term: 'D.C. al Fine', language: 'it', words: 'da capo al fine' },
  { when: '2026-11-05T09:00:34', term: 'cedez', language: 'fr', words: 'cédez' },
  { when: '2026-11-05T09:01:07', term: 'langsum', language: 'de', words: 'langsam' },
  { when: '2026-11-05T09:01:34', term: 'mit Ausdruck', language: 'de', words: 'mit Ausdruck' },
  { when: '2026-11-05T09:00:03', term: 'tacet', language: 'la', words: 'tacet' },
  { when: '2026-11-05T09:01:44', term: 'accent', language: 'en', words: 'accent' },
];

// The first question's term at the second when, as the program prints it.
function firstTerm(when) {
  return /'(.*?)' = '.*' \(1\/0\)>> /.exec(native([], second(when)).output)[1];
}

spokenTest('the key says each term in its own language, with a voice for that language, and the speech engine'
  + ' sounds it; it answers nothing, and the voices are looked up only once the first prompt is on screen',
async () => {
  for (const entry of kTerms) {
    assert.equal(firstTerm(entry.when), entry.term, `the first term at ${entry.when}`);
    await withSpeaking(entry.when, async (page) => {
      await offered(page);
      assert.deepEqual(await key(page), { shown: true, text: 'Hear it', named: 'Hear it' }, entry.term);
      const before = await standsAt(page);
      const sound = audio();
      const said = await hear(page, 0);
      assert.deepEqual({ text: said.text, language: primary(said.lang), voice: primary(said.voice ?? '') },
        { text: entry.words, language: entry.language, voice: entry.language }, entry.term);
      assert.deepEqual(said.events, ['start', 'end'], `${entry.term}: not spoken to its end`);
      assert.ok(said.rate > 0.5 && said.rate < 1, `${entry.term}: said at ${said.rate} of the voice's pace`);
      // espeak-ng's 22,050 samples a second of 16 bits: a word takes more
      // than a tenth of a second.
      const held = sound.added();
      assert.ok(held.size > 4410 && held.sound > held.size / 4, `${entry.term}: the sound file holds ${
        JSON.stringify(held)}`);
      assert.deepEqual(await standsAt(page), before, `${entry.term}: the key answered something`);
      const looks = await page.evaluate(() => window.brillowenLooks);
      assert.ok(looks.length > 0 && looks.every((look) => look.prompt && look.drawn), `${entry.term}: looked at the`
        + ` voices ${JSON.stringify(looks)} (prompt: with the first prompt shown; drawn: a frame drawn since)`);
    });
  }
});

spokenTest('a second tap while the term is said starts it again at once and never queues; from the keyboard it'
  + ' is reached and pressed like any key', async () => {
  await withSpeaking('2026-11-05T09:00:38', async (page) => {
    // What the page has said, once it has said count utterances.
    const said = async (count) => {
      await page.waitFor((n) => window.brillowenSaid.length >= n, count);
      return page.evaluate(() => ({ said: window.brillowenSaid, events: window.brillowenEvents }));
    };
    await offered(page);
    await page.driver.tapSelector('#hear');
    await said(1);
    assert.equal(await page.evaluate(() => document.activeElement?.id), 'answer',
      'a click on the key took the focus from the field');
    await page.driver.tapSelector('#hear');
    const again = await said(2);
    assert.deepEqual(again.said.map(({ text, queued }) => ({ text, queued })),
      [{ text: 'da capo al fine', queued: false }, { text: 'da capo al fine', queued: false }],
      'the second tap queued behind the first');
    assert.deepEqual(again.events, [[0, 'start'], [0, 'error:interrupted'], [1, 'start']],
      'the first was not cut off as the second began');
    // The key stands between the help and the field.
    await page.evaluate(() => document.getElementById('answer').focus());
    await page.press('Shift+Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'hear');
    await page.press('Enter');
    const pressed = await said(3);
    assert.deepEqual(pressed.said[2], pressed.said[0], 'Enter on the key said something else');
    assert.equal(await page.evaluate(() => document.querySelectorAll('#transcript .echo').length), 0,
      'Enter on the key sent a line');
  }, desktop, { hold: true });
});

// A game from its first question to its win, played right but for the
// first answer: the pause after that WRONG says the right pairing's term,
// the first question of Level 2 its own, and the pause after the win,
// which shows no term, has no key.
spokenTest('at the pause after WRONG the key says the pairing\'s term, at Level 2 the question\'s, and at the'
  + ' win\'s pause it is not offered', async () => {
  const when = '2026-11-05T09:00:34';
  // The first answer wrong (cedez shown with another meaning, answered
  // true), then its pause and right answers: 19 of 20 pass Level 1, and
  // Level 2's 20 win the game.
  const lines = goodinput(second(when), 44, [0]);
  await withSpeaking(when, async (page) => {
    await offered(page);
    await page.sendAll([lines[0]]);
    assert.match(await page.evaluate(() => document.getElementById('transcript').textContent),
      / 'cedez' = 'yield: hold back the tempo' \(OK\?\) $/);
    await offered(page);
    assert.equal((await hear(page, 0)).text, 'cédez');
    // The reads of the game, each the text that ends at its prompt: line n
    // answers read n.
    const reads = native(lines, second(when)).output.split(/(?<=>> |\(OK\?\) )/);
    // To Level 2's first question.
    const level2 = reads.findIndex((read) => read.endsWith('(0,1,2,3)>> '));
    await page.sendAll(lines.slice(1, level2));
    const asked = await page.evaluate(() => document.getElementById('asked').textContent);
    assert.equal(asked, 'con brio', 'the term of Level 2\'s first question');
    await offered(page);
    assert.equal((await hear(page, 1)).text, 'con brio');
    await page.screenshot(path.join(artifacts, `${engine.name}_hear_level2.png`));
    // To the pause after the win.
    const win = reads.findIndex((read) => read.endsWith('Win Count of 1\n\nLet\'s play Again!\n\n (OK?) '));
    await page.sendAll(lines.slice(level2, win));
    assert.match(await page.evaluate(() => document.getElementById('transcript').textContent), /\(OK\?\) $/);
    await offered(page, false);
  });
});

spokenTest('where the device has no voice for the term\'s language the key is not offered, and where it has no voice at'
  + ' all it is not there', async () => {
  const cases = [
    { when: '2026-11-05T09:02:05', without: ['it'], shown: false },
    { when: '2026-11-05T09:01:44', without: ['it'], shown: true },
    { when: '2026-11-05T09:00:34', without: ['*'], shown: false },
  ];
  for (const { when, without, shown } of cases) {
    await withSpeaking(when, async (page) => {
      // The voices may come in a moment later.
      await offered(page, shown);
      assert.equal((await key(page)).shown, shown, `${when} without ${without}`);
      // Not shown, it is out of the keyboard's way too.
      if (!shown) {
        await page.evaluate(() => document.getElementById('answer').focus());
        await page.press('Shift+Tab');
        assert.notEqual(await page.evaluate(() => document.activeElement.id), 'hear');
      }
    }, phone, { without });
  }
});

spokenTest('offered, the key fits beside the help, the field and Send at every size, its words whole, and takes no room'
  + ' from the transcript', async () => {
  const sizes = [[320, 568], [360, 740], [568, 320], [740, 360], [427, 267], [1280, 800]];
  await withSpeaking('2026-11-05T09:00:38', async (page) => {
    await offered(page);
    for (const [width, height] of sizes) {
      await page.driver.resize({ width, height });
      const laid = await page.evaluate(() => {
        const box = (element) => element.getBoundingClientRect();
        const hear = document.getElementById('hear');
        const form = document.getElementById('answer-form');
        const line = ['#help > summary', '#hear', '#answer', '#send'].map((css) => {
          const { left, right, top, bottom } = box(document.querySelector(css));
          return { css, left, right, top, bottom };
        });
        const whole = hear.scrollWidth <= hear.clientWidth && hear.scrollHeight <= hear.clientHeight;
        const withKey = box(form).height;
        hear.hidden = true;
        const without = box(form).height;
        hear.hidden = false;
        return { line, whole, withKey, without, width: innerWidth };
      });
      const where = `${width}x${height}`;
      assert.ok(laid.whole, `${where}: the key's words are cut`);
      assert.equal(laid.withKey, laid.without, `${where}: the key makes the form taller`);
      laid.line.forEach((item, n) => {
        assert.ok(item.left >= 0 && item.right <= laid.width, `${where}: ${item.css} is out of the window`);
        if (n > 0) {
          assert.ok(item.left >= laid.line[n - 1].right, `${where}: ${item.css} overlaps ${laid.line[n - 1].css}`);
        }
      });
      const field = laid.line[2];
      assert.ok(field.right - field.left >= 40, `${where}: the field is ${field.right - field.left} px wide`);
    }
  });
});

spokenTest('the key says the term with the voice the device chooses for its language, else its first, whatever'
  + ' the form of the voices\' language tags', async () => {
  const cases = [
    { when: '2026-11-05T09:02:05', voices: [{ name: 'first', lang: 'it-IT' },
      { name: 'own', lang: 'IT_it', default: true }, { name: 'last', lang: 'it' }, { name: 'French', lang: 'fr-FR' }],
    name: 'own' },
    { when: '2026-11-05T09:02:05', voices: [{ name: 'first', lang: 'it_CH' }, { name: 'last', lang: 'it-IT' }],
      name: 'first' },
    { when: '2026-11-05T09:01:44', voices: [{ name: 'British', lang: 'EN_gb' }], name: 'British' },
    { when: '2026-11-05T09:02:05', voices: [{ name: 'British', lang: 'EN_gb' }], name: null },
  ];
  for (const { when, voices, name } of cases) {
    await withSpeaking(when, async (page) => {
      await offered(page, name !== null);
      if (name !== null) {
        await page.driver.tapSelector('#hear');
        await page.waitFor(() => window.brillowenSaid.length === 1);
        assert.equal(await page.evaluate(() => window.brillowenSaid[0].name), name, JSON.stringify(voices));
      }
    }, phone, { voices });
  }
});
