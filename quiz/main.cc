// Brillowen: a console drill of the meanings of music terms.
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "quiz/console.h"
#include "quiz/quiz_flow.h"

int main() {
  brillowen::StdConsole console(stdin, stdout, stderr);
  return brillowen::play(console, static_cast<std::uint32_t>(std::time(nullptr)));
}
