#include "testing/text_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "testing/dialogue.h"
#include "testing/memory_console.h"
#include "testing/transcript.h"

namespace brillowen {
namespace {

// text as a text-mode stream writes it: every line break as CR LF.
std::string crlf(std::string_view text) {
  std::string out;
  for (const char c : text) {
    out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  return out;
}

// A session typed on a text-mode console: lines end in CR LF, and Ctrl-Z
// ends the input, so that what follows it is never read. Its longest line
// is one read only once its CR is gone.
std::string longline() {
  std::string line(dialogue::kPiece - 1, 'T');
  return line;
}
std::string typed() { return "T\r\n" + longline() + "\r\nF\r\n\r\nR\r\n1\r\n0\r\n\x1aT\r\nT\r\n"; }
// What the drill reads of it.
std::string read() { return "T\n" + longline() + "\nF\n\nR\n1\n0\n"; }

TEST(TextMode, AcceptsASessionWrittenWithCrLf) {
  const Played p = playrecorded(read(), 1);
  ASSERT_EQ(checktranscript(read(), p.out, p.draws), "");
  EXPECT_EQ(checktextmode(typed(), crlf(p.out)), "");
}

// Every line break must come with its CR, the first and the last included;
// a CR LF is one line break of the drill's.
TEST(TextMode, RefusesALineBreakWithoutItsCr) {
  const std::string out = crlf(playrecorded(read(), 1).out);
  const std::size_t first = out.find("\r\n");
  const std::size_t middle = out.find("\r\n", out.size() / 2);
  const std::size_t last = out.size() - 2;
  for (const std::size_t cr : {first, middle, last}) {
    std::string bare = out;
    bare.erase(cr, 1);
    EXPECT_EQ(checktextmode(typed(), bare),
              "a line break without CR at byte " + std::to_string(cr));
  }
  // LF alone throughout is a native session, not a text-mode one.
  EXPECT_EQ(checktextmode(typed(), playrecorded(read(), 1).out),
            "a line break without CR at byte " + std::to_string(out.find('\n') - 1));
  // A CR LF written as CR CR LF leaves the drill a CR before its line break.
  std::string doubled = out;
  doubled.insert(middle, "\r");
  EXPECT_TRUE(checktextmode(typed(), doubled).starts_with("a CR before a line break"))
      << checktextmode(typed(), doubled);
}

// Neither what follows Ctrl-Z nor the CR of a CR LF reaches the drill: a
// drill that read them would print another session.
TEST(TextMode, JudgesTheInputAsTextModeReadsIt) {
  struct Case {
    const char* what;
    std::string read;
  };
  for (const Case& c : {Case{"the lines after Ctrl-Z", read() + "T\nT\n"},
                        Case{"the CRs", "T\r\n" + longline() + "\r\nF\r\n\r\nR\r\n1\r\n0\r\n"}}) {
    const Played p = playrecorded(c.read, 1);
    ASSERT_EQ(checktranscript(c.read, p.out, p.draws), "") << c.what;
    EXPECT_NE(checktextmode(typed(), crlf(p.out)), "") << c.what;
  }
}

}  // namespace
}  // namespace brillowen
