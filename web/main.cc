// Brillowen in a web page: the drill, seeded from the time in seconds
// (that of the run the tab keeps, when the page plays it again), on the
// page's console.
#include "quiz/quiz_flow.h"
#include "web/web_console.h"

int main() {
  brillowen::WebConsole console;
  brillowen::telltherules();
  return brillowen::play(console, brillowen::pageseed());
}
