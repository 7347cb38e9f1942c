// The console the dialogue talks through, and the answer line every prompt
// reads into.
#ifndef BRILLOWEN_QUIZ_CONSOLE_H_
#define BRILLOWEN_QUIZ_CONSOLE_H_

#include <array>
#include <cstddef>
#include <cstdio>
#include <string_view>

namespace brillowen {

// Size of the answer line, its closing zero included: one read takes at
// most kLineSize - 1 characters.
inline constexpr std::size_t kLineSize = 2056;

// The answer line: the characters taken by the latest read, closed by a zero.
extern std::array<char, kLineSize> b;

// Where the dialogue reads its answers and writes everything it prints.
struct Console {
  std::FILE* in;
  std::FILE* out;
};

// The process's console: standard input and output until a session points
// it elsewhere.
extern Console console;

// Thrown by readline() when the input has ended.
struct InputEnded {};

// Thrown by readline() when reading the input failed; `error` is the errno
// value the read left.
struct InputFailed {
  int error;
};

// Flushes console.out so that every prompt is visible, then reads one
// answer line into b: the characters of console.in up to and including the
// next line break, but at most kLineSize - 1 of them; what is left of a
// longer line stays for the next read. A last line without a line break is
// an answer line too. Throws InputEnded when nothing is left to read and
// InputFailed when the read fails.
void readline();

// Length of a glossary text for a "%.*s" conversion.
int len(std::string_view text);

}  // namespace brillowen

#endif  // BRILLOWEN_QUIZ_CONSOLE_H_
