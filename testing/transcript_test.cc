#include "testing/transcript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "glossary/glossary.h"
#include "testing/dialogue.h"
#include "testing/good_player.h"
#include "testing/memory_console.h"
#include "testing/sources.h"

namespace brillowen {
namespace {

using Values = std::vector<std::uint32_t>;

using dialogue::kLevel2;

std::string term(int i) { return std::string(dic.at(static_cast<std::size_t>(i)).term); }
std::string meaning(int i) { return std::string(dic.at(static_cast<std::size_t>(i)).meaning); }

// Plays input with the draws taking values; draws holds those drawn.
Played scripted(std::string_view input, const Values& values) {
  ScriptedSource source(values);
  Played p = playsession(input, source);
  EXPECT_EQ(p.ranout, "");
  p.draws.assign(source.handedout().begin(), source.handedout().end());
  return p;
}

// The good answers to the session on values, answers lines long.
std::string goodon(const Values& values, int answers, std::initializer_list<int> wrong = {}) {
  return goodinput([&](std::string_view in) { return scripted(in, values).out; }, answers, wrong);
}

// Raw values for a true/false question showing the term's own meaning, or
// entry alt's.
Values own(int q) { return {static_cast<std::uint32_t>(q), 1}; }
Values other(int q, int alt) {
  return {static_cast<std::uint32_t>(q), 0, static_cast<std::uint32_t>(alt)};
}
// Raw values for a multiple-choice question, the wrong slots in order.
Values choice(int q, int corr, int a, int b, int c) {
  return {static_cast<std::uint32_t>(q), static_cast<std::uint32_t>(corr),
          static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b),
          static_cast<std::uint32_t>(c)};
}

Values joined(std::initializer_list<Values> parts) {
  Values all;
  for (const Values& p : parts) {
    all.insert(all.end(), p.begin(), p.end());
  }
  return all;
}

// Values for count true/false questions, half of them showing another
// entry's meaning (never an equal one), starting from term first.
Values truefalses(int first, int count = 20) {
  Values all;
  for (int n = 0; n < count; ++n) {
    const int q = (first + n * 37) % kTerms;
    all = joined({all, n % 2 == 0 ? own(q) : other(q, (q + 5) % kTerms)});
  }
  return all;
}

// Values for a block of 20 multiple-choice questions, the right slot going
// round.
Values choiceblock(int first) {
  Values all;
  for (int n = 0; n < 20; ++n) {
    const int q = (first + n * 41) % kTerms;
    all = joined({all, choice(q, n % 4, (q + 1) % kTerms, (q + 2) % kTerms, (q + 3) % kTerms)});
  }
  return all;
}

// Values for games won without a failed block, and a last true/false
// question at which the input ends.
Values games(int count) {
  Values all;
  for (int g = 0; g < count; ++g) {
    all = joined({all, truefalses(g * 7), choiceblock(g * 11 + 3)});
  }
  return joined({all, own(60)});
}

// The two ways of judging: with the draws, and off the output alone.
struct Verdicts {
  std::string recorded;
  std::string byoutput;
};
Verdicts judged(std::string_view input, std::string_view out, const Values& draws) {
  return {checktranscript(input, out, draws), checktranscript(input, out)};
}

TEST(Transcript, AcceptsWhatTheDrillPrints) {
  // A good player wins a game in about 40 answers.
  const std::string wins = goodinput([](std::string_view in) { return playrecorded(in, 1).out; },
                                     230, {3, 30, 61}, {8, 70});
  const auto inputs = std::to_array<std::string>({
      "",
      "T\nR\nr\nF\n\n",  // "r" is an answer: only "R" is the restart key
      std::string(3000, 'T') + "\n" + std::string(1, '\0') + "\n\xff\x80\n\r\n1",
      "0\n1\n2\n3\n-1\n99999999999999999999\n",
      wins,
  });
  for (const std::string& input : inputs) {
    for (const std::uint32_t stream : {1U, 2U, 3U}) {
      const Played p = playrecorded(input, stream);
      EXPECT_EQ(checktranscript(input, p.out, p.draws, p.told), "") << "stream " << stream;
      EXPECT_EQ(checktranscript(input, p.out), "") << "stream " << stream;
    }
  }
  EXPECT_NE(playrecorded(wins, 1).out.find(std::string(dialogue::kWin) + "5"), std::string::npos)
      << "the good player should reach the fifth win";

  // Meanings equal to the term's own from another entry, in both kinds of
  // question, each answered either way: "T" to each true/false one is
  // right and "F" wrong, and in the multiple-choice ones every slot that
  // shows the term's own meaning is right.
  const Values equal =
      joined({other(21, 24), other(47, 48), truefalses(0, 18), choice(21, 2, 24, 5, 24),
              choice(78, 0, 17, 17, 1), choice(9, 0, 1, 2, 3)});
  const std::string good = goodon(equal, 22);
  ASSERT_TRUE(good.starts_with("T\nT\n"));
  ASSERT_TRUE(good.ends_with("2\n0\n"));
  const std::string tfs = good.substr(4, good.size() - 8);
  struct Equal {
    std::string input;
    std::string holds;  // what the session must print
  };
  const std::string tworight = "CORRECT (2/2 : 100%)\n\n'" + term(9) + "' =\n";
  for (const Equal& e :
       {Equal{good, "CORRECT (20/20 : 100%)\n\n"}, Equal{good, tworight},
        Equal{"T\nT\n" + tfs + "0\n1\n", tworight}, Equal{"T\nT\n" + tfs + "3\n2\n", tworight},
        Equal{"F\n\nF\n\n" + tfs + "0\n1\n", tworight}}) {
    const Played p = scripted(e.input, equal);
    EXPECT_EQ(checktranscript(e.input, p.out, p.draws), "");
    EXPECT_EQ(checktranscript(e.input, p.out), "");
    EXPECT_NE(p.out.find(kLevel2), std::string::npos);
    EXPECT_NE(p.out.find(e.holds), std::string::npos) << p.out;
  }

  // Answer numbers read as decimals with a sign: "0x1" and "0X3" are 0,
  // right in slot 0 only, and "+2" is 2; "4" names no slot.
  const Values numbers =
      joined({truefalses(0), choice(50, 0, 1, 2, 3), choice(51, 1, 2, 3, 4), choice(52, 3, 4, 5, 6),
              choice(53, 0, 5, 6, 7), choice(54, 2, 6, 7, 8), choice(55, 1, 7, 8, 9),
              choice(56, 3, 8, 9, 10)});
  const std::string hex = goodon(numbers, 20) + "0x1\n0x1\n\n0X3\n\n0X3\n+2\n4\n\n";
  const Played p = scripted(hex, numbers);
  EXPECT_EQ(checktranscript(hex, p.out, p.draws), "");
  EXPECT_EQ(checktranscript(hex, p.out), "");
  EXPECT_NE(p.out.find("CORRECT (3/5 : 60%)"), std::string::npos) << p.out;
  EXPECT_NE(p.out.find("WRONG (3/6 : 50%)"), std::string::npos) << p.out;
}

// The good answer to each kind of prompt, and the wrong one where the
// answer is to be wrong: a true/false pairing flipped, the next slot.
TEST(GoodInput, AnswersEachPromptRightUnlessToldOtherwise) {
  struct Case {
    std::string prompt;  // the output up to the prompt
    std::string good;
    std::string wrong;
  };
  const std::string mc = "'" + term(9) + "' =\n\t[0]'" + meaning(9) + "' =\n\t[1] '" + meaning(1) +
                         "' =\n\t[2] '" + meaning(2) + "' =\n\t[3] '" + meaning(3) +
                         "' =\n(0,1,2,3)>> ";
  const std::string mc3 = "'" + term(5) + "' =\n\t[0] '" + meaning(1) + "' =\n\t[1] '" +
                          meaning(2) + "' =\n\t[2] '" + meaning(3) + "' =\n\t[3]'" + meaning(5) +
                          "' =\n(0,1,2,3)>> ";
  const auto cases = std::to_array<Case>({
      {"'" + term(125) + "' = '" + meaning(125) + "' (1/0)>> ", "T\n", "F\n"},
      {"'" + term(0) + "' = '" + meaning(125) + "' (1/0)>> ", "F\n", "T\n"},
      {"'" + term(24) + "' = '" + meaning(21) + "' (1/0)>> ", "T\n", "F\n"},
      {mc, "0\n", "1\n"},
      {mc + "\nCORRECT (1/1 : 100%)\n\n" + mc3, "3\n", "0\n"},
      {"WRONG (0/1 : 0%) ---------------------- \n 'forte' = 'loud' (OK?) ", "\n", "\n"},
  });
  for (const Case& c : cases) {
    const auto session = [&](std::string_view) { return c.prompt + "\n"; };
    EXPECT_EQ(goodinput(session, 4, {1}, {3}), c.good + c.wrong + c.good + "R\n") << c.prompt;
  }
}

// A forged or broken session, and why each judge must turn it down: its
// verdict must start with the reason given; an empty reason is any, and
// no reason says the output alone cannot show it.
struct Forgery {
  const char* what;
  std::string input;
  std::string out;
  Values draws;
  std::string_view recorded;
  std::optional<std::string_view> byoutput;
};

// A forgery that both judges turn down for one reason.
Forgery both(const char* what, const Played& real, std::string_view input, std::string out,
             std::string_view reason) {
  return {what, std::string(input), std::move(out), real.draws, reason, reason};
}

// text with the first occurrence of from (the last, with fromend) made
// to; "" when from is not there, which fails the row it is in.
std::string swapped(std::string text, std::string_view from, std::string_view to,
                    bool fromend = false) {
  const std::size_t at = fromend ? text.rfind(from) : text.find(from);
  if (at == std::string::npos) {
    return "";
  }
  return text.replace(at, from.size(), to);
}

// Every forgery stands for a drill that breaks a rule, and each must be
// turned down for the rule it breaks.
void expectrefused(const std::vector<Forgery>& cases) {
  for (const Forgery& c : cases) {
    ASSERT_FALSE(c.out.empty()) << c.what << ": the text to forge is not in the session";
    const Verdicts v = judged(c.input, c.out, c.draws);
    EXPECT_NE(v.recorded, "") << c.what << ", judged with the draws";
    EXPECT_TRUE(v.recorded.starts_with(c.recorded))
        << c.what << ", judged with the draws: " << v.recorded;
    if (c.byoutput) {
      EXPECT_NE(v.byoutput, "") << c.what << ", judged off the output";
      EXPECT_TRUE(v.byoutput.starts_with(*c.byoutput))
          << c.what << ", judged off the output: " << v.byoutput;
    }
  }
}

// Real sessions for the forgeries to start from, each judged good first.
struct Sessions {
  // Three right true/false answers.
  std::string threein = "T\nF\nT\n";
  Played three;
  // A right answer, a wrong one with its pause, the restart key, a right
  // answer: a CORRECT, a WRONG and a FINAL SCORE line, each with figures
  // of its own.
  std::string mixedin = "T\nT\n\nR\nT\n";
  Played mixed;
  // A good Level 1 block and the first question of Level 2, whose right
  // slot is 1.
  Values level2values = joined({truefalses(0), choice(50, 1, 0, 2, 3)});
  std::string level2in;
  Played level2;
  // The same, the right slot 0.
  Values first0values = joined({truefalses(0), choice(50, 0, 1, 2, 3)});
  std::string first0in;
  Played first0;
  // Nine games won, each without a failed block: long enough for a rule of
  // every fourth win to show.
  Values ninevalues = games(9);
  std::string ninein;
  Played nine;

  Sessions() {
    three = scripted(threein, joined({own(5), other(9, 30), own(12), own(40)}));
    mixed = scripted(mixedin, joined({own(5), other(9, 30), own(12), own(40), own(60)}));
    level2in = goodon(level2values, 20);
    level2 = scripted(level2in, level2values);
    first0in = goodon(first0values, 20);
    first0 = scripted(first0in, first0values);
    ninein = goodon(ninevalues, 9 * 41);
    nine = scripted(ninein, ninevalues);
    EXPECT_NE(nine.out.find(std::string(dialogue::kWin) + "9\n"), std::string::npos);
    for (const auto& [input, p] :
         {std::pair{threein, &three}, std::pair{mixedin, &mixed}, std::pair{level2in, &level2},
          std::pair{first0in, &first0}, std::pair{ninein, &nine}}) {
      EXPECT_EQ(checktranscript(input, p->out, p->draws), "");
      EXPECT_EQ(checktranscript(input, p->out), "");
    }
  }
};

TEST(Transcript, RejectsWhatTheDrillWouldNotPrint) {
  const Sessions s;
  std::vector<Forgery> cases;

  // Three right answers; the session is cut after two for a forged end.
  const Played& real = s.three;
  const Played cut = scripted("T\nF\n", real.draws);
  cases.push_back({"a real output, one answer changed", "T\nT\nT\n", real.out, real.draws,
                   "CORRECT where the answer is wrong", "CORRECT where the answer is wrong"});
  cases.push_back(
      {"a forged verdict that is consistent with its tally", "T\nF\nT\n",
       cut.out.substr(0, cut.out.size() - 1) + "WRONG (2/3 : 66%) ---------------------- \n '" +
           term(12) + "' = '" + meaning(12) + "' (OK?) \n",
       cut.draws, "WRONG where the answer is right", "WRONG where the answer is right"});
  cases.push_back({"output after the end", "T\nF\nT\n", real.out + "x", real.draws,
                   "output after the end of input", "output after the end of input"});
  cases.push_back({"no last line break", "T\nF\nT\n", real.out.substr(0, real.out.size() - 1),
                   real.draws, "expected the line break after the end of input:",
                   "expected the line break after the end of input:"});
  cases.push_back({"an answer never read", "T\nF\nT\nT\n", real.out, real.draws, "", ""});
  cases.push_back({"an answer read twice", "T\nF\n", real.out, real.draws, "", ""});
  cases.push_back({"a value drawn beyond the rules", "T\nF\nT\n", real.out,
                   joined({real.draws, {7}}), "the drill drew 10 values where the rules draw 9",
                   std::nullopt});
  cases.push_back({"a value too few", "T\nF\nT\n", real.out,
                   Values(real.draws.begin(), real.draws.end() - 1), "the rules draw more",
                   std::nullopt});

  // The coin tossed before the term is drawn: what such a drill prints on
  // the values 5, 1 is what this one prints on 1, 5.
  cases.push_back({"the coin drawn before the term",
                   "",
                   scripted("", {1, 5}).out,
                   {5, 1},
                   "the term of entry 1 where the draws give entry 5",
                   std::nullopt});

  // Another entry's equal meaning, judged as if only the term's own entry
  // could show it: "T" told WRONG at a true/false prompt, and a slot that
  // shows the term's meaning from another entry told WRONG.
  const Values equal = joined({other(21, 24), own(40)});
  const std::string fastwrong =
      "WRONG (0/1 : 0%) ---------------------- \n '" + term(21) + "' = 'fast' (OK?) \n";
  cases.push_back({"an equal meaning from another entry judged false", "T\n\n",
                   swapped(scripted("T\n", equal).out, "CORRECT (1/1 : 100%)\n\n", fastwrong),
                   equal, "WRONG where the answer is right", "WRONG where the answer is right"});
  const Values twofast = joined({truefalses(0), choice(21, 2, 24, 5, 24), choice(9, 0, 1, 2, 3)});
  const std::string twofastin = goodon(twofast, 20);
  cases.push_back({"a slot with an equal meaning from another entry judged wrong",
                   twofastin + "3\n\n",
                   swapped(scripted(twofastin + "3\n", twofast).out, "CORRECT (1/1 : 100%)\n\n",
                           fastwrong, true),
                   twofast, "WRONG where the answer is right", "WRONG where the answer is right"});

  // A failed block of 17 out of 20 followed by the next level, as a drill
  // with a pass mark of 85 would print it, and as one would that counts a
  // right answer too many and so reports a pass.
  const Values block = truefalses(0);
  const std::string seventeen = goodon(joined({block, own(60)}), 23, {0, 2, 4});
  const Played failed = scripted(seventeen, joined({block, own(60)}));
  const std::string at85 = failed.out.substr(0, failed.out.rfind("'" + term(60))) +
                           std::string(kLevel2) + "'" + term(60) + "' =\n\t[0]'" + meaning(60) +
                           "' =\n\t[1] '" + meaning(1) + "' =\n\t[2] '" + meaning(2) +
                           "' =\n\t[3] '" + meaning(3) + "' =\n(0,1,2,3)>> \n";
  ASSERT_NE(failed.out.find("(17/20 : 85%)"), std::string::npos);
  EXPECT_EQ(checktranscript(seventeen, failed.out, failed.draws), "");
  EXPECT_EQ(checktranscript(seventeen, failed.out), "");
  const Values onlevel2 = joined({block, choice(60, 0, 1, 2, 3)});
  cases.push_back({"the next level after a block at 85%", seventeen, at85, onlevel2,
                   "the level ends after a failed block", "the level ends after a failed block"});
  cases.push_back({"a block report that counts 18 right where 17 were", seventeen,
                   swapped(at85, "(17/20 : 85%)", "(18/20 : 90%)", true), onlevel2,
                   "the right count in the FINAL SCORE line: 18 where the rules give 17",
                   "the right count in the FINAL SCORE line: 18 where the rules give 17"});

  // The first question of Level 2, its slots forged.
  const Played& atlevel2 = s.level2;
  const std::string& passing = s.level2in;
  const Values& level2 = s.level2values;
  cases.push_back({"the term's own meaning in a wrong slot", passing,
                   swapped(atlevel2.out, meaning(0), meaning(50), true), level2,
                   "the term's own meaning in a wrong slot",
                   "the term's own meaning in a wrong slot"});
  cases.push_back({"a second right slot", passing, swapped(atlevel2.out, "\t[2] '", "\t[2]'", true),
                   level2, "a second right slot", "a second right slot"});
  // The mark seen at slot 0 does not end the search for a second.
  cases.push_back({"a second right slot after slot 0", s.first0in,
                   swapped(s.first0.out, "\t[3] '", "\t[3]'", true), s.first0values,
                   "a second right slot", "a second right slot"});
  cases.push_back(
      {"the right slot marked on another slot", passing,
       swapped(swapped(atlevel2.out, "\t[0] '", "\t[0]'", true), "\t[1]'", "\t[1] '", true), level2,
       "slot 0 marked right where the right slot drawn is 1",
       "the right slot without the term's own meaning"});
  cases.push_back({"the wrong slots drawn last to first", passing,
                   scripted(passing, joined({block, choice(50, 1, 3, 2, 0)})).out, level2,
                   "slot 0: a meaning other than that of the drawn entry 0", std::nullopt});

  // Nine games, the parent line forged onto a later win as well, or moved
  // there from the fourth.
  const std::string dad = "\t\n" + std::string(dialogue::kDad);
  struct Later {
    int win;
    std::string_view reason;
  };
  for (const auto& [win, reason] :
       {Later{1, "the parent line on win 1"}, Later{5, "the parent line on win 5"},
        Later{8, "the parent line on win 8"}, Later{9, "the parent line on win 9"}}) {
    const std::string game = dialogue::gameend(win);
    const std::string then = game.substr(0, game.find(dialogue::kOk));
    const std::string added = swapped(s.nine.out, then, then + std::string(dad));
    cases.push_back(
        {"the parent line on a later win too", s.ninein, added, s.nine.draws, reason, reason});
    if (win == 8) {
      cases.push_back(
          {"the parent line on the eighth win instead of the fourth", s.ninein,
           swapped(added, dad, ""), s.nine.draws,
           "expected the tab before the parent line:", "expected the tab before the parent line:"});
    }
  }

  expectrefused(cases);
}

// Each figure printed is decided from the answers and the rules: a forged
// one is turned down by name, whatever the others say.
TEST(Transcript, DecidesEveryFigure) {
  const Sessions s;
  const Played& m = s.mixed;
  const std::string& in = s.mixedin;
  const Played& w = s.three;
  const std::string& win = s.threein;
  const std::string& out = m.out;
  // Right, wrong, wrong, right: 2 of 4. A forged tally whose percentage is
  // its own figures' is still refused for the count that is not the truth.
  const std::string twoin = "T\nT\n\nF\n\nT\n";
  const Played two = scripted(twoin, joined({own(5), other(9, 30), own(12), own(40), own(60)}));
  ASSERT_NE(two.out.find("CORRECT (2/4 : 50%)"), std::string::npos);
  const std::string termsreason = "the welcome's count of terms: " + std::to_string(kTerms - 1) +
                                  " where the rules give " + std::to_string(kTerms);
  expectrefused({
      both("a CORRECT line counting a right answer too many", two, twoin,
           swapped(two.out, "CORRECT (2/4 : 50%)", "CORRECT (3/4 : 75%)"),
           "the right count in the CORRECT line: 3 where the rules give 2"),
      both("a WRONG line counting twice over", two, twoin,
           swapped(two.out, "WRONG (1/3 : 33%)", "WRONG (2/6 : 33%)"),
           "the right count in the WRONG line: 2 where the rules give 1"),
      both("a FINAL SCORE line counting twice over", m, in,
           swapped(out, "(1/3 : 33%) *****", "(2/6 : 33%) *****"),
           "the right count in the FINAL SCORE line: 2 where the rules give 1"),
      both("the right count of a CORRECT line", m, in,
           swapped(out, "CORRECT (1/1 : 100%)", "CORRECT (0/1 : 100%)"),
           "the right count in the CORRECT line: 0 where the rules give 1"),
      both("a right count with a leading zero", m, in,
           swapped(out, "CORRECT (1/1 : 100%)", "CORRECT (01/1 : 100%)"),
           "the right count in the CORRECT line: 01 where the rules give 1"),
      both("the asked count of a CORRECT line", m, in,
           swapped(out, "CORRECT (1/1 : 100%)", "CORRECT (1/2 : 100%)"),
           "the asked count in the CORRECT line: 2 where the rules give 1"),
      both("the percentage of a CORRECT line", m, in,
           swapped(out, "CORRECT (1/1 : 100%)", "CORRECT (1/1 : 10%)"),
           "the percentage in the CORRECT line: 10 where the rules give 100"),
      both("the right count of a WRONG line", m, in, swapped(out, "(1/2 : 50%)", "(0/2 : 50%)"),
           "the right count in the WRONG line: 0 where the rules give 1"),
      both("the asked count of a WRONG line", m, in, swapped(out, "(1/2 : 50%)", "(1/3 : 50%)"),
           "the asked count in the WRONG line: 3 where the rules give 2"),
      both("the percentage of a WRONG line", m, in, swapped(out, "(1/2 : 50%)", "(1/2 : 51%)"),
           "the percentage in the WRONG line: 51 where the rules give 50"),
      both("the right count of a FINAL SCORE line", m, in,
           swapped(out, "(1/3 : 33%)", "(2/3 : 33%)"),
           "the right count in the FINAL SCORE line: 2 where the rules give 1"),
      both("the asked count of a FINAL SCORE line", m, in,
           swapped(out, "(1/3 : 33%)", "(1/4 : 33%)"),
           "the asked count in the FINAL SCORE line: 4 where the rules give 3"),
      both("the percentage of a FINAL SCORE line", m, in,
           swapped(out, "(1/3 : 33%)", "(1/3 : 34%)"),
           "the percentage in the FINAL SCORE line: 34 where the rules give 33"),
      both("a tally beyond its bounds", m, in,
           swapped(out, "CORRECT (1/1 : 100%)", "CORRECT (2/1 : 200%)"),
           "the right count in the CORRECT line: 2 where the rules give 1"),
      both("the welcome's count of terms", w, win,
           swapped(w.out, "learn " + std::to_string(kTerms), "learn " + std::to_string(kTerms - 1)),
           termsreason),
      both("the welcome's questions in a block", w, win, swapped(w.out, "has 20", "has 21"),
           "the welcome's questions in a block: 21 where the rules give 20"),
      both("the welcome's pass mark", w, win, swapped(w.out, "(If 90%", "(If 85%"),
           "the welcome's pass mark: 85 where the rules give 90"),
      both("the welcome's Win Count for dad", w, win,
           swapped(w.out, "Wincount is 4", "Wincount is 3"),
           "the welcome's Win Count for dad: 3 where the rules give 4"),
      both("the first win count", s.nine, s.ninein,
           swapped(s.nine.out, "Win Count of 1\n", "Win Count of 2\n"),
           "the win count: 2 where the rules give 1"),
      both("the fourth win count", s.nine, s.ninein,
           swapped(s.nine.out, "Win Count of 4\n", "Win Count of 04\n"),
           "the win count: 04 where the rules give 4"),
  });
}

// Each fixed text of the drill, one byte of it forged, is turned down by
// its name.
TEST(Transcript, NamesEachFixedTextThatIsNotThere) {
  const Sessions s;
  const Played& m = s.mixed;
  const std::string& in = s.mixedin;
  const std::string& out = m.out;
  const Played& w = s.three;
  const Played& l2 = s.level2;
  const Played& f = s.nine;
  // The fourth game's end up to the parent line's first word.
  const std::string fourth = dialogue::gameend(dialogue::kDadWins);
  const std::string dad = fourth.substr(0, fourth.find(dialogue::kDad) + 2);
  const std::string tabfirst = fourth.substr(fourth.find("\t\n"), 2 + dialogue::kDad.size());
  expectrefused({
      both("the welcome's first line", w, s.threein, swapped(w.out, "Brillowen", "Brilowen"),
           "expected the welcome's first line:"),
      both("the end of the welcome's first line", w, s.threein,
           swapped(w.out, "music terms\n", "music terms \n"), "expected the welcome's first line:"),
      both("the welcome's second line", w, s.threein, swapped(w.out, "Each Level", "Each level"),
           "expected the welcome's second line:"),
      both("the end of the welcome's second line", w, s.threein,
           swapped(w.out, "next level)\n", "next level) \n"),
           "expected the welcome's second line:"),
      both("the welcome's third line", w, s.threein,
           swapped(w.out, "Go tell you dad", "Go tell your dad"),
           "expected the welcome's third line:"),
      both("the Level 1 lines", w, s.threein, swapped(w.out, "Level 1:  True", "Level 1: True"),
           "expected the Level 1 lines:"),
      both("the quote before a true/false term", m, in,
           swapped(out, "\n'bewegt' = '", "\nbewegt' = '"),
           "expected the quote before a true/false prompt's term:"),
      both("the ' = ' of a true/false prompt", m, in, swapped(out, "'bewegt' = '", "'bewegt' ='"),
           "expected the ' = ' of a true/false prompt:"),
      both("the end of a true/false prompt", m, in, swapped(out, "' (1/0)>> ", "' (1/0) >> "),
           "expected the end of a true/false prompt:"),
      both("the tally's frame in a CORRECT line", m, in,
           swapped(out, "(1/1 : 100%)", "(1/1 - 100%)"),
           "expected the tally's frame in the CORRECT line:"),
      both("the blank line after CORRECT", m, in,
           swapped(out, "(1/1 : 100%)\n\n'", "(1/1 : 100%)\n'"),
           "expected the blank line after CORRECT:"),
      both("the tally's frame in a WRONG line", m, in, swapped(out, "(1/2 : 50%)", "(1/2 : 50% )"),
           "expected the tally's frame in the WRONG line:"),
      both("the blank before the hyphens", m, in, swapped(out, "50%) -", "50%)-"),
           "expected the blank before the hyphens:"),
      both("21 hyphens after WRONG", m, in,
           swapped(out, " ---------------------- ", " --------------------- "),
           "the hyphens after WRONG: 21 where the rules give 22"),
      both("23 hyphens after WRONG", m, in,
           swapped(out, " ---------------------- ", " ----------------------- "),
           "the hyphens after WRONG: 23 where the rules give 22"),
      both("the blank after the hyphens", m, in, swapped(out, "- \n '", "-\n '"),
           "expected the blank after the hyphens:"),
      both("the blank before the right pairing", m, in, swapped(out, "- \n '", "- \n'"),
           "expected the line break and blank before the right pairing:"),
      both("the line break before the right pairing", m, in, swapped(out, "- \n '", "-  '"),
           "expected the line break and blank before the right pairing:"),
      both("the term of the right pairing", m, in,
           swapped(out, " 'con sordino' = 'with", " 'con brio' = 'with"),
           "expected the term of the right pairing:"),
      both("the ' = ' of the right pairing", m, in,
           swapped(out, "con sordino' = 'with", "con sordino' =  'with"),
           "expected the ' = ' of the right pairing:"),
      both("the meaning of the right pairing", m, in,
           swapped(out, "'with the mute' (OK?)", "'120-168 fast' (OK?)"),
           "expected the meaning of the right pairing:"),
      both("the pause after WRONG", m, in, swapped(out, "' (OK?) \n", "' (OK?)\n"),
           "expected the pause after WRONG:"),
      both("the line break after the pause after WRONG", m, in,
           swapped(out, "(OK?) \n'", "(OK?) '"),
           "expected the line break after the pause after WRONG:"),
      both("the FINAL SCORE line", m, in, swapped(out, "\n***** FINAL", "\n**** FINAL"),
           "expected the FINAL SCORE line:"),
      both("the line break before FINAL SCORE", m, in,
           swapped(out, ">> \n***** FINAL", ">> ***** FINAL"), "expected the FINAL SCORE line:"),
      both("the tally's frame in a FINAL SCORE line", m, in,
           swapped(out, "FINAL SCORE: (1/3", "FINAL SCORE: [1/3"),
           "expected the tally's frame in the FINAL SCORE line:"),
      both("the end of the FINAL SCORE line", m, in, swapped(out, "%) ***** \n", "%) *****\n"),
           "expected the end of the FINAL SCORE line:"),
      both("the Restarting line", m, in, swapped(out, " Restarting...\n", " Restarting..\n"),
           "expected the Restarting line:"),
      both("the Level 2 lines", l2, s.level2in,
           swapped(l2.out, "Level 2 Multiple Choice", "Level 2 Multiple choice"),
           "expected the Level 2 lines:"),
      both("the quote before a multiple-choice term", l2, s.level2in,
           swapped(l2.out, "..)\n'", "..)\n"), "expected the quote before a multiple-choice term:"),
      both("the end of a multiple-choice term's line", l2, s.level2in,
           swapped(l2.out, "'dolente' =\n", "'dolente' = \n"),
           "expected the end of a multiple-choice term's line:"),
      both("the tab of a slot", l2, s.level2in, swapped(l2.out, "\n\t[0]", "\n [0]", true),
           "expected the tab and number of slot 0:"),
      both("the number of a slot", l2, s.level2in, swapped(l2.out, "\t[2]", "\t[3]", true),
           "expected the tab and number of slot 2:"),
      both("the blank and quote of a wrong slot", l2, s.level2in,
           swapped(l2.out, "\t[3] '", "\t[3]  '", true),
           "expected the blank and quote of a wrong slot:"),
      both("the end of a wrong slot's line", l2, s.level2in,
           swapped(l2.out, "' =\n\t[1]", "'=\n\t[1]", true), "expected the end of a slot's line:"),
      both("the end of the right slot's line", l2, s.level2in,
           swapped(l2.out, "' =\n\t[2]", "' =\t[2]", true), "expected the end of a slot's line:"),
      both("the multiple-choice prompt", l2, s.level2in,
           swapped(l2.out, "(0,1,2,3)>> ", "(0,1,2,3) >> ", true),
           "expected the multiple-choice prompt:"),
      both("the win line", f, s.ninein, swapped(f.out, "terms.You have", "terms. You have"),
           "expected the win line:"),
      both("the blank line after the win line", f, s.ninein,
           swapped(f.out, "Count of 1\n\nLet's", "Count of 1\nLet's"),
           "expected the blank line after the win line:"),
      both("the play-again line", f, s.ninein, swapped(f.out, "play Again!", "play again!"),
           "expected the play-again line:"),
      both("the blank line after the play-again line", f, s.ninein,
           swapped(f.out, "Again!\n\n (OK?)", "Again!\n (OK?)"),
           "expected the blank line after the play-again line:"),
      both("the tab before the parent line", f, s.ninein,
           swapped(f.out, dad, swapped(dad, "\t\n", " \n")),
           "expected the tab before the parent line:"),
      both("no parent line on the fourth win", f, s.ninein, swapped(f.out, tabfirst, ""),
           "expected the tab before the parent line:"),
      both("the line break before the parent line", f, s.ninein,
           swapped(f.out, dad, swapped(dad, "\t\n", "\t ")),
           "expected the line break before the parent line:"),
      both("the parent line", f, s.ninein,
           swapped(f.out, "dad!............... (OK?)", "dad!.............. (OK?)"),
           "expected the parent line:"),
      both("the pause after a game", f, s.ninein,
           swapped(f.out, "\n (OK?) \nLevel 1", "\n (OK?)\nLevel 1"),
           "expected the pause after a game:"),
      both("the line break after the pause after a game", f, s.ninein,
           swapped(f.out, "(OK?) \nLevel 1", "(OK?) Level 1"),
           "expected the line break after the pause after a game:"),
  });
}

// Every meaning shown is a glossary meaning, and the one its place calls
// for: the drawn entry's where the draws are known, the term's own in the
// right slot.
TEST(Transcript, DecidesEveryMeaningShown) {
  const Sessions s;
  const Played& m = s.mixed;
  const std::string& in = s.mixedin;
  const Played& l2 = s.level2;
  const std::string& in2 = s.level2in;
  const Values& v2 = s.level2values;

  // Entry 9 with another entry's meaning, its own drawn after rejected
  // values many times over; and that other entry's value lost, as by a
  // draw that gives up after a few rejected values.
  Values rejecting = {9, 0};
  for (int k = 0; k < 25; ++k) {
    rejecting.push_back(static_cast<std::uint32_t>(9 + kTerms * k));
  }
  rejecting = joined({rejecting, {30}, own(40)});
  const Played many = scripted("F\n", rejecting);
  EXPECT_EQ(checktranscript("F\n", many.out, many.draws), "");
  EXPECT_EQ(checktranscript("F\n", many.out), "");
  const std::string gaveup = scripted("F\n\n", joined({own(9), own(40)})).out;

  // Entry 14, whose term ends in a blank.
  const Played blank = scripted("T\n", joined({own(14), own(40)}));
  EXPECT_EQ(checktranscript("T\n", blank.out, blank.draws), "");
  EXPECT_EQ(checktranscript("T\n", blank.out), "");

  // Entry 21, "fast", with "fast" in three slots, the right one 2.
  const Values fast = joined({truefalses(0), choice(21, 2, 24, 5, 24)});
  const std::string fastin = goodon(fast, 20);
  const Played threefast = scripted(fastin, fast);

  expectrefused({
      both("a true/false meaning of no entry", m, in,
           swapped(m.out, "'moving; agitated'", "'moving, agitated'"),
           "no meaning of the glossary"),
      both("a true/false meaning cut short", m, in,
           swapped(m.out, "'moving; agitated'", "'moving;'"), "no meaning of the glossary"),
      {"a true/false prompt with another meaning than its own drawn", in,
       swapped(m.out, "'moving; agitated'", "'" + meaning(30) + "'"), m.draws,
       "a meaning other than that of the drawn entry 5", "CORRECT where the answer is wrong"},
      {"a true/false prompt with another meaning than the other entry drawn", in,
       swapped(m.out, "'" + meaning(30) + "'", "'" + meaning(31) + "'"), m.draws,
       "a meaning other than that of the drawn entry 30", std::nullopt},
      {"a draw that gives up on rejected values", "F\n\n", gaveup, many.draws,
       "a meaning other than that of the drawn entry 30", std::nullopt},
      both("a true/false term of no entry", m, in, swapped(m.out, "'bewegt'", "'bewegd'"),
           "no term of the glossary"),
      both("a term without its trailing blank", blank, "T\n",
           swapped(blank.out, "'" + term(14) + "'", "'l'istesso tempo'"),
           "no term of the glossary"),
      both("a multiple-choice term of no entry", l2, in2,
           swapped(l2.out, "'dolente' =\n", "'dolent' =\n"), "no term of the glossary"),
      both("a wrong slot's meaning of no entry", l2, in2,
           swapped(l2.out, "'" + meaning(0) + "'", "'becoming quick'", true),
           "no meaning of the glossary"),
      both("the right slot's meaning of no entry", l2, in2,
           swapped(l2.out, "]'sad'", "]'sad!'", true), "no meaning of the glossary"),
      both("the right slot with another entry's meaning", l2, in2,
           swapped(l2.out, "]'sad'", "]'and'", true),
           "the right slot without the term's own meaning"),
      {"a wrong slot with another meaning than the one drawn", in2,
       swapped(l2.out, "'" + meaning(2) + "'", "'" + meaning(7) + "'", true), v2,
       "slot 2: a meaning other than that of the drawn entry 2", std::nullopt},
      {"no right slot where the term's meaning is shared", fastin,
       swapped(threefast.out, "\t[2]'fast'", "\t[2] 'fast'", true), threefast.draws,
       "slot 2 marked wrong where the right slot drawn is 2", "no right slot"},
  });
}

// Natively the drill writes a line break as a line feed alone.
TEST(Transcript, RefusesACarriageReturnBeforeAnyLineBreak) {
  const Sessions s;
  const Played& m = s.mixed;
  const std::string& out = m.out;
  expectrefused({
      both("a CR before the first line break", m, s.mixedin,
           swapped(out, "music terms\n", "music terms\r\n"), "a CR before a line break"),
      both("a CR before a line break in the middle", m, s.mixedin,
           swapped(out, "with the mute' (OK?) \n", "with the mute' (OK?) \r\n"),
           "a CR before a line break"),
      both("a CR before the last line break", m, s.mixedin, out.substr(0, out.size() - 1) + "\r\n",
           "a CR before a line break"),
      both(
          "every line break as CR LF", m, s.mixedin,
          [&] {
            std::string all;
            for (const char c : out) {
              all += c == '\n' ? std::string("\r\n") : std::string(1, c);
            }
            return all;
          }(),
          "a CR before a line break"),
  });
}

// What the console is told beside the text, forged one thing at a time in
// a real session that reaches every kind of cue and read: each forgery is
// turned down for what it breaks.
TEST(Transcript, RefusesWhatTheConsoleWasToldAgainstTheRules) {
  // A failed block (three wrong answers), a restart, five games won and
  // the sixth begun.
  const std::string input =
      goodinput([](std::string_view in) { return playrecorded(in, 1).out; }, 260, {0, 2, 4}, {30});
  const Played real = playrecorded(input, 1);
  ASSERT_EQ(checktranscript(input, real.out, real.draws, real.told), "");
  using What = std::variant<Cue, Wait>;
  // The n-th told of a kind, from 0.
  const auto find = [](std::vector<Told>& told, What what, int n = 0) -> Told& {
    auto it = std::find_if(told.begin(), told.end(),
                           [&](const Told& t) { return t.what == what && n-- == 0; });
    if (it == told.end()) {
      throw std::logic_error("the session has no such told");
    }
    return *it;
  };
  struct Case {
    const char* what;
    std::function<void(std::vector<Told>&)> forge;
    std::string_view reason;
  };
  const auto cases = std::to_array<Case>({
      {"a pause left untold",
       [&](auto& t) { t.erase(t.begin() + (&find(t, Wait::pause) - t.data())); },
       "the console was told the cue truefalse where the pause read is due"},
      {"a read of the wrong kind", [&](auto& t) { find(t, Wait::choice).what = Wait::truefalse; },
       "the console was told the truefalse read where the choice read is due"},
      {"a right answer cued wrong", [&](auto& t) { find(t, Cue::right).what = Cue::wrong; },
       "the console was told the cue wrong where the cue right is due"},
      {"a failed block cued passed", [&](auto& t) { find(t, Cue::failed).what = Cue::passed; },
       "the console was told the cue passed where the cue failed is due"},
      {"the restart key's report cued as a block's verdict",
       [&](auto& t) { find(t, Cue::restart).what = Cue::failed; },
       "the console was told the cue failed where the cue restart is due"},
      {"a question cued as the other kind",
       [&](auto& t) { find(t, Cue::choice).what = Cue::truefalse; },
       "the console was told the cue truefalse where the cue choice is due"},
      {"no level-up cue",
       [&](auto& t) { t.erase(t.begin() + (&find(t, Cue::levelup) - t.data())); },
       "the console was told the cue choice where the cue levelup is due"},
      {"the dad cue on the fifth win",
       [&](auto& t) {
         Told& dad = find(t, Cue::dad);
         Told moved = dad;
         t.erase(t.begin() + (&dad - t.data()));
         Told& fifth = find(t, Cue::win, 4);
         moved.at = fifth.at;
         moved.where = fifth.where;
         t.insert(t.begin() + (&fifth - t.data()) + 1, moved);
       },
       "the console was told the pause read where the cue dad is due"},
      {"a cue told a byte late", [&](auto& t) { find(t, Cue::right).at += 1; },
       "the console was told the cue right at byte "},
      {"a read told before its prompt", [&](auto& t) { find(t, Wait::truefalse).at -= 1; },
       "the console was told the truefalse read at byte "},
      {"the wrong level", [&](auto& t) { find(t, Wait::choice).where.level = 1; },
       "the console was told the choice read at level 1, question 1 of 20, 0/1 right, 0 wins"},
      {"the wrong question of the block",
       [&](auto& t) { find(t, Wait::truefalse, 5).where.question = 5; },
       "the console was told the truefalse read at level 1, question 5 of 20"},
      {"the wrong block size", [&](auto& t) { find(t, Cue::truefalse).where.questions = 10; },
       "the console was told the cue truefalse at level 1, question 1 of 10"},
      {"a right answer not counted", [&](auto& t) { find(t, Cue::right).where.right -= 1; },
       "the console was told the cue right at level 1, question 4 of 20, 0/4 right"},
      {"a question not counted asked", [&](auto& t) { find(t, Wait::choice, 3).where.asked -= 1; },
       "the console was told the choice read at level 2, question 4 of 20, 3/3 right"},
      {"the win not counted", [&](auto& t) { find(t, Cue::win).where.wins = 0; },
       "the console was told the cue win at level 2, question 20 of 20, 0/0 right, 0 wins"},
      {"the wrong win for dad", [&](auto& t) { find(t, Wait::pause).where.dadwins = 5; },
       "the console was told the pause read at level 1, question 1 of 20, 0/1 right, 0 wins (5 for "
       "dad)"},
      {"a true/false question told another meaning than it shows",
       [&](auto& t) { find(t, Cue::truefalse).shown.at(1) = "loud"; },
       "the console was told the texts '"},
      {"the slots told in another order",
       [&](auto& t) {
         std::vector<std::string>& shown = find(t, Cue::choice).shown;
         std::swap(shown.at(1), shown.at(4));
       },
       "the console was told the texts '"},
      {"a slot's meaning left untold", [&](auto& t) { find(t, Cue::choice).shown.pop_back(); },
       "the console was told the texts '"},
      {"a wrong answer told another meaning than the term's own",
       [&](auto& t) { find(t, Cue::wrong).shown.at(1) = "loud and soft"; },
       "the console was told the texts '"},
      {"a right answer told no texts", [&](auto& t) { find(t, Cue::right).shown.clear(); },
       "the console was told the texts (none) with the cue right"},
      {"a report told texts",
       [&](auto& t) {
         find(t, Cue::failed).shown = {"forte", "loud"};
       },
       "the console was told glossary texts with the cue failed, which shows none"},
      {"told after the input ended", [&](auto& t) { t.push_back(t.back()); },
       "the console was told the choice read after the input ended"},
      {"the last read left untold", [&](auto& t) { t.pop_back(); },
       "the console was not told the choice read"},
  });
  for (const Case& c : cases) {
    std::vector<Told> told = real.told;
    c.forge(told);
    const std::string verdict = checktranscript(input, real.out, real.draws, told);
    EXPECT_TRUE(verdict.starts_with(c.reason)) << c.what << ": " << verdict;
  }
}

// The fuzzer's seed sessions, played as it plays them, are good sessions
// that reach what their names say.
TEST(FuzzSeeds, MeanWhatTheirNamesSay) {
  struct Seed {
    const char* name;
    std::string input_holds;
    std::string_view output_holds;
  };
  const auto seeds = std::to_array<Seed>({
      {"passed_level1", "", "Level 2 Multiple Choice\n"},
      {"whole_game", "", "Win Count of 1\n"},
      {"restart_key", "R\n", "(1/0)>> \n***** FINAL SCORE"},
      {"huge_numbers", "18446744073709551616", "Level 2 Multiple Choice\n"},
      {"long_line", std::string(dialogue::kPiece + 1, 'T'), "(1/0)>> "},
      {"nul_bytes", std::string(1, '\0'), "(1/0)>> "},
  });
  for (const Seed& s : seeds) {
    const std::string path = std::string(BRILLOWEN_FUZZ_CORPUS) + "/" + s.name;
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << "cannot open " << path;
    const std::string input((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    const Played p = playrecorded(input, kFuzzStream);
    EXPECT_EQ(checktranscript(input, p.out, p.draws, p.told), "") << s.name;
    EXPECT_NE(input.find(s.input_holds), std::string::npos) << s.name;
    EXPECT_NE(p.out.find(s.output_holds), std::string::npos) << s.name;
  }
}

}  // namespace
}  // namespace brillowen
