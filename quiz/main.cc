// Brillowen: a console drill of the meanings of music terms.
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "quiz/quiz_flow.h"

int main() {
  const auto seed = static_cast<std::uint32_t>(std::time(nullptr));
  return brillowen::play(stdin, stdout, stderr, seed);
}
