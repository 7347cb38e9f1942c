#include "quiz/quiz_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "glossary/glossary.h"
#include "quiz/console.h"
#include "quiz/scoring.h"
#include "testing/dialogue.h"
#include "testing/good_player.h"
#include "testing/keep_transcript.h"
#include "testing/memory_console.h"
#include "testing/sources.h"
#include "testing/transcript.h"

namespace brillowen {
namespace {

using dialogue::kLevel1;
using dialogue::kLevel2;
using dialogue::report;

using Values = std::vector<std::uint32_t>;

std::string term(int i) { return std::string(dic.at(static_cast<std::size_t>(i)).term); }
std::string meaning(int i) { return std::string(dic.at(static_cast<std::size_t>(i)).meaning); }

std::string verdict(bool right, int q, int rights, int asked) {
  return dialogue::verdict(right, rights, asked, term(q), meaning(q));
}

std::uint32_t value(int v) { return static_cast<std::uint32_t>(v); }

// One true/false question: the raw values it draws, in draw order, and
// what they decide.
struct TrueFalse {
  Values values;
  int q;
  int flg_tf;
  int alt;
  [[nodiscard]] std::string prompt() const {
    return std::string(dialogue::kQuote) + term(q) + std::string(dialogue::kEquals) + meaning(alt) +
           std::string(dialogue::kTrueFalse);
  }
  // The answer line that is right, or wrong: the pairing is true when the
  // meaning shown is the term's own text.
  [[nodiscard]] std::string answer(bool right) const {
    return (meaning(alt) == meaning(q)) == right ? "T\n" : "F\n";
  }
};

// One multiple-choice question: the raw values it draws and what they
// decide; shown holds the entry whose meaning stands in each slot.
struct Choice {
  Values values;
  int q;
  int corr;
  std::array<int, 4> shown;
  [[nodiscard]] std::string prompt() const {
    std::string text = std::string(dialogue::kQuote) + term(q) + std::string(dialogue::kLineEnd);
    for (int k = 0; k < 4; ++k) {
      text += "\t[" + std::to_string(k) + "]" +
              std::string(k == corr ? dialogue::kQuote : dialogue::kWrongQuote) +
              meaning(shown.at(static_cast<std::size_t>(k))) + std::string(dialogue::kLineEnd);
    }
    return text + std::string(dialogue::kChoicePrompt);
  }
};

// The n-th true/false question of a script. Terms and coins vary from
// question to question; raw values run past the count and past 1, and a
// question numbered a multiple of 3 that shows another entry's meaning
// first draws a value that gives its term again, to be rejected.
TrueFalse truefalsenumber(int n) {
  const int q = (n * 47 + 5) % kTerms;
  const int flg_tf = (n + n / 4) % 2;
  TrueFalse t{{value(q + kTerms * (n % 9)), value(flg_tf + 2 * (n % 11))}, q, flg_tf, q};
  if (flg_tf == 0) {
    t.alt = (q + 1 + n * 11 % (kTerms - 1)) % kTerms;
    if (n % 3 == 0) {
      t.values.push_back(value(q + kTerms * (n % 4 + 1)));
    }
    t.values.push_back(value(t.alt + kTerms * (n % 5)));
  }
  return t;
}

// The n-th multiple-choice question of a script, made like the above; the
// right slot goes round all four.
Choice choicenumber(int n) {
  const int q = (n * 31 + 17) % kTerms;
  const int corr = (n + n / 4) % 4;
  Choice c{{value(q + kTerms * (n % 7)), value(corr + 4 * (n % 13))}, q, corr, {}};
  for (int k = 0; k < 4; ++k) {
    int shown = q;
    if (k != corr) {
      shown = (q + 1 + (n * 13 + k * 29) % (kTerms - 1)) % kTerms;
      if ((n + k) % 4 == 0) {
        c.values.push_back(value(q + kTerms * k));
      }
      c.values.push_back(value(shown + kTerms * (k % 3)));
    }
    c.shown.at(static_cast<std::size_t>(k)) = shown;
  }
  return c;
}

// Where a session's output first differs from the one due.
std::string firstdifference(std::string_view got, std::string_view due) {
  const auto [g, d] = std::mismatch(got.begin(), got.end(), due.begin(), due.end());
  const auto at = static_cast<std::size_t>(g - got.begin());
  const std::size_t from = at > 60 ? at - 60 : 0;
  return "the output differs at byte " + std::to_string(at) + ", after \"" +
         std::string(got.substr(from, at - from)) + "\": it has \"" +
         std::string(got.substr(at, 60)) + "\" where \"" + std::string(due.substr(at, 60)) +
         "\" is due";
}

// Plays input with the draws taking values, and checks that the output is
// due byte for byte, that every value was drawn, and that the judge, given
// the values, agrees. A failure keeps the session in the build tree.
Played expectsession(std::string_view label, std::string_view input, const Values& values,
                     std::string_view due, int failure = 0) {
  ScriptedSource source(values);
  Played p = playsession(input, source, failure);
  const std::string judged = checktranscript(input, p.out, source.handedout(), p.told);
  bool failed = false;
  if (!p.ranout.empty()) {
    ADD_FAILURE() << label << ": " << p.ranout;
    failed = true;
  }
  if (p.out != due) {
    ADD_FAILURE() << label << ": " << firstdifference(p.out, due);
    failed = true;
  }
  if (source.left() != 0) {
    ADD_FAILURE() << label << ": " << source.left() << " scripted values were never drawn";
    failed = true;
  }
  if (!judged.empty()) {
    ADD_FAILURE() << label << ": the judge says " << judged;
    failed = true;
  }
  if (failed) {
    const std::string name = std::string("quiz_flow_test_") +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                             std::string(label);
    std::ofstream(name + ".due", std::ios::binary) << due;
    ADD_FAILURE() << label << ": " << keeptranscript(name, input, p.out)
                  << "; the output due is in " << name << ".due";
  }
  return p;
}

// Writes the input of a session answer by answer, the values its draws
// take, and alongside them the output the session must print.
class Script {
 public:
  Script() : expected_(dialogue::welcome() + std::string(kLevel1)) {}

  // Answers the next true/false question with line (its line break
  // included), judged right or wrong as the caller says; a wrong answer's
  // pause takes pause.
  void truefalse(const TrueFalse& t, bool right, std::string_view line,
                 std::string_view pause = "\n") {
    draws(t.values);
    count(right);
    input_ += line;
    expected_ += t.prompt() + verdict(right, t.q, rights_, asked_);
    if (!right) {
      input_ += pause;
    }
  }
  void truefalse(bool right, std::string_view line) { truefalse(next(), right, line); }
  void truefalse(bool right) {
    const TrueFalse t = next();
    truefalse(t, right, t.answer(right));
  }
  void restartkey() {
    const TrueFalse t = next();
    draws(t.values);
    input_ += "R\n";
    expected_ += t.prompt() + report(rights_, asked_ + 1);
    asked_ = rights_ = 0;
  }
  // Answers the next multiple-choice question with its right slot, or the
  // one after it, or with line when one is given.
  void multchoice(bool right, std::optional<std::string> line = std::nullopt) {
    const Choice c = choicenumber(questions_++);
    draws(c.values);
    count(right);
    input_ += line ? *line : std::to_string(right ? c.corr : (c.corr + 1) % 4) + "\n";
    input_ += right ? "" : "\n";
    expected_ += c.prompt() + verdict(right, c.q, rights_, asked_);
  }
  void blockend(bool passed_to_level2) {
    expected_ += report(rights_, asked_);
    asked_ = rights_ = 0;
    if (passed_to_level2) {
      expected_ += kLevel2;
    }
  }
  // The end of a game; the input ends at its pause unless a line answers it.
  void win(int wincount, std::optional<std::string_view> pause = "ok\n") {
    expected_ += dialogue::gameend(wincount);
    if (pause) {
      input_ += *pause;
      expected_ += kLevel1;
    }
  }
  // One whole game answered right throughout.
  void game(int wincount, std::optional<std::string_view> pause = "ok\n") {
    for (int i = 0; i < 20; ++i) {
      truefalse(true);
    }
    blockend(true);
    for (int i = 0; i < 20; ++i) {
      multchoice(true);
    }
    blockend(false);
    win(wincount, pause);
  }
  // The session's input ends at the next true/false prompt.
  void endattruefalse() {
    const TrueFalse t = next();
    draws(t.values);
    expected_ += t.prompt() + "\n";
  }
  // The session's input ends at the next multiple-choice prompt.
  void endatmultchoice() {
    const Choice c = choicenumber(questions_++);
    draws(c.values);
    expected_ += c.prompt() + "\n";
  }

  // Plays the script and checks it (see expectsession).
  void check(std::string_view label = "session") const {
    expectsession(label, input_, values_, expected_);
  }
  // As check(), with what was played; with a failure, the read after the
  // last input fails with that errno value.
  [[nodiscard]] Played checked(std::string_view label = "session", int failure = 0) const {
    return expectsession(label, input_, values_, expected_, failure);
  }
  [[nodiscard]] const std::string& input() const { return input_; }
  [[nodiscard]] const std::string& expected() const { return expected_; }
  [[nodiscard]] const Values& values() const { return values_; }
  // The next true/false question, without using it up.
  [[nodiscard]] TrueFalse peek() const { return truefalsenumber(questions_); }

 private:
  TrueFalse next() { return truefalsenumber(questions_++); }
  void draws(const Values& values) { values_.insert(values_.end(), values.begin(), values.end()); }
  void count(bool right) {
    ++asked_;
    rights_ += right ? 1 : 0;
  }

  int questions_ = 0;
  std::string input_;
  std::string expected_;
  Values values_;
  int asked_ = 0;
  int rights_ = 0;
};

// Asks one question of a fresh block on input, with the draws taking
// values, every one of which it must use.
std::string askone(void (*question)(), const Values& values, std::string_view input) {
  ScriptedSource source(values);
  usesource(source);
  score = {0, 0};
  std::string out = withconsole(input, question);
  EXPECT_EQ(source.left(), 0U) << "values left undrawn";
  return out;
}

// Each prompt shows what its values decide, drawn in the order: the term,
// then the coin or the right slot, then the other entries slot by slot,
// each value that gives the term again used up. Terms keep their trailing
// blank.
TEST(Prompt, ShowsTheEntriesItsValuesDrawInTheirOrder) {
  struct Case {
    const char* what;
    void (*question)();
    Values values;
    std::string_view prompt;
  };
  const auto cases = std::to_array<Case>({
      {"a term with its own meaning",
       truefalse,
       {14, 1},
       "'l'istesso tempo ' = 'the same tempo: the beat keeps its speed through a change of "
       "metre' (1/0)>> "},
      {"the values reduced",
       truefalse,
       {14 + kTerms, 5},
       "'l'istesso tempo ' = 'the same tempo: the beat keeps its speed through a change of "
       "metre' (1/0)>> "},
      {"another entry's meaning after a rejected value",
       truefalse,
       {14, 0, 14 + 2 * kTerms, 50 + kTerms},
       "'l'istesso tempo ' = 'sad' (1/0)>> "},
      {"the other trailing blank",
       truefalse,
       {105, 2, 0},
       "'sforzando, sf, sfz ' = 'becoming quicker' (1/0)>> "},
      {"four slots",
       multchoice,
       {14, 1, 0, 14, 3 + kTerms, 50},
       "'l'istesso tempo ' =\n"
       "\t[0] 'becoming quicker' =\n"
       "\t[1]'the same tempo: the beat keeps its speed through a change of metre' =\n"
       "\t[2] 'on a bowed string instrument: resume bowing after a pizzicato passage' =\n"
       "\t[3] 'sad' =\n"
       "(0,1,2,3)>> "},
      {"the right meaning last",
       multchoice,
       {105 + kTerms, 7, 50, 50, 0},
       "'sforzando, sf, sfz ' =\n"
       "\t[0] 'sad' =\n"
       "\t[1] 'sad' =\n"
       "\t[2] 'becoming quicker' =\n"
       "\t[3]'a sudden strong accent on a single note or chord' =\n"
       "(0,1,2,3)>> "},
      {"wrong slots showing one entry, its meaning the term's own",
       multchoice,
       {21, 8, 24, 24, 24},
       "'schnell' =\n"
       "\t[0]'fast' =\n"
       "\t[1] 'fast' =\n"
       "\t[2] 'fast' =\n"
       "\t[3] 'fast' =\n"
       "(0,1,2,3)>> "},
  });
  for (const Case& c : cases) {
    EXPECT_EQ(askone(c.question, c.values, ""), c.prompt) << c.what;
    EXPECT_EQ(score, (Tally{1, 0})) << c.what;
  }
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
  const auto questions = std::to_array<TrueFalse>({
      {{30, 1}, 30, 1, 30},
      {{30, 0, 62}, 30, 0, 62},
  });
  for (const TrueFalse& t : questions) {
    for (const Case& c : cases) {
      const bool right = c.saystrue == (t.flg_tf == 1);
      const std::string out = askone(truefalse, t.values, std::string(c.line) + "\n");
      EXPECT_EQ(out, t.prompt() + verdict(right, t.q, right ? 1 : 0, 1))
          << "flg_tf " << t.flg_tf << ", answer '" << c.line << "'";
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
      {"0x1\n", 0},
      {"0X3\n", 0},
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
    Choice c{{59, value(corr)}, 59, corr, {}};
    for (int k = 0; k < 4; ++k) {
      const int shown = k == corr ? 59 : 60 + k;
      c.shown.at(static_cast<std::size_t>(k)) = shown;
      if (k != corr) {
        c.values.push_back(value(shown));
      }
    }
    for (const Case& k : cases) {
      const bool right = k.reads == corr;
      const std::string out = askone(multchoice, c.values, std::string(k.line) + "\n");
      EXPECT_EQ(out, c.prompt() + verdict(right, c.q, right ? 1 : 0, 1))
          << "corr " << corr << ", answer '" << k.line << "'";
      EXPECT_EQ(score, (Tally{1, right ? 1 : 0}));
    }
  }
}

// Some entries share a meaning. Judging goes by the text shown, not by the
// entry it was drawn from: the term's own meaning shown from another entry
// still pairs truly with it, and every slot that shows it is a right answer.
TEST(Judging, AnEqualMeaningFromAnotherEntryIsTheTermsOwn) {
  // Each pair of entries that share a meaning, the term of either shown
  // with the meaning drawn from the other.
  struct Pair {
    std::string_view first;
    std::string_view second;
  };
  const auto pairs = std::to_array<Pair>({{"schnell", "vite"},
                                          {"mit Ausdruck", "con espressione"},
                                          {"modere", "moderato"},
                                          {"decrescendo", "diminuendo"}});
  const auto index = [](std::string_view name) {
    for (int i = 0; i < kTerms; ++i) {
      if (term(i) == name) {
        return i;
      }
    }
    ADD_FAILURE() << "no term " << name;
    return 0;
  };
  for (const Pair& p : pairs) {
    const int a = index(p.first);
    const int z = index(p.second);
    ASSERT_EQ(meaning(a), meaning(z)) << p.first << ", " << p.second;
    for (const auto& [q, alt] : {std::pair{a, z}, std::pair{z, a}}) {
      const TrueFalse t{{value(q), 0, value(alt)}, q, 0, alt};
      EXPECT_EQ(askone(truefalse, t.values, "T\n"), t.prompt() + verdict(true, q, 1, 1))
          << term(q) << " shown with the meaning of " << term(alt) << ", answered T";
      EXPECT_EQ(askone(truefalse, t.values, "F\n\n"), t.prompt() + verdict(false, q, 0, 1))
          << term(q) << " shown with the meaning of " << term(alt) << ", answered F";
    }
  }

  // 'schnell' with 'fast' in slot 2, its own, and in slots 0 and 3, drawn
  // from 'vite'; slot 1 shows another meaning.
  const Choice c{{21, 2, 24, 5, 24}, 21, 2, {24, 5, 21, 24}};
  ASSERT_EQ(meaning(24), meaning(21));
  struct Answer {
    std::string_view line;
    bool right;
  };
  for (const Answer& a :
       {Answer{"0\n", true}, Answer{"1\n\n", false}, Answer{"2\n", true}, Answer{"3\n", true},
        Answer{"4\n\n", false}, Answer{"-1\n\n", false}, Answer{"\n", true}}) {
    EXPECT_EQ(askone(multchoice, c.values, a.line),
              c.prompt() + verdict(a.right, c.q, a.right ? 1 : 0, 1))
        << "answer '" << a.line << "'";
  }
}

TEST(Session, PlaysAWholeGameByteForByte) {
  Script s;
  s.game(1);
  s.endattruefalse();
  const Played p = s.checked();
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(p.err, "");
}

TEST(Session, RepeatsALevelUntilABlockReachesNinetyPercent) {
  Script s;
  for (int i = 0; i < 20; ++i) {
    s.truefalse(i >= 3);  // 17 of 20
  }
  s.blockend(false);
  for (int i = 0; i < 20; ++i) {
    s.truefalse(i % 10 != 0);  // 18 of 20
  }
  s.blockend(true);
  for (int i = 0; i < 20; ++i) {
    s.multchoice(i >= 3);  // 17 of 20
  }
  s.blockend(false);
  for (int i = 0; i < 20; ++i) {
    s.multchoice(i % 10 != 9);  // 18 of 20
  }
  s.blockend(false);
  s.win(1);
  s.endattruefalse();
  s.check();
}

// A number that is a right slot's modulo 2^32 or 2^64 is still wrong.
TEST(Session, NumbersBeyondTheRangeOfLongAreWrongAnswers) {
  Script s;
  for (int i = 0; i < 20; ++i) {
    s.truefalse(true);
  }
  s.blockend(true);
  for (int i = 0; i < 20; ++i) {
    // 2^32 + corr and 2^64 + corr, corr being at most 3.
    const int corr = choicenumber(20 + i).corr;
    s.multchoice(false, std::string(i % 2 == 0 ? "429496729" : "1844674407370955161") +
                            std::to_string(6 + corr) + "\n");
  }
  s.blockend(false);
  s.endatmultchoice();
  s.check();
}

TEST(Session, RestartKeyAtTheFirstQuestionReportsItAsAsked) {
  Script s;
  s.restartkey();  // reports 0/1
  s.endattruefalse();
  s.check();
}

TEST(Session, RestartKeyLeavesOnlyTheLaterQuestionsToDecideTheLevel) {
  Script s;
  for (int i = 0; i < 18; ++i) {
    s.truefalse(false);
  }
  s.restartkey();     // the 19th: reports 0/19
  s.truefalse(true);  // the 20th
  s.blockend(true);   // 1/1 passes
  s.endatmultchoice();
  s.check();
}

TEST(Session, RestartKeyAtTheLastQuestionLeavesAnEmptyBlockThatFails) {
  Script s;
  for (int i = 0; i < 19; ++i) {
    s.truefalse(true);
  }
  s.restartkey();     // reports 19/20
  s.blockend(false);  // 0/0 at 0%: Level 1 again
  s.endattruefalse();
  const Played p = s.checked();
  EXPECT_NE(p.out.find(report(0, 0) + "'"), std::string::npos);
}

// A pause waits for one line, whatever it holds; "R" there is no restart key.
TEST(Session, PausesTakeOneLineAndIgnoreIt) {
  const auto lines =
      std::to_array<std::string_view>({"R\n", "r\n", "T\n", "3\n", "\n", "Level 2\n"});
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = lines.at(n);
    Script s;
    s.truefalse(s.peek(), false, s.peek().answer(false), line);
    for (int i = 1; i < 20; ++i) {
      s.truefalse(true);
    }
    s.blockend(true);
    for (int i = 0; i < 20; ++i) {
      s.multchoice(true);
    }
    s.blockend(false);
    s.win(1, line);
    s.endattruefalse();
    s.check("line_" + std::to_string(n));
  }
}

// Long enough for a rule of every fourth win, or of the fourth and later
// wins, to show: the line for dad follows the fourth win and no other.
TEST(Session, SendsForDadOnlyOnTheFourthWin) {
  constexpr int kWins = 9;
  Script s;
  for (int wins = 1; wins <= kWins; ++wins) {
    s.game(wins);
  }
  s.endattruefalse();
  const Played p = s.checked();
  const std::string dad = "\t\n" + std::string(dialogue::kDad);
  const std::size_t at = p.out.find(dad);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(p.out.find(dialogue::kDad, at + dad.size()), std::string::npos);
  const std::string fourth = dialogue::gameend(dialogue::kDadWins);
  EXPECT_TRUE(p.out.substr(0, at).ends_with(fourth.substr(0, fourth.find(dad))));
  EXPECT_NE(p.out.find(std::string(dialogue::kWin) + std::to_string(kWins) + "\n"),
            std::string::npos);
}

// The session with a seed plays one stream from it, seeded once, across
// games: the program's generator with that seed, recorded, tells the judge
// every draw.
TEST(Session, ASeedStartsOneStreamForTheWholeSession) {
  constexpr std::uint32_t kSeed = 77;
  const std::string input =
      goodinput([](std::string_view in) { return playsession(in, kSeed).out; }, 110, {5, 50});
  const Played seeded = playsession(input, kSeed);
  SeededSource generator(kSeed);
  RecordingSource recording(generator);
  const Played recorded = playsession(input, recording);
  EXPECT_EQ(seeded.out, recorded.out);
  EXPECT_EQ(checktranscript(input, seeded.out, recording.values(), recorded.told), "");
  EXPECT_NE(seeded.out.find("Win Count of 2"), std::string::npos) << "two games were to be won";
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
  Script s;
  // Two pieces: 2055 "T"s, then a line break alone, which says false.
  const TrueFalse own{{40, 1}, 40, 1, 40};
  const TrueFalse other{{41, 0, 50}, 41, 0, 50};
  s.truefalse(own, true, std::string(2055, 'T'));
  s.truefalse(other, true, "\n");
  // Two pieces again: "F" and 2054 "T"s, then "TT\n", each judged by its
  // first character.
  s.truefalse(other, true, "F" + std::string(2054, 'T'));
  s.truefalse(own, true, "TT\n");
  s.endattruefalse();
  s.check();
}

TEST(EndOfInput, EndsTheSessionAtEveryReadWithALineBreak) {
  Script attruefalse;
  attruefalse.endattruefalse();

  Script atpause;
  atpause.truefalse(false);  // its pause line is dropped below

  Script atmultchoice;
  for (int i = 0; i < 20; ++i) {
    atmultchoice.truefalse(true);
  }
  atmultchoice.blockend(true);
  atmultchoice.endatmultchoice();

  Script atgameend;
  atgameend.game(1, std::nullopt);

  Script atfourthwin;
  for (int wins = 1; wins <= 3; ++wins) {
    atfourthwin.game(wins);
  }
  atfourthwin.game(4, std::nullopt);

  struct Case {
    const char* where;
    const Script& script;
    std::string input;
  };
  const std::string& unacknowledged = atpause.input();
  const auto cases = std::to_array<Case>({
      {"true_false_prompt", attruefalse, attruefalse.input()},
      {"WRONG_pause", atpause, unacknowledged.substr(0, unacknowledged.size() - 1)},
      {"multiple_choice_prompt", atmultchoice, atmultchoice.input()},
      {"end_of_game_pause", atgameend, atgameend.input()},
      {"fourth_win_pause", atfourthwin, atfourthwin.input()},
  });
  for (const Case& c : cases) {
    // The output stops at the prompt that met the end, with one line break.
    const Played p = expectsession(c.where, c.input, c.script.values(), c.script.expected());
    EXPECT_EQ(p.status, 0) << c.where;
    EXPECT_EQ(p.err, "") << c.where;
  }
}

TEST(EndOfInput, AReadErrorIsReportedWithStatusOne) {
  Script s;
  s.endattruefalse();
  const Played p = s.checked("read_error", EIO);
  EXPECT_EQ(p.status, 1);
  EXPECT_EQ(p.err,
            "brillowen: cannot read standard input: " + std::string(std::strerror(EIO)) + "\n");
}

// The characters of the first n lines of text.
std::size_t firstlines(std::string_view text, int n) {
  std::size_t end = 0;
  for (int i = 0; i < n; ++i) {
    end = text.find('\n', end) + 1;
  }
  return end;
}

// Output that cannot be written ends the session at the flush before the
// next read, which then reads nothing, with status 1 and one line naming
// the error; so does a last line break that cannot be written.
TEST(Output, AFailedWriteEndsTheSessionBeforeTheNextRead) {
  Script s;
  s.truefalse(true);
  s.truefalse(false);  // WRONG, and its pause
  s.truefalse(true);
  s.endattruefalse();
  const std::string& out = s.expected();
  const std::size_t asked = out.find(dialogue::kTrueFalse);  // the first question
  struct Case {
    const char* where;
    std::size_t at;  // the first character of the output that is lost
    int lines;       // of the input, read before the failure is seen
    int error;
  };
  const auto cases = std::to_array<Case>({
      {"in_the_welcome", 10, 0, ENOSPC},
      {"at_the_first_prompt", asked, 0, EIO},
      {"at_CORRECT", out.find(dialogue::kCorrect, asked), 1, EPIPE},
      {"at_WRONG", out.find(dialogue::kWrong, asked), 2, EBADF},
      {"at_the_pause_after_WRONG", out.find(dialogue::kOk), 2, ENOSPC},
      {"at_the_prompt_after_the_pause", out.find(dialogue::kQuote, out.find(dialogue::kOk)), 3,
       EIO},
      {"at_the_last_line_break", out.size() - 1, 4, ENOSPC},
  });
  for (const Case& c : cases) {
    ScriptedSource source(s.values());
    MemoryConsole console(s.input());
    console.failoutput(c.at, c.error);
    EXPECT_EQ(play(console, source), 1) << c.where;
    EXPECT_EQ(console.out(), out.substr(0, c.at)) << c.where;
    EXPECT_EQ(console.taken(), firstlines(s.input(), c.lines)) << c.where;
    EXPECT_EQ(console.err(), dialogue::cannotwrite(c.error)) << c.where;
  }
  // A session whose last line break is written ends as usual.
  MemoryConsole whole(s.input());
  ScriptedSource source(s.values());
  whole.failoutput(out.size(), ENOSPC);
  EXPECT_EQ(play(whole, source), 0);
  EXPECT_EQ(whole.out(), out);
  EXPECT_EQ(whole.err(), "");
}

// A read that fails, and then a last line break that cannot be written:
// the read's failure is the one line complained of.
TEST(Output, AReadErrorBeforeALostLineBreakIsTheOneComplainedOf) {
  Script s;
  s.endattruefalse();
  MemoryConsole console(s.input(), EIO);
  ScriptedSource source(s.values());
  console.failoutput(s.expected().size() - 1, ENOSPC);
  EXPECT_EQ(play(console, source), 1);
  EXPECT_EQ(console.err(),
            "brillowen: cannot read standard input: " + std::string(std::strerror(EIO)) + "\n");
}

TEST(Session, FlushesEveryPromptBeforeItsRead) {
  Script s;
  for (int i = 0; i < 20; ++i) {
    s.truefalse(i % 4 != 0);
  }
  s.blockend(false);
  s.endattruefalse();
  EXPECT_FALSE(s.checked().readunflushed);
}

}  // namespace
}  // namespace brillowen
