// The page around the drill: the transcript, in which what the drill
// prints and every answer sent are shown as text, the answer field, and
// the buttons that send a line with one tap.
var brillowenPage = (function () {
  'use strict';

  var transcript = document.getElementById('transcript');
  var form = document.getElementById('answer-form');
  var field = document.getElementById('answer');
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
      if (open === null) {
        newline();
      }
      if (echo) {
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

  // Brings the newest line into view. Reading the height lays the page out
  // at once, so this is done once an answer.
  function reveal() {
    transcript.scrollTop = transcript.scrollHeight;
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
    append(line + '\n', true);
    sent.push(encoder.encode(line + '\n'));
    if (waiting !== null) {
      var read = waiting;
      waiting = null;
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

  form.addEventListener('submit', function (event) {
    event.preventDefault();
    var line = field.value;
    field.value = '';
    send(line);
  });
  Array.prototype.forEach.call(form.querySelectorAll('button[data-line]'), function (button) {
    button.addEventListener('click', function () {
      send(button.getAttribute('data-line'));
    });
  });
  // A tap or a click on a button leaves the focus where it was, so that a
  // phone's keyboard neither opens nor closes.
  Array.prototype.forEach.call(form.querySelectorAll('button'), function (button) {
    button.addEventListener('mousedown', function (event) {
      event.preventDefault();
    });
  });

  return {
    // Shows bytes the drill printed.
    show: function (bytes) {
      append(decoder.decode(bytes, {stream: true}), false);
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
      transcript.setAttribute('aria-busy', 'false');
    },
  };
})();
