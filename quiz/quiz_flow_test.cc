#include "quiz/quiz_flow.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "glossary/glossary.h"
#include "quiz/console.h"
#include "quiz/scoring.h"
#include "testing/memory_console.h"

namespace brillowen {
namespace {

constexpr std::string_view kWelcome =
    "Welcome to Brillowen -- software to help you learn 126 music terms\n"
    "Each Level has 20 questions. (If 90% correct you go to next level)\n"
    "When your Wincount is 4, Go tell you dad to see the computer screen!\n";
constexpr std::string_view kLevel1 =
    "Level 1:  True and False\n"
    "If the given definition is CORRECT enter 'T' or 't' or '1'\n"
    "If the given definition is WRONG enter 'F' or 'f' or '0'\n";
constexpr std::string_view kLevel2 =
    "Congratulations: LEVEL UP to level 2.\n"
    "Level 2 Multiple Choice\n"
    "Select the correct answer (0,1,2,3..)\n";

std::string term(int i) { return std::string(dic.at(static_cast<std::size_t>(i)).term); }
std::string meaning(int i) { return std::string(dic.at(static_cast<std::size_t>(i)).meaning); }

std::string report(int right, int asked) {
  const int pct = asked == 0 ? 0 : right * 100 / asked;
  return "\n***** FINAL SCORE: (" + std::to_string(right) + "/" + std::to_string(asked) + " : " +
         std::to_string(pct) + "%) ***** \n Restarting...\n";
}

std::string verdict(bool right, int q, int rights, int asked) {
  const std::string tally = "(" + std::to_string(rights) + "/" + std::to_string(asked) + " : " +
                            std::to_string(rights * 100 / asked) + "%)";
  if (right) {
    return "CORRECT " + tally + "\n\n";
  }
  return "WRONG " + tally + " ---------------------- \n '" + term(q) + "' = '" + meaning(q) +
         "' (OK?) \n";
}

struct TrueFalse {
  int q;
  int flg_tf;
  int alt;
  [[nodiscard]] std::string prompt() const {
    return "'" + term(q) + "' = '" + meaning(alt) + "' (1/0)>> ";
  }
};

struct Choice {
  int q;
  int corr;
  std::array<int, 4> shown;
  [[nodiscard]] std::string prompt() const {
    std::string text = "'" + term(q) + "' =\n";
    for (int k = 0; k < 4; ++k) {
      text += "\t[" + std::to_string(k) + "]" + (k == corr ? "" : " ") + "'" +
              meaning(shown.at(static_cast<std::size_t>(k))) + "' =\n";
    }
    return text + "(0,1,2,3)>> ";
  }
};

// Predicts the questions of a session by replaying its random source in
// the order the questions draw from it.
class Replay {
 public:
  explicit Replay(std::uint32_t seed) : source_(seed) {}

  TrueFalse truefalse() {
    TrueFalse t{};
    t.q = term();
    t.flg_tf = draw(2);
    t.alt = t.flg_tf == 1 ? t.q : other(t.q);
    return t;
  }

  Choice multchoice() {
    Choice c{};
    c.q = term();
    c.corr = draw(4);
    for (int k = 0; k < 4; ++k) {
      c.shown.at(static_cast<std::size_t>(k)) = k == c.corr ? c.q : other(c.q);
    }
    return c;
  }

 private:
  int draw(int n) { return static_cast<int>(source_() % static_cast<unsigned>(n)); }
  int term() { return draw(126); }
  int other(int x) {
    int i = term();
    while (i == x) {
      i = term();
    }
    return i;
  }

  std::mt19937 source_;
};

// Writes the input of a session answer by answer, and alongside it the
// output the session must print.
class Script {
 public:
  explicit Script(std::uint32_t seed) : seed_(seed), replay_(seed) {
    expected_ = std::string(kWelcome) + std::string(kLevel1);
  }

  // Answers the next true/false question with line (its line break
  // included), judged right or wrong as the caller says.
  void truefalse(bool right, std::string_view line) {
    const TrueFalse t = replay_.truefalse();
    count(right);
    input_ += line;
    expected_ += t.prompt() + verdict(right, t.q, rights_, asked_);
    if (!right) {
      input_ += "\n";
    }
  }
  void truefalse(bool right) {
    const TrueFalse t = peek();
    truefalse(right, (t.flg_tf == 1) == right ? "T\n" : "F\n");
  }
  void restartkey() {
    const TrueFalse t = replay_.truefalse();
    input_ += "R\n";
    expected_ += t.prompt() + report(rights_, asked_ + 1);
    asked_ = rights_ = 0;
  }
  void multchoice(bool right) {
    const Choice c = replay_.multchoice();
    count(right);
    input_ += std::to_string(right ? c.corr : (c.corr + 1) % 4) + (right ? "\n" : "\n\n");
    expected_ += c.prompt() + verdict(right, c.q, rights_, asked_);
  }
  void blockend(bool passed_to_level2) {
    expected_ += report(rights_, asked_);
    asked_ = rights_ = 0;
    if (passed_to_level2) {
      expected_ += kLevel2;
    }
  }
  // The end of a game; the input ends at its pause unless acknowledged.
  void win(int wincount, bool acknowledged = true) {
    expected_ += "Congratulations: You are doing well on the terms.You have a Win Count of " +
                 std::to_string(wincount) + "\n\nLet's play Again!\n\n";
    if (wincount == 4) {
      expected_ += "\t\nGo tell your dad!...............";
    }
    expected_ += " (OK?) \n";
    if (acknowledged) {
      input_ += "ok\n";
      expected_ += kLevel1;
    }
  }
  // One whole game answered right throughout.
  void game(int wincount) {
    for (int i = 0; i < 20; ++i) {
      truefalse(true);
    }
    blockend(true);
    for (int i = 0; i < 20; ++i) {
      multchoice(true);
    }
    blockend(false);
    win(wincount);
  }
  // The session's input ends at the next true/false prompt.
  void endattruefalse() { expected_ += replay_.truefalse().prompt() + "\n"; }
  // The session's input ends at the next multiple-choice prompt.
  void endatmultchoice() { expected_ += replay_.multchoice().prompt() + "\n"; }

  [[nodiscard]] Played play() const { return play(input_); }
  // Plays the session on other input, such as a part of this one.
  [[nodiscard]] Played play(std::string_view input) const { return playsession(input, seed_); }
  [[nodiscard]] const std::string& input() const { return input_; }
  [[nodiscard]] const std::string& expected() const { return expected_; }

  // The next true/false question, without using it up.
  [[nodiscard]] TrueFalse peek() const {
    Replay copy = replay_;
    return copy.truefalse();
  }

 private:
  void count(bool right) {
    ++asked_;
    rights_ += right ? 1 : 0;
  }

  std::uint32_t seed_;
  Replay replay_;
  std::string input_;
  std::string expected_;
  int asked_ = 0;
  int rights_ = 0;
};

// The first seed from 1 up whose session starts as wanted.
template <typename Wanted>
std::uint32_t seedwhere(Wanted wanted) {
  std::uint32_t seed = 1;
  while (!wanted(Replay(seed))) {
    ++seed;
  }
  return seed;
}

// Asks one question of a fresh block, seeded with seed, on input.
std::string askone(void (*question)(), std::uint32_t seed, std::string_view input) {
  seedrandom(seed);
  score = {0, 0};
  return withconsole(input, question);
}

int partner(int i) {
  constexpr std::array<std::pair<int, int>, 4> kPairs = {{{16, 39}, {17, 78}, {21, 24}, {47, 48}}};
  for (const auto& [x, y] : kPairs) {
    if (i == x || i == y) {
      return i == x ? y : x;
    }
  }
  return -1;
}

TEST(TrueFalse, JudgesOnlyTheFirstCharacterOfTheAnswer) {
  struct Case {
    std::string_view line;
    bool saystrue;
  };
  const auto cases = std::to_array<Case>({
      {"T\n", true},
      {"t\n", true},
      {"1\n", true},
      {"Tx\n", true},
      {"10\n", true},
      {"F\n", false},
      {"f\n", false},
      {"0\n", false},
      {"\n", false},
      {" T\n", false},
      {"\t1\n", false},
      {"r\n", false},
      {"yes\n", false},
      {"\r\n", false},
      {{"\0T\n", 3}, false},
  });
  for (const int flg_tf : {0, 1}) {
    const std::uint32_t seed = seedwhere([&](Replay r) { return r.truefalse().flg_tf == flg_tf; });
    const TrueFalse t = Replay(seed).truefalse();
    for (const Case& c : cases) {
      const bool right = c.saystrue == (flg_tf == 1);
      const std::string out = askone(truefalse, seed, std::string(c.line) + "\n");
      EXPECT_EQ(out, t.prompt() + verdict(right, t.q, right ? 1 : 0, 1))
          << "flg_tf " << flg_tf << ", answer '" << c.line << "'";
      EXPECT_EQ(score, (Tally{1, right ? 1 : 0}));
    }
  }
}

TEST(MultChoice, JudgesTheLeadingNumberOfTheAnswer) {
  struct Case {
    std::string_view line;
    std::optional<int> reads;  // the slot the answer names, if any
  };
  const auto cases = std::to_array<Case>({
      {"2\n", 2},
      {"2abc\n", 2},
      {"  2\n", 2},
      {"\t 3\n", 3},
      {"2 1\n", 2},
      {"+1\n", 1},
      {"01\n", 1},
      {"\n", 0},
      {"abc\n", 0},
      {"R\n", 0},
      {"\r\n", 0},
      {"-0\n", 0},
      {"-1\n", std::nullopt},
      {"-3\n", std::nullopt},
      {"4\n", std::nullopt},
      {"2147483647\n", std::nullopt},
      {"4294967298\n", std::nullopt},            // 2^32 + 2
      {"18446744073709551618\n", std::nullopt},  // 2^64 + 2
      {"-18446744073709551614\n", std::nullopt},
      {"999999999999999999999999999999999999\n", std::nullopt},
  });
  for (int corr = 0; corr < 4; ++corr) {
    const std::uint32_t seed = seedwhere([&](Replay r) { return r.multchoice().corr == corr; });
    const Choice c = Replay(seed).multchoice();
    for (const Case& k : cases) {
      const bool right = k.reads == corr;
      const std::string out = askone(multchoice, seed, std::string(k.line) + "\n");
      EXPECT_EQ(out, c.prompt() + verdict(right, c.q, right ? 1 : 0, 1))
          << "corr " << corr << ", answer '" << k.line << "'";
      EXPECT_EQ(score, (Tally{1, right ? 1 : 0}));
    }
  }
}

// Judging goes by the entry, not by its text: an equal meaning shown from
// another entry is that other entry's.
TEST(Judging, AnotherEntrysEqualMeaningIsNotTheTermsOwn) {
  const std::uint32_t tfseed = seedwhere([](Replay r) {
    const TrueFalse t = r.truefalse();
    return t.flg_tf == 0 && t.alt == partner(t.q);
  });
  const TrueFalse t = Replay(tfseed).truefalse();
  ASSERT_EQ(meaning(t.alt), meaning(t.q));
  EXPECT_EQ(askone(truefalse, tfseed, "F\n"), t.prompt() + verdict(true, t.q, 1, 1));
  EXPECT_EQ(askone(truefalse, tfseed, "T\n\n"), t.prompt() + verdict(false, t.q, 0, 1));

  int twin = -1;
  const std::uint32_t mcseed = seedwhere([&](Replay r) {
    const Choice c = r.multchoice();
    for (int k = 0; k < 4; ++k) {
      if (k != c.corr && c.shown.at(static_cast<std::size_t>(k)) == partner(c.q)) {
        twin = k;
        return true;
      }
    }
    return false;
  });
  const Choice c = Replay(mcseed).multchoice();
  EXPECT_EQ(askone(multchoice, mcseed, std::to_string(twin) + "\n\n"),
            c.prompt() + verdict(false, c.q, 0, 1));
  EXPECT_EQ(askone(multchoice, mcseed, std::to_string(c.corr) + "\n"),
            c.prompt() + verdict(true, c.q, 1, 1));
}

TEST(Session, PlaysAWholeGameByteForByte) {
  Script s(42);
  s.game(1);
  s.endattruefalse();
  const Played p = s.play();
  EXPECT_EQ(p.out, s.expected());
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(p.err, "");
}

TEST(Session, RepeatsALevelUntilABlockReachesNinetyPercent) {
  Script s(7);
  for (int i = 0; i < 20; ++i) {
    s.truefalse(i >= 3);  // 17 of 20
  }
  s.blockend(false);
  for (int i = 0; i < 20; ++i) {
    s.truefalse(i % 10 != 0);  // 18 of 20
  }
  s.blockend(true);
  for (int i = 0; i < 20; ++i) {
    s.multchoice(i >= 3);
  }
  s.blockend(false);
  s.endatmultchoice();
  EXPECT_EQ(s.play().out, s.expected());
}

TEST(Session, RestartKeyAtTheFirstQuestionReportsItAsAsked) {
  Script s(3);
  s.restartkey();  // reports 0/1
  s.endattruefalse();
  EXPECT_EQ(s.play().out, s.expected());
}

TEST(Session, RestartKeyLeavesOnlyTheLaterQuestionsToDecideTheLevel) {
  Script s(5);
  for (int i = 0; i < 18; ++i) {
    s.truefalse(false);
  }
  s.restartkey();     // the 19th: reports 0/19
  s.truefalse(true);  // the 20th
  s.blockend(true);   // 1/1 passes
  s.endatmultchoice();
  EXPECT_EQ(s.play().out, s.expected());
}

TEST(Session, RestartKeyAtTheLastQuestionLeavesAnEmptyBlockThatFails) {
  Script s(9);
  for (int i = 0; i < 19; ++i) {
    s.truefalse(true);
  }
  s.restartkey();     // reports 19/20
  s.blockend(false);  // 0/0 at 0%: Level 1 again
  s.endattruefalse();
  const Played p = s.play();
  EXPECT_EQ(p.out, s.expected());
  EXPECT_NE(p.out.find(report(0, 0) + "'"), std::string::npos);
}

TEST(Session, SendsForDadOnceOnTheFourthWin) {
  Script s(11);
  for (int wins = 1; wins <= 5; ++wins) {
    s.game(wins);
  }
  s.endattruefalse();
  const Played p = s.play();
  EXPECT_EQ(p.out, s.expected());
  const std::size_t at = p.out.find("Go tell your dad!");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(p.out.find("Go tell your dad!", at + 1), std::string::npos);
}

// Counts the reads of a session: each follows a prompt.
int reads(const std::string& out) {
  int n = 0;
  for (const std::string_view prompt : {">> ", "(OK?) "}) {
    for (std::size_t at = out.find(prompt); at != std::string::npos;
         at = out.find(prompt, at + 1)) {
      ++n;
    }
  }
  return n;
}

TEST(LongLines, AreReadIn2055CharacterPieces) {
  struct Case {
    std::size_t length;  // not counting the line break
    int pieces;
  };
  for (const Case c : {Case{2054, 1}, Case{2055, 2}, Case{3000, 2}, Case{4109, 2}, Case{4110, 3},
                       Case{10000, 5}}) {
    const Played p = playsession(std::string(c.length, 'x') + "\n", 1);
    EXPECT_EQ(reads(p.out), c.pieces + 1) << "length " << c.length;
    EXPECT_EQ(p.status, 0);
  }
}

TEST(LongLines, EachPieceAnswersByItsOwnFirstCharacter) {
  const std::uint32_t seed = seedwhere([](Replay r) { return r.truefalse().flg_tf == 1; });
  Script s(seed);
  s.truefalse(true, std::string(2055, 'T'));
  const bool secondisfalse = s.peek().flg_tf == 0;
  s.truefalse(secondisfalse, "F" + std::string(500, 'T') + "\n");
  s.endattruefalse();
  EXPECT_EQ(s.play().out, s.expected());
}

TEST(EndOfInput, EndsTheSessionAtEveryReadWithALineBreak) {
  Script attruefalse(21);
  attruefalse.endattruefalse();

  Script atpause(22);
  atpause.truefalse(false);  // its pause line is dropped below

  Script atmultchoice(23);
  for (int i = 0; i < 20; ++i) {
    atmultchoice.truefalse(true);
  }
  atmultchoice.blockend(true);
  atmultchoice.endatmultchoice();

  Script atgameend(24);
  for (int i = 0; i < 20; ++i) {
    atgameend.truefalse(true);
  }
  atgameend.blockend(true);
  for (int i = 0; i < 20; ++i) {
    atgameend.multchoice(true);
  }
  atgameend.blockend(false);
  atgameend.win(1, false);

  struct Case {
    const char* where;
    const Script& script;
    std::string input;
  };
  const std::string& unacknowledged = atpause.input();
  const auto cases = std::to_array<Case>({
      {"true/false prompt", attruefalse, attruefalse.input()},
      {"WRONG pause", atpause, unacknowledged.substr(0, unacknowledged.size() - 1)},
      {"multiple-choice prompt", atmultchoice, atmultchoice.input()},
      {"end-of-game pause", atgameend, atgameend.input()},
  });
  for (const Case& c : cases) {
    const Played p = c.script.play(c.input);
    // The output stops at the prompt that met the end, with one line break.
    EXPECT_EQ(p.out, c.script.expected()) << c.where;
    EXPECT_EQ(p.status, 0) << c.where;
    EXPECT_EQ(p.err, "") << c.where;
  }
}

TEST(EndOfInput, AReadErrorIsReportedWithStatusOne) {
  const Played p = playsession("", 1, EIO);
  const TrueFalse first = Replay(1).truefalse();
  EXPECT_EQ(p.status, 1);
  EXPECT_EQ(p.out, std::string(kWelcome) + std::string(kLevel1) + first.prompt() + "\n");
  EXPECT_EQ(p.err,
            "brillowen: cannot read standard input: " + std::string(std::strerror(EIO)) + "\n");
}

TEST(Session, FlushesEveryPromptBeforeItsRead) {
  Script s(13);
  for (int i = 0; i < 20; ++i) {
    s.truefalse(i % 4 != 0);
  }
  s.blockend(false);
  s.endattruefalse();
  const Played p = s.play();
  ASSERT_EQ(p.out, s.expected());
  EXPECT_FALSE(p.readunflushed);
}

}  // namespace
}  // namespace brillowen
