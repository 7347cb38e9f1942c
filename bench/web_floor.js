// The floor of the web page's benchmark, appended to the page's own script
// (web/page.js) in place of the drill: the input and output of the drill
// and nothing else, as bench/floor.c has them. It prints a welcome, then
// over and over a question, waits for a line and prints a feedback line.
// Every other answer is taken as wrong: a wrong answer shows the right
// pairing and waits for one more line, the pause, as the drill does. Every
// 20 questions it prints a final score. It prints through the calls the
// drill's console makes: a show of everything printed before each wait
// for a line, of which it takes at most room bytes, as a read of the
// drill does (bench/web.mjs calls brillowenFloor with the drill's figure,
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

  // Shows what is printed, then waits for a line and goes on with then.
  function answer(then) {
    brillowenPage.show(encoder.encode(printed));
    printed = '';
    brillowenPage.take(room, then);
  }

  function question() {
    var shown = entries[n % entries.length];
    var about = entries[(n * 3 + 1) % entries.length];
    printed += "'" + about[0] + "' = '" + shown[1] + "' (1/0)>> ";
    answer(function () {
      asked += 1;
      if (n % 2 === 0) {
        right += 1;
        printed += 'CORRECT ' + tally() + '\n\n';
        next();
        return;
      }
      printed += 'WRONG ' + tally() + ' ---------------------- ';
      printed += "\n '" + about[0] + "' = '" + about[1] + "' (OK?) ";
      answer(function () {
        printed += '\n';
        next();
      });
    });
  }

  function next() {
    if (asked === kBlock) {
      printed += '\n***** FINAL SCORE: ' + tally() + ' ***** \n Restarting...\n';
      right = 0;
      asked = 0;
    }
    n += 1;
    question();
  }

  printed += "Welcome to the floor -- a page with the drill's input and output\n" +
    'Each block has ' + kBlock + ' questions. (Every other answer counts as wrong)\n' +
    'It reads lines until the page is closed.\n' +
    'Level 1:  True and False\n' +
    "If the given definition is CORRECT enter 'T' or 't' or '1'\n" +
    "If the given definition is WRONG enter 'F' or 'f' or '0'\n";
  question();
}
