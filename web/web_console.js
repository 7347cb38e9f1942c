// The page's side of the web console (web_console.cc): moves the bytes
// between the drill's memory and the page (page.js).
mergeInto(LibraryManager.library, {
  brillowen_show: function (text, size) {
    brillowenPage.show(HEAPU8.subarray(text, text + size));
  },

  // Sleeps the drill, through Asyncify, until a line has been sent.
  brillowen_read: function (line, room) {
    return Asyncify.handleSleep(function (wakeUp) {
      brillowenPage.take(room, function (piece) {
        HEAPU8.set(piece, line);
        wakeUp(piece.length);
      });
    });
  },

  brillowen_passmark: function (percent) {
    brillowenPage.passmark(percent);
  },

  brillowen_seed: function () {
    return brillowenPage.seed();
  },

  brillowen_complain: function (text, size) {
    console.error(UTF8ToString(text, size));
  },

  brillowen_cue__deps: ['$brillowenStanding'],
  brillowen_cue: function (kind, size, figures) {
    brillowenPage.cue(UTF8ToString(kind, size), brillowenStanding(figures));
  },

  brillowen_awaits__deps: ['$brillowenStanding'],
  brillowen_awaits: function (kind, size, figures) {
    brillowenPage.awaits(UTF8ToString(kind, size), brillowenStanding(figures));
  },

  brillowen_shows: function (term, termsize, texts, sizes, count, language, languagesize, words,
    wordssize) {
    var meanings = [];
    for (var k = 0; k < count; k++) {
      meanings.push(UTF8ToString(HEAPU32[(texts >> 2) + k], HEAPU32[(sizes >> 2) + k]));
    }
    brillowenPage.shows({term: UTF8ToString(term, termsize), meanings: meanings,
      spoken: {language: UTF8ToString(language, languagesize), words: UTF8ToString(words, wordssize)}});
  },

  // Where the game stands, from the seven figures that
  // brillowen::figures() writes, in its order.
  $brillowenStanding: function (figures) {
    var f = HEAP32.subarray(figures >> 2, (figures >> 2) + 7);
    return {level: f[0], question: f[1], questions: f[2], right: f[3], asked: f[4], wins: f[5],
      dadwins: f[6]};
  },
});
