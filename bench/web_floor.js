// The floor of the web page's benchmark, appended to the page's own script
// (web/page.js) in place of the drill: the input and output of the drill
// and nothing else, as bench/floor.c has them. It prints a welcome, then
// over and over a question, waits for a line and prints a feedback line.
// Every other answer is taken as wrong: a wrong answer shows the right
// pairing and waits for one more line, the pause, as the drill does. Every
// 20 questions it prints a final score. It prints through the calls the
// drill's console makes: a show of everything printed before each cue of
// what is shown next and before each wait for a line, which the page is
// told of with where the floor stands; a read takes at most room bytes of
// a line, as a read of the drill does (bench/web.mjs calls brillowenFloor with the drill's figure,
// which CMake reads from glossary/glossary.h).
function brillowenFloor(room) {
  'use strict';

  var kBlock = 20;
  var entries = [
    ['allegro', '120-168 fast: a quick, bright and lively tempo'],
    ['diminuendo', 'becoming gradually softer, little by little, bar by bar'],
    ['una corda', 'one string: press the soft (left) pedal of the piano'],
    ['sforzando, sf, sfz ', 'a sudden strong accent on a single note or chord'],
    ['ottava; 8va', 'octave: play an octave higher than written (lower when marked below)'],
    ['allargando', 'broadening: becoming gradually slower and fuller in tone'],
    ['ritenuto', 'held back: suddenly slower, at once and not by degrees'],
  ];
  var encoder = new TextEncoder();
  var printed = '';
  var n = 0;
  var right = 0;
  var asked = 0;

  function percent() {
    return asked > 0 ? Math.floor(right * 100 / asked) : 0;
  }

  function tally() {
    return '(' + right + '/' + asked + ' : ' + percent() + '%)';
  }

  // Where the floor stands, as the drill tells the page: at Level 1, its
  // n-th question, never a win.
  function where() {
    return {level: 1, question: n % kBlock + 1, questions: kBlock, right: right, asked: asked, wins: 0,
      dadwins: 4};
  }

  // Shows what is printed.
  function flush() {
    brillowenPage.show(encoder.encode(printed));
    printed = '';
  }

  // Tells the page what is shown next, once what came before is shown.
  function cue(kind) {
    flush();
    brillowenPage.cue(kind, where());
  }

  // Shows what is printed, then waits for a line, of kind, and goes on
  // with then.
  function answer(kind, then) {
    flush();
    brillowenPage.awaits(kind, where());
    brillowenPage.take(room, then);
  }

  function question() {
    var shown = entries[n % entries.length];
    var about = entries[(n * 3 + 1) % entries.length];
    cue('truefalse');
    printed += "'" + about[0] + "' = '" + shown[1] + "' (1/0)>> ";
    answer('truefalse', function () {
      asked += 1;
      if (n % 2 === 0) {
        right += 1;
        cue('right');
        printed += 'CORRECT ' + tally() + '\n\n';
        next();
        return;
      }
      cue('wrong');
      printed += 'WRONG ' + tally() + ' ---------------------- ';
      printed += "\n '" + about[0] + "' = '" + about[1] + "' (OK?) ";
      answer('pause', function () {
        printed += '\n';
        next();
      });
    });
  }

  function next() {
    if (asked === kBlock) {
      cue('failed');
      printed += '\n***** FINAL SCORE: ' + tally() + ' ***** \n Restarting...\n';
      right = 0;
      asked = 0;
    }
    n += 1;
    question();
  }

  // Seeded as the drill is, which starts the run the page keeps.
  brillowenPage.seed();
  printed += "Welcome to the floor -- a page with the drill's input and output\n" +
    'Each block has ' + kBlock + ' questions. (Every other answer counts as wrong)\n' +
    'It reads lines until the page is closed.\n' +
    'Level 1:  True and False\n' +
    "If the given definition is CORRECT enter 'T' or 't' or '1'\n" +
    "If the given definition is WRONG enter 'F' or 'f' or '0'\n";
  question();
}
