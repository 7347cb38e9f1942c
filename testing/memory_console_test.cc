#include "testing/memory_console.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <string>
#include <string_view>

namespace brillowen {
namespace {

// The console's report of reads that came before what was written was
// flushed: one such read among any number of flushed ones is reported,
// wherever it stands.
TEST(MemoryConsole, ReportsAnUnflushedReadAmongFlushedOnes) {
  struct Case {
    const char* what;
    std::string_view steps;  // w: write, f: flush, r: read
    bool unflushed;
  };
  const auto cases = std::to_array<Case>({
      {"every read after a flush", "wfrwfrwfr", false},
      {"a read with nothing written", "rr", false},
      {"a flush with nothing new before the read", "wffrfr", false},
      {"the first read unflushed", "wrwfrwfr", true},
      {"a middle read unflushed", "wfrwrwfr", true},
      {"the last read unflushed", "wfrwfrwr", true},
      {"a write after the flush", "wfwr", true},
  });
  for (const Case& c : cases) {
    MemoryConsole console("a\nb\nc\n");
    std::array<char, 8> line{};
    for (const char step : c.steps) {
      if (step == 'w') {
        console.write("prompt ");
      } else if (step == 'f') {
        console.flush();
      } else {
        console.read(line);
      }
    }
    EXPECT_EQ(console.readunflushed(), c.unflushed) << c.what;
  }
}

// Reads as fgets does on a stream holding the input: a line at a time, a
// long one in pieces, the last without its line break; then the end, or
// the failure the console was given. What is written and complained about
// is kept apart.
TEST(MemoryConsole, ReadsLikeFgetsAndKeepsWhatIsWritten) {
  MemoryConsole console("ab\nlonger\nend", EIO);
  std::array<char, 5> line{};
  std::string pieces;
  for (;;) {
    const Read r = console.read(line);
    if (!r.line) {
      EXPECT_EQ(r.error, EIO);
      EXPECT_EQ(line[0], '\0');
      break;
    }
    pieces += std::string(line.data()) + "|";
  }
  EXPECT_EQ(pieces, "ab\n|long|er\n|end|");
  console.write("out");
  console.complain("err");
  EXPECT_EQ(console.out(), "out");
  EXPECT_EQ(console.err(), "err");
  MemoryConsole empty("");
  const Read ended = empty.read(line);
  EXPECT_FALSE(ended.line);
  EXPECT_EQ(ended.error, 0) << "the end of the input without a failure";
}

}  // namespace
}  // namespace brillowen
