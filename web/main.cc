// Brillowen in a web page: the drill, seeded from the time in seconds, on
// the page's console.
#include <cstdint>
#include <ctime>

#include "quiz/quiz_flow.h"
#include "web/web_console.h"

int main() {
  brillowen::WebConsole console;
  return brillowen::play(console, static_cast<std::uint32_t>(std::time(nullptr)));
}
