// The page around the drill: the transcript, in which what the drill
// prints and every answer sent are shown as text; the strip that says
// where the game stands; the answer field; and the keys of the read at
// hand, which send a line with one tap. What each line is, what each read
// waits for and where the game stands, the drill tells the page beside
// its text (web_console.cc); the page never reads them off the text. The
// run is kept in the tab's own storage and played again when the page
// starts again in that tab. This script runs before the drill, in the
// same script, so that it can tell when the drill cannot start.
var brillowenPage = (function () {
  'use strict';

  // The page is running, which hides the word about a damaged copy.
  document.documentElement.classList.add('running');
  var status = document.getElementById('status');
  // Whether the drill has waited for a line yet, and whether the page has
  // said why it cannot start.
  var started = false;
  var failed = false;

  // Says, in place of the loading word, why the drill cannot start.
  function cannot(words) {
    if (started || failed) {
      return;
    }
    failed = true;
    status.textContent = words;
    status.className = 'problem';
  }
  window.addEventListener('error', function () {
    cannot('Brillowen could not start in this browser: its program stopped with an error. ' +
      'Open the page again; if that does not help, fetch a fresh copy of the page or try another browser.');
  });
  if (typeof WebAssembly !== 'object') {
    cannot('Brillowen cannot start: this browser cannot run WebAssembly, which the drill needs. ' +
      'Update the browser, or open the page in another one.');
  }

  var transcript = document.getElementById('transcript');
  var form = document.getElementById('answer-form');
  var field = document.getElementById('answer');
  var sendKey = document.getElementById('send');
  var keys = {
    truefalse: form.querySelector('.truefalse'),
    choice: form.querySelector('.choice'),
    pause: form.querySelector('.pause'),
  };
  var hearKey = document.getElementById('hear');
  var strip = document.getElementById('standing');
  var news = document.getElementById('news');
  // The page's own words beside the transcript: what a block's report
  // means, and the terms to practise.
  var word = document.getElementById('word');
  var asked = document.getElementById('asked');
  // How long after the last tap that answered a read the keys of the next
  // stay off: above the interval of a double or triple tap, below the time
  // the quickest child takes to read a question.
  var kGuard = 400;
  // When the last tap that answered a read was made, on the clock of the
  // events' time stamps; before the first, when the page became ready.
  var lastTap = 0;
  var encoder = new TextEncoder();
  var decoder = new TextDecoder();

  // The read the drill waits at: its kind and where the game stands, as
  // the drill told them; whether its keys are on, and since when.
  var reading = null;
  // The guard's frame and timer of the read on screen.
  var guardFrame = 0;
  var guardTimer = 0;
  // Whether the last key was used from the keyboard, after which the focus
  // goes to the next read's first key.
  var byKeyboard = false;

  // Lines sent and not yet read by the drill, as bytes, each with its
  // line break.
  var sent = [];
  // The drill's read while it waits for a line: how much it takes at most,
  // and what to give it.
  var waiting = null;
  // Whether the drill prints while it answers a line just sent.
  var sending = false;
  // The percentage of right answers that passes a block, as the drill
  // tells it.
  var passmark = 100;
  // The pairings missed in the block being played, and over the whole
  // run how often each term was missed, in the order first missed; each
  // as the drill told it at the verdict.
  var blockMisses = [];
  var runMisses = [];
  // Whether the line for dad has been shown and the next game's first
  // question not yet.
  var fetching = false;

  // The run kept in this tab's storage: the page's version, the second the
  // drill was seeded with and every line sent. A page that starts again in
  // the tab plays the lines again in a drill of that second, and shows the
  // very transcript it showed. Nothing is kept anywhere else.
  var kKept = 'brillowen-run';
  var kVersion = '@PAGE_VERSION@';
  var kept = null;
  // Whether the run can be kept: when it cannot, leaving asks first.
  var keeping = true;
  // The lines of a kept run not yet played again.
  var replay = [];

  // Reads this tab's kept run; a run that cannot be played again is
  // dropped, with a word saying why.
  function restore() {
    var stored = null;
    try {
      stored = window.sessionStorage.getItem(kKept);
    } catch (e) {
      keeping = false;
      return;
    }
    if (stored === null) {
      return;
    }
    var run = null;
    try {
      run = JSON.parse(stored);
    } catch (e) {
      run = null;
    }
    var sound = run !== null && typeof run === 'object' && typeof run.version === 'string' &&
      Number.isInteger(run.seed) && run.seed >= 0 && run.seed <= 0xffffffff && Array.isArray(run.lines) &&
      run.lines.every(function (line) { return typeof line === 'string' && line.indexOf('\n') === -1; });
    if (sound && run.version === kVersion) {
      kept = run;
      replay = run.lines.slice();
      replaying = replay.length > 0;
      return;
    }
    dropkept();
    say(sound ? 'The game kept in this tab was played on another version of the page, so a new game has begun.'
      : 'The game kept in this tab could not be read, so a new game has begun.');
  }

  function dropkept() {
    try {
      window.sessionStorage.removeItem(kKept);
    } catch (e) {
      // Nothing can be kept, nor dropped.
    }
  }

  // Keeps the run as it stands; when the tab will not keep it, it is
  // dropped and leaving asks first.
  function keep() {
    if (!keeping) {
      return;
    }
    try {
      window.sessionStorage.setItem(kKept, JSON.stringify(kept));
    } catch (e) {
      keeping = false;
      dropkept();
    }
  }

  // A word to the family above the transcript, until the first answer.
  function say(words) {
    status.textContent = words;
    status.className = 'note';
    status.hidden = false;
  }

  // The transcript holds its lines in blocks of kBlockLines, and those in
  // sections of kSectionBlocks: a line added lays out and paints its own
  // block and section, and the browser skips every past section while it
  // is out of view, so that an answer late in a long session takes no
  // longer than the first. The newest section is never skipped, so that
  // its height is always known where the newest line is brought into
  // view.
  var kBlockLines = 128;
  var kSectionBlocks = 16;
  var section = null;
  var block = null;
  // Whether a kept run is being played again: every block and every
  // section but the newest is then the run's.
  var replaying = false;
  // The transcript's last line while it has no line break yet.
  var open = null;
  // What the text shown now is, as the drill cued it, with where the game
  // stood and the glossary texts it shows, and how many of its lines with
  // text have started so far.
  var cue = null;
  // The element that the drill's text of the open line goes into.
  var into = null;
  // The lines to keep in view at the read at hand: the first line of each
  // question, verdict, report, level-up, win and dad line shown since the
  // last read, oldest first.
  var anchors = [];

  // Makes a full section past, and so skipped while out of view, two
  // frames on. Skipped, it takes the height the browser remembers of it,
  // that of the last frame that laid it out: made past at once, that
  // would be a frame before its last lines, and the lines below would
  // move down once it was laid out again, the newest out of view; the
  // next frame lays it out whole first.
  function makepast(full) {
    requestAnimationFrame(function () {
      requestAnimationFrame(function () {
        full.className = 'past';
      });
    });
  }

  // At the read a kept run comes back to, holds back every line of it
  // but the newest kShownLines (more than a phone, a tablet or a desktop
  // window shows): the browser lays out and paints only those at first,
  // so that a long run comes back as soon as a short one. Once the read
  // has been painted, shows the lines held back, brings the read into view
  // again among them and lets the closed sections become past. Lines held
  // back never change again, and are not news when they show: screen
  // readers are told not to read them out.
  var kShownLines = 64;
  function replayedall() {
    replaying = false;
    var blocks = transcript.querySelectorAll(':scope > div > div');
    var closed = Array.prototype.slice.call(transcript.children, 0, -1);
    var held = [];
    var left = kShownLines;
    for (var b = blocks.length - 1; b >= 0; b--) {
      var lines = blocks[b].childElementCount;
      if (left <= 0) {
        held.push(blocks[b]);
      } else {
        for (var line = blocks[b].firstElementChild; lines > left; lines--, line = line.nextElementSibling) {
          held.push(line);
        }
        left -= lines;
      }
    }
    held.forEach(function (element) {
      element.setAttribute('aria-live', 'off');
      element.classList.add('later');
    });
    requestAnimationFrame(function () {
      // The frame that paints the read has begun; the rest waits until it
      // has been painted and the browser is idle, or for the next frame
      // where the browser does not say when it is idle.
      (window.requestIdleCallback || requestAnimationFrame)(function () {
        held.forEach(function (element) {
          element.classList.remove('later');
        });
        closed.forEach(makepast);
        if (reading !== null) {
          reveal();
        }
      });
    });
  }

  function newline() {
    if (block === null || block.childElementCount === kBlockLines) {
      if (section === null || section.childElementCount === kSectionBlocks) {
        if (section !== null && !replaying) {
          makepast(section);
        }
        section = document.createElement('div');
        transcript.appendChild(section);
      }
      block = document.createElement('div');
      section.appendChild(block);
    }
    open = document.createElement('div');
    block.appendChild(open);
    into = open;
  }

  // The mark of a line starting with piece, by the cue it belongs to and
  // its place among that cue's lines with text: a question's first line,
  // a multiple-choice slot, each verdict, the pairing after WRONG, each
  // report, level-up, win and dad line.
  var kMarks = {
    truefalse: ['question'], choice: ['question'], right: ['right'], wrong: ['wrong', 'pairing'],
    passed: ['score passed'], failed: ['score failed'], restart: ['score restart'], levelup: ['levelup'],
    win: ['win'], dad: ['dad'],
  };
  function markof(piece, n) {
    if (cue.kind === 'choice' && n > 0) {
      // Every whole line after the term's is a slot; the prompt ends it.
      return piece.endsWith('\n') ? 'slot' : '';
    }
    return kMarks[cue.kind][n] || '';
  }

  // What a screen reader is to hear of the cued text's line numbered n
  // among its lines with text, in words, in place of the line as printed:
  // its figures from where the game stood and its glossary texts as the
  // drill told them, never read off the text, so that nothing heard tells
  // one slot from another but its number and meaning; or null, where the
  // line is heard as it stands.
  function wordsof(piece, n) {
    var where = cue.where;
    var shown = cue.shown || {term: '', meanings: []};
    var score = where.right + ' right out of ' + where.asked + ', ' +
      (where.asked > 0 ? Math.floor(where.right * 100 / where.asked) : 0) + ' percent.';
    switch (cue.kind) {
      case 'truefalse':
        return n === 0 ? shown.term + ', ' + shown.meanings[0] + ': true or false?' : null;
      case 'choice':
        if (n === 0) {
          return 'What does ' + shown.term + ' mean?';
        }
        return piece.endsWith('\n') ? (n - 1) + ': ' + shown.meanings[n - 1] + '.' : 'Answer 0, 1, 2 or 3.';
      case 'right':
        return n === 0 ? 'Correct: ' + score : null;
      case 'wrong':
        return n === 0 ? 'Wrong: ' + score : n === 1 ? shown.term + ' means ' + shown.meanings[0] + '. OK?' : null;
      case 'passed':
      case 'failed':
      case 'restart':
        return n === 0 ? 'Final score: ' + score : n === 1 ? 'Restarting.' : null;
      case 'dad':
        return n === 0 ? 'Go tell your dad! OK?' : null;
      default:
        return null;
    }
  }

  // Starts a line of the drill's with piece, marked by what it is.
  function startline(piece) {
    newline();
    var mark = '';
    if (cue !== null && /\S/.test(piece)) {
      var n = cue.lines++;
      mark = markof(piece, n);
      var words = wordsof(piece, n);
      if (words !== null) {
        // Heard in words, which the page's style puts before the line as
        // generated text that only a screen reader gets, the line as
        // printed is left unread; its text stays the drill's.
        open.setAttribute('data-heard', words);
        into = document.createElement('span');
        into.setAttribute('aria-hidden', 'true');
        open.append(into);
      }
    }
    if (mark === 'slot') {
      // The slot's number, and the blank after it where there is one, in
      // one span of a fixed width, the meaning in another, so that every
      // slot's meaning starts in the same column and wraps under its own
      // first character.
      var at = piece.indexOf(']') + 1;
      at += piece.charAt(at) === ' ' ? 1 : 0;
      var tag = document.createElement('span');
      tag.className = 'tag';
      tag.textContent = piece.slice(0, at);
      var meaning = document.createElement('span');
      meaning.className = 'meaning';
      meaning.textContent = piece.slice(at);
      into.append(tag, meaning);
      into = meaning;
    } else {
      into.appendChild(document.createTextNode(piece));
    }
    if (mark !== '') {
      open.className = mark;
      if (mark !== 'slot' && mark !== 'pairing' && mark !== 'right') {
        anchors.push(open);
      }
    }
  }

  // Adds text to the end of the transcript, a line to each element, the
  // line break kept in the text; an echoed answer stands in a span of its
  // own. Only text nodes are made: nothing shown is read as markup.
  function append(text, echo) {
    var lines = text.split('\n');
    for (var i = 0; i < lines.length; i++) {
      var piece = i + 1 < lines.length ? lines[i] + '\n' : lines[i];
      if (piece === '') {
        continue;
      }
      if (open === null && !echo) {
        startline(piece);
      } else if (echo) {
        if (open === null) {
          newline();
        }
        var span = document.createElement('span');
        span.className = 'echo';
        span.textContent = piece;
        open.appendChild(span);
      } else {
        into.appendChild(document.createTextNode(piece));
      }
      if (piece.endsWith('\n')) {
        open = null;
      }
    }
  }

  // Brings the read at hand into view: from the oldest of its anchors
  // (what was shown since the last read that a child must see: a report,
  // the level-up, a win, the line for dad, a wrong answer, the question)
  // to the end, when that fits; else from the next one that fits; else the
  // newest anchor at the top. What a report that no longer fits said, the
  // page's words beside the transcript say again. Reading the layout lays
  // the page out at once, so this is done once a read.
  function reveal() {
    var last = transcript.lastElementChild;
    if (last === null) {
      return;
    }
    var origin = transcript.getBoundingClientRect().top - transcript.scrollTop;
    var bottom = last.lastElementChild.lastElementChild.getBoundingClientRect().bottom - origin;
    var room = transcript.clientHeight;
    var pad = parseFloat(getComputedStyle(transcript).paddingTop);
    var end = transcript.scrollHeight - room;
    if (anchors.length === 0) {
      transcript.scrollTop = end;
      return;
    }
    for (var i = 0; i < anchors.length; i++) {
      var from = anchors[i].getBoundingClientRect().top - origin;
      if (bottom - from <= room) {
        // As near the end as shows it, a little below the top when there
        // is room for that.
        transcript.scrollTop = Math.max(bottom - room, Math.min(end, from - pad));
        return;
      }
    }
    transcript.scrollTop = anchors[anchors.length - 1].getBoundingClientRect().top - origin;
  }

  // Where the game stands at the read of kind, on the strip, in words:
  // the level, the question, the right answers out of those given in the
  // block (the question on screen is not one yet), the wins, and the wins
  // still to go before the child fetches dad, or, from the line for dad
  // to the next game's first question, to go and fetch him. A new level
  // or a win is also said to screen readers, and nothing else is.
  var shown = null;
  function standing(where, kind) {
    var question = kind === 'truefalse' || kind === 'choice';
    var answered = where.asked - (question ? 1 : 0);
    var left = where.dadwins - where.wins;
    var items = {
      level: 'Level ' + where.level,
      question: 'Question ' + where.question + ' of ' + where.questions,
      right: answered > 0 ? where.right + ' right out of ' + answered : '',
      wins: where.wins === 0 ? 'No wins yet' : where.wins === 1 ? '1 win' : where.wins + ' wins',
      dad: fetching ? 'Go and fetch your dad!' : left > 1 ? left + ' more wins, then fetch your dad'
        : left === 1 ? '1 more win, then fetch your dad' : '',
    };
    strip.replaceChildren();
    Object.keys(items).filter(function (name) { return items[name] !== ''; }).forEach(function (name) {
      var item = document.createElement('li');
      item.className = name;
      item.textContent = items[name];
      strip.append(item);
    });
    strip.hidden = false;
    if (shown !== null && where.wins !== shown.wins) {
      news.textContent = items.wins + (items.dad === '' ? '.' : ', ' + items.dad);
    } else if (shown !== null && where.level !== shown.level) {
      news.textContent = items.level + '.';
    }
    shown = where;
  }

  // Says words beside the transcript, with a list of pairings under them
  // (each term with its own meaning, and how often it was missed where
  // that is more than once), until the next answer; heard once.
  var saying = '';
  function tell(words, heading, pairings) {
    if (words === '' && pairings.length === 0 && word.hidden) {
      // Nothing to say, and nothing said.
      return;
    }
    saying = words;
    word.replaceChildren();
    if (words !== '') {
      var p = document.createElement('p');
      p.textContent = words;
      word.append(p);
    }
    if (pairings.length > 0) {
      var h = document.createElement('p');
      h.className = 'heading';
      h.textContent = heading;
      var list = document.createElement('ul');
      pairings.forEach(function (pairing) {
        var item = document.createElement('li');
        var term = document.createElement('b');
        term.textContent = pairing.term;
        item.append(term, ': ' + pairing.meaning + (pairing.times > 1 ? ' (missed ' + pairing.times + ' times)' : ''));
        list.append(item);
      });
      word.append(h, list);
    }
    word.hidden = word.childElementCount === 0;
  }

  // The words that a block's report, or the level-up, or the line for dad
  // brings, as the drill cued it with where the game stood.
  function report(kind, where) {
    if (kind === 'failed') {
      // A block passes at passmark percent or more of the questions asked.
      var needed = Math.ceil(where.asked * passmark / 100);
      tell(where.right + ' right out of ' + where.asked + '; ' + needed + (needed === 1 ? ' is' : ' are') +
        ' needed. Level ' + where.level + ' again.', 'Terms to practise:', blockMisses);
      blockMisses = [];
    } else if (kind === 'passed') {
      tell(where.right + ' right out of ' + where.asked + ': Level ' + where.level + ' is passed!',
        'Terms to practise:', blockMisses);
      blockMisses = [];
    } else if (kind === 'restart') {
      tell('You pressed R: the count of right answers starts again.', '', []);
    } else if (kind === 'dad') {
      fetching = true;
      var most = runMisses.slice().sort(function (a, b) { return b.times - a.times; }).slice(0, 5);
      tell(saying, 'The terms missed most in this run:', most);
    }
  }

  // A line answers the read: the words beside the transcript stay until
  // a question is answered.
  function answering(read) {
    if (read.kind !== 'pause') {
      tell('', '', []);
    }
  }

  // Counts the pairing the drill told with a wrong verdict as missed, in
  // the block and in the run.
  function missed(pairing) {
    [blockMisses, runMisses].forEach(function (list) {
      var term = pairing.term;
      var meaning = pairing.meanings[0];
      var seen = list.find(function (m) { return m.term === term && m.meaning === meaning; });
      if (seen) {
        seen.times += 1;
      } else {
        list.push({term: term, meaning: meaning, times: 1});
      }
    });
  }

  // The device's voices, found once the drill first waits: for each
  // language, by its tag's first part, the voice that says it; null
  // until then.
  var voices = null;
  // The first part of a language tag, in small letters: "it" of "it-IT".
  function primary(tag) {
    return tag.toLowerCase().split(/[-_]/)[0];
  }
  // Finds the voices, and again whenever the browser's list changes; where
  // the browser cannot speak, finds none.
  function findvoices() {
    voices = {};
    if (!window.speechSynthesis) {
      return;
    }
    var look = function () {
      voices = {};
      speechSynthesis.getVoices().forEach(function (voice) {
        var language = primary(voice.lang);
        // The device's own choice, else its first voice for a language.
        if (!voices[language] || voice['default']) {
          voices[language] = voice;
        }
      });
      if (reading !== null) {
        offerhear(reading);
      }
    };
    speechSynthesis.addEventListener('voiceschanged', look);
    look();
  }

  // The voice that says the term of read, where the device has one: at a
  // question, and at the pause after WRONG, which shows the right pairing.
  function voicefor(read) {
    var spoken = read !== null && read.shown && read.shown.spoken;
    return spoken && voices && voices[primary(spoken.language)];
  }

  // Offers the key that says the read's term where the device has a voice
  // for its language.
  function offerhear(read) {
    hearKey.hidden = !voicefor(read);
  }

  // Says the read's term in its language, a little slower than the
  // voice's own pace for a child who hears it first: at once, cutting off
  // what is still being said rather than queueing after it.
  function hear() {
    var voice = voicefor(reading);
    if (voice) {
      var utterance = new SpeechSynthesisUtterance(reading.shown.spoken.words);
      utterance.lang = voice.lang;
      utterance.voice = voice;
      utterance.rate = 0.8;
      speechSynthesis.cancel();
      speechSynthesis.speak(utterance);
    }
  }

  // The keys of a kind of read, or none.
  function showkeys(kind) {
    Object.keys(keys).forEach(function (name) {
      keys[name].hidden = name !== kind;
    });
  }

  // Puts the question's term above the slots' keys, and on each key its
  // number and meaning, as the drill told them; each key's name says both
  // in one form.
  function labelslots(shown) {
    asked.textContent = shown.term;
    Array.prototype.forEach.call(keys.choice.querySelectorAll('button'), function (button, k) {
      var meaning = shown.meanings[k];
      button.querySelector('.meaning').textContent = meaning;
      button.setAttribute('aria-label', k + ': ' + meaning);
    });
  }

  // Turns the keys of the read at hand, and Send, on or off.
  function switchkeys(on) {
    Array.prototype.forEach.call(form.querySelectorAll('.keys button, #send'), function (button) {
      button.setAttribute('aria-disabled', on ? 'false' : 'true');
    });
  }

  // Puts the read the drill waits at on screen: its keys, off until the
  // read has been painted and kGuard has passed since the last tap that
  // answered a read.
  function present(read) {
    reading = read;
    if (read.kind === 'choice' && read.shown) {
      labelslots(read.shown);
    }
    showkeys(read.kind);
    offerhear(read);
    switchkeys(false);
    if (byKeyboard) {
      keys[read.kind].querySelector('button').focus();
    }
    cancelAnimationFrame(guardFrame);
    clearTimeout(guardTimer);
    guardFrame = requestAnimationFrame(function () {
      guardFrame = requestAnimationFrame(function () {
        guardTimer = setTimeout(function () {
          if (reading === read) {
            read.on = performance.now();
            switchkeys(true);
            // The device's voices are looked up as the first keys come on,
            // well after the first prompt is on screen.
            if (voices === null) {
              findvoices();
            }
          }
        }, Math.max(0, lastTap + kGuard - performance.now()));
      });
    });
  }

  // The next piece of the lines sent: up to and including a line break,
  // at most room bytes; the rest of a longer line stays for the next read.
  function nextpiece(room) {
    var head = sent[0];
    var n = Math.min(room, head.length);
    if (n === head.length) {
      sent.shift();
    } else {
      sent[0] = head.subarray(n);
    }
    return head.subarray(0, n);
  }

  // Sends one answer line, as typed, to the drill, which answers it
  // before this returns when it waits for a line.
  function send(line) {
    if (!started) {
      return;
    }
    kept.lines.push(line);
    keep();
    if (status.className === 'note') {
      status.hidden = true;
    }
    if (reading !== null) {
      answering(reading);
    }
    append(line + '\n', true);
    sent.push(encoder.encode(line + '\n'));
    if (waiting !== null) {
      var read = waiting;
      waiting = null;
      reading = null;
      anchors = [];
      transcript.setAttribute('aria-busy', 'true');
      sending = true;
      try {
        read.give(nextpiece(read.room));
      } finally {
        sending = false;
      }
    }
    reveal();
  }

  // Whether a tap or click on a key or Send, made at event's time, answers
  // the read on screen: only once its keys are on, and never a tap made
  // before they came on, even one handled after.
  function answers(event) {
    return reading !== null && reading.on !== undefined && event.timeStamp >= reading.on;
  }

  // Enter in the field sends it as typed, at any read.
  form.addEventListener('submit', function (event) {
    event.preventDefault();
    var line = field.value;
    field.value = '';
    byKeyboard = false;
    send(line);
  });
  // Send sends the field as it stands, but an empty field only at a pause:
  // the keys answer a question.
  sendKey.addEventListener('click', function (event) {
    if (!answers(event) || (field.value === '' && reading.kind !== 'pause')) {
      return;
    }
    var line = field.value;
    field.value = '';
    byKeyboard = false;
    lastTap = event.timeStamp;
    send(line);
  });
  Array.prototype.forEach.call(form.querySelectorAll('.keys button'), function (button) {
    button.addEventListener('click', function (event) {
      if (button.closest('[hidden]') || !answers(event)) {
        return;
      }
      // A click that no pointer made came from the keyboard.
      byKeyboard = event.detail === 0;
      lastTap = event.timeStamp;
      send(button.getAttribute('data-line'));
    });
    // A tap or a click leaves the focus where it was, so that a phone's
    // keyboard neither opens nor closes.
    button.addEventListener('mousedown', function (event) {
      event.preventDefault();
    });
  });
  sendKey.addEventListener('mousedown', function (event) {
    event.preventDefault();
  });
  // The key that says the term answers nothing: it never sends a line.
  hearKey.addEventListener('click', hear);
  hearKey.addEventListener('mousedown', function (event) {
    event.preventDefault();
  });
  // Leaving the page in the middle of a game asks first where the tab
  // cannot keep the game.
  window.addEventListener('beforeunload', function (event) {
    if (!keeping && started && kept.lines.length > 0) {
      event.preventDefault();
      event.returnValue = '';
    }
  });
  // A new size or a turned screen brings the read at hand into view again;
  // a resize that leaves the size as it was leaves the transcript alone,
  // scrolled back or not.
  var size = [innerWidth, innerHeight];
  window.addEventListener('resize', function () {
    if (size[0] === innerWidth && size[1] === innerHeight) {
      return;
    }
    size = [innerWidth, innerHeight];
    if (reading !== null) {
      reveal();
    }
  });
  // Served, the page can go on a home screen, by its manifest or its
  // touch icon, and keeps itself for use offline where the browser has
  // service workers; opened from disk it has none of them, needs none and
  // asks for none. The worker is registered once the page has loaded, so
  // that its start does not hold up the drill's.
  if (/^https?:$/.test(location.protocol)) {
    [['manifest', 'manifest.webmanifest'], ['apple-touch-icon', 'apple-touch-icon.png']].forEach(function (link) {
      var element = document.createElement('link');
      element.rel = link[0];
      element.href = link[1];
      document.head.appendChild(element);
    });
    if ('serviceWorker' in navigator) {
      window.addEventListener('load', function () {
        navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'}).catch(function () {});
      });
    }
  }

  restore();

  return {
    // The second the drill is seeded with: the kept run's, else now's,
    // which starts a new run.
    seed: function () {
      if (kept === null) {
        kept = {version: kVersion, seed: Math.floor(Date.now() / 1000) >>> 0, lines: []};
        keep();
      }
      return kept.seed;
    },
    // Told the percentage of right answers that passes a block.
    passmark: function (percent) {
      passmark = percent;
    },
    // Told what the text shown next is, and where the game stands.
    cue: function (kind, where) {
      cue = {kind: kind, where: where, shown: null, lines: 0};
      report(kind, where);
    },
    // Told the glossary texts the text cued last shows.
    shows: function (shown) {
      cue.shown = shown;
      if (cue.kind === 'wrong') {
        missed(shown);
      }
    },
    // Told what the next read waits for, and where the game stands.
    awaits: function (kind, where) {
      // A read follows its own cue, with the texts it shows: a question's,
      // or the pause after WRONG, which shows the right pairing.
      var shown = cue !== null ? cue.shown : null;
      cue = null;
      if (kind !== 'pause') {
        fetching = false;
      }
      waiting = {kind: kind, where: where, shown: shown};
    },
    // Shows bytes the drill printed.
    show: function (bytes) {
      append(decoder.decode(bytes, {stream: true}), false);
    },
    // Gives the drill's read its piece of the lines sent, now or once a
    // line has been sent; while a kept run is played again, its next line.
    take: function (room, give) {
      var read = waiting;
      if (sent.length === 0 && replay.length > 0) {
        var line = replay.shift();
        append(line + '\n', true);
        sent.push(encoder.encode(line + '\n'));
      }
      if (sent.length > 0) {
        // Answered at once: what follows belongs to the next read.
        answering(read);
        waiting = null;
        anchors = [];
        give(nextpiece(room));
        return;
      }
      read.room = room;
      read.give = give;
      if (replaying) {
        replayedall();
      }
      if (!started) {
        started = true;
        lastTap = performance.now();
        if (status.className !== 'note') {
          status.hidden = true;
          status.textContent = '';
        }
        field.disabled = false;
        sendKey.disabled = false;
        // A touch screen's keyboard stays shut until the child taps the field.
        if (!matchMedia('(pointer: coarse)').matches) {
          field.focus();
        }
      }
      standing(read.where, read.kind);
      transcript.setAttribute('aria-busy', 'false');
      present(read);
      if (!sending) {
        reveal();
      }
    },
  };
})();
