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

  brillowen_complain: function (text, size) {
    console.error(UTF8ToString(text, size));
  },
});
