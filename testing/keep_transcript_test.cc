#include "testing/keep_transcript.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace brillowen {
namespace {

// A failure's note must tell each byte apart: a typed backslash and n from
// a line break, a CR from nothing, any byte from its neighbours.
TEST(Escaped, ShowsEveryByteAsTextThatReadsBackOneWay) {
  struct Case {
    std::string_view text;
    std::string_view shown;
  };
  const auto cases = std::to_array<Case>({
      {"T\n", "T\\n"},
      {"\t[0]' =", "\\t[0]' ="},
      {"a\\nb", "a\\\\nb"},
      {"\\", "\\\\"},
      {"1\r\n", "1\\x0d\\n"},
      {std::string_view("\0\x7f", 2), "\\x00\\x7f"},
      {"\xc3\xa9t\xc3\xa9", R"(\xc3\xa9t\xc3\xa9)"},
      {" ~", " ~"},
  });
  for (const auto& c : cases) {
    EXPECT_EQ(escaped(c.text), c.shown) << c.shown;
  }
}

}  // namespace
}  // namespace brillowen
