#include "testing/transcript.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "testing/memory_console.h"

namespace brillowen {
namespace {

// Builds a session's input answer by answer, playing well except where
// the answer number is in mistakes or restarts.
std::string played(std::uint32_t seed, int answers, std::initializer_list<int> mistakes,
                   std::initializer_list<int> restarts) {
  std::string input;
  for (int n = 0; n < answers; ++n) {
    const std::string out = playsession(input, seed).out;
    std::string answer = goodanswer(out.substr(0, out.size() - 1));
    if (std::find(mistakes.begin(), mistakes.end(), n) != mistakes.end()) {
      answer = answer == "T\n" ? "F\n" : "T\n";
    }
    if (std::find(restarts.begin(), restarts.end(), n) != restarts.end()) {
      answer = "R\n";
    }
    input += answer;
  }
  return input;
}

TEST(Transcript, AcceptsWhatTheDrillPrints) {
  // A good player wins a game in about 40 answers.
  const std::string games = played(1, 190, {3, 30, 61}, {8, 70});
  const auto inputs = std::to_array<std::string>({
      "",
      "T\nR\nF\n\n",
      std::string(3000, 'T') + "\n" + std::string(1, '\0') + "\n\xff\x80\n\r\n1",
      "0\n1\n2\n3\n-1\n99999999999999999999\n",
      games,
  });
  for (const std::string& input : inputs) {
    for (const std::uint32_t seed : {1U, 2U, 3U}) {
      const Played p = playsession(input, seed);
      EXPECT_EQ(checktranscript(input, p.out), "") << "seed " << seed;
    }
  }
  EXPECT_NE(playsession(games, 1).out.find("Win Count of 4"), std::string::npos)
      << "the good player should reach the fourth win";
}

TEST(Transcript, RejectsWhatTheDrillWouldNotPrint) {
  const std::string input = played(2, 30, {1, 5}, {});
  const std::string out = playsession(input, 2).out;
  ASSERT_EQ(checktranscript(input, out), "");

  std::string flipped = out;
  flipped[flipped.find("CORRECT (2/")] = 'X';
  std::string recount = out;
  recount.replace(recount.find("(2/"), 3, "(3/");
  struct Case {
    const char* what;
    std::string input;
    std::string out;
  };
  const auto cases = std::to_array<Case>({
      {"a changed verdict", input, flipped},
      {"a changed tally", input, recount},
      {"output after the end", input, out + "x"},
      {"no final line break", input, out.substr(0, out.size() - 1)},
      {"an answer never read", input + "T\n", out},
      {"an answer read twice", input.substr(0, input.size() - 2), out},
  });
  for (const auto& c : cases) {
    EXPECT_NE(checktranscript(c.input, c.out), "") << c.what;
  }
}

}  // namespace
}  // namespace brillowen
