// The page around the drill: the transcript, in which what the drill
// prints and every answer sent are shown as text, the answer field, and
// the keys of the question at hand, which send a line with one tap. It
// runs before the drill, in the same script, so that it can tell when
// the drill cannot start.
var brillowenPage = (function () {
  'use strict';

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
  var keys = {
    truefalse: form.querySelector('.truefalse'),
    choice: form.querySelector('.choice'),
    pause: form.querySelector('.pause'),
  };
  var pauseKey = keys.pause.querySelector('button');
  // How long the key of a pause stays off after it shows, so that a
  // second tap meant for the answer before cannot end the pause.
  var kPauseGuard = 800;
  var guard = null;
  // The end of what the drill printed, which tells the kind of read.
  var tail = '';
  // Whether a line has been sent, after which leaving the page asks first.
  var answered = false;
  var encoder = new TextEncoder();
  var decoder = new TextDecoder();
  // Lines sent and not yet read by the drill, as bytes, each with its
  // line break.
  var sent = [];
  // The drill's read while it waits for a line: how much it takes at most,
  // and what to give it.
  var waiting = null;
  // The transcript's last line while it has no line break yet.
  var open = null;
  // Whether the drill prints while it answers a line just sent.
  var sending = false;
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
  // The line from which the newest question, wrong answer or block report
  // is brought into view.
  var anchor = null;

  function newline() {
    if (block === null || block.childElementCount === kBlockLines) {
      if (section === null || section.childElementCount === kSectionBlocks) {
        if (section !== null) {
          section.className = 'past';
        }
        section = document.createElement('div');
        transcript.appendChild(section);
      }
      block = document.createElement('div');
      section.appendChild(block);
    }
    open = document.createElement('div');
    block.appendChild(open);
  }

  // The kind of a line the drill prints, by how it starts: the classes
  // that mark feedback, a multiple-choice slot and a question's first line.
  function kindof(piece) {
    var marks = [['CORRECT (', 'right'], ['WRONG (', 'wrong'], [" '", 'pairing'],
      ['Congratulations: LEVEL UP', 'levelup'], ['Congratulations: You are doing well', 'win'],
      ['Go tell your dad!', 'dad'], ["'", 'question']];
    for (var i = 0; i < marks.length; i++) {
      if (piece.startsWith(marks[i][0])) {
        return marks[i][1];
      }
    }
    var score = /^\*\*\*\*\* FINAL SCORE: \(\d+\/\d+ : (-?\d+)%\)/.exec(piece);
    if (score !== null) {
      return Number(score[1]) > 89 ? 'score passed' : 'score failed';
    }
    return /^\t\[\d\]/.test(piece) ? 'slot' : '';
  }

  // Starts a line of the drill's with piece, marked by its kind.
  function startline(piece) {
    newline();
    var kind = kindof(piece);
    if (kind === 'slot') {
      // The slot's number in one span and its meaning in another, so that
      // the meaning wraps under its own first character.
      var at = piece.charAt(4) === ' ' ? 5 : 4;
      var tag = document.createElement('span');
      tag.className = 'tag';
      tag.textContent = piece.slice(0, at);
      var meaning = document.createElement('span');
      meaning.className = 'meaning';
      meaning.textContent = piece.slice(at);
      open.append(tag, meaning);
    } else {
      open.appendChild(document.createTextNode(piece));
    }
    if (kind !== '') {
      open.className = kind;
    }
    if (kind === 'question' || kind === 'wrong' || kind.startsWith('score')) {
      anchor = open;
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
        open.appendChild(document.createTextNode(piece));
      }
      if (piece.endsWith('\n')) {
        open = null;
      }
    }
  }

  // Brings the newest lines into view: from the newest question's first
  // line (or wrong answer's, or block report's) to the end when they fit,
  // else from that first line. Reading the layout lays the page out at
  // once, so this is done once an answer.
  function reveal() {
    var end = transcript.scrollHeight - transcript.clientHeight;
    if (anchor === null) {
      transcript.scrollTop = end;
      return;
    }
    var origin = transcript.getBoundingClientRect().top - transcript.scrollTop;
    var first = anchor.getBoundingClientRect().top - origin;
    var last = transcript.lastElementChild.lastElementChild.lastElementChild.getBoundingClientRect().bottom - origin;
    var room = transcript.clientHeight;
    var pad = parseFloat(getComputedStyle(transcript).paddingTop);
    if (last - first <= room) {
      // It fits: as near the end as shows its first line, a little below
      // the top when there is room for it.
      transcript.scrollTop = Math.max(last - room, Math.min(end, first - pad));
    } else {
      transcript.scrollTop = first;
    }
  }

  // The kind of read the drill waits at, by the prompt it printed last.
  function readkind() {
    if (tail.endsWith('(1/0)>> ')) {
      return 'truefalse';
    }
    if (tail.endsWith('(0,1,2,3)>> ')) {
      return 'choice';
    }
    return tail.endsWith('(OK?) ') ? 'pause' : '';
  }

  // Offers the keys of the read the drill waits at, or none while it does
  // not wait. The key of a pause comes on only after kPauseGuard.
  function offer(kind) {
    Object.keys(keys).forEach(function (name) {
      keys[name].hidden = name !== kind;
    });
    clearTimeout(guard);
    if (kind === 'pause') {
      pauseKey.disabled = true;
      guard = setTimeout(function () {
        pauseKey.disabled = false;
      }, kPauseGuard);
    }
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
    answered = true;
    append(line + '\n', true);
    sent.push(encoder.encode(line + '\n'));
    if (waiting !== null) {
      var read = waiting;
      waiting = null;
      transcript.setAttribute('aria-busy', 'true');
      offer('');
      sending = true;
      try {
        read.give(nextpiece(read.room));
      } finally {
        sending = false;
      }
    }
    reveal();
  }

  form.addEventListener('submit', function (event) {
    event.preventDefault();
    var line = field.value;
    field.value = '';
    send(line);
  });
  Array.prototype.forEach.call(form.querySelectorAll('button[data-line]'), function (button) {
    button.addEventListener('click', function () {
      if (!button.closest('[hidden]')) {
        send(button.getAttribute('data-line'));
      }
    });
  });
  // Leaving the page in the middle of a game asks first: nothing of a
  // game is kept.
  window.addEventListener('beforeunload', function (event) {
    if (answered) {
      event.preventDefault();
      event.returnValue = '';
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
        navigator.serviceWorker.register('sw.js').catch(function () {});
      });
    }
  }
  // A tap or a click on a button leaves the focus where it was, so that a
  // phone's keyboard neither opens nor closes.
  Array.prototype.forEach.call(form.querySelectorAll('button'), function (button) {
    button.addEventListener('mousedown', function (event) {
      event.preventDefault();
    });
  });

  return {
    // Told what the text shown next is, and where the game stands.
    cue: function () {},
    // Told what the next read waits for, and where the game stands.
    awaits: function () {},
    // Shows bytes the drill printed.
    show: function (bytes) {
      var text = decoder.decode(bytes, {stream: true});
      tail = (tail + text).slice(-16);
      append(text, false);
      if (!sending) {
        reveal();
      }
    },
    // Gives the drill's read its piece of the lines sent, now or once a
    // line has been sent.
    take: function (room, give) {
      if (sent.length > 0) {
        give(nextpiece(room));
        return;
      }
      waiting = {room: room, give: give};
      if (!started) {
        started = true;
        status.hidden = true;
        status.textContent = '';
        field.disabled = false;
        form.querySelector('button[type=submit]').disabled = false;
        field.focus();
      }
      offer(readkind());
      transcript.setAttribute('aria-busy', 'false');
    },
  };
})();
