#include "testing/transcript.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "glossary/glossary.h"
#include "testing/memory_console.h"
#include "testing/sources.h"

namespace brillowen {
namespace {

using Values = std::vector<std::uint32_t>;

constexpr std::string_view kLevel2 =
    "Congratulations: LEVEL UP to level 2.\n"
    "Level 2 Multiple Choice\n"
    "Select the correct answer (0,1,2,3..)\n";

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
      "T\nR\nF\n\n",
      std::string(3000, 'T') + "\n" + std::string(1, '\0') + "\n\xff\x80\n\r\n1",
      "0\n1\n2\n3\n-1\n99999999999999999999\n",
      wins,
  });
  for (const std::string& input : inputs) {
    for (const std::uint32_t stream : {1U, 2U, 3U}) {
      const Played p = playrecorded(input, stream);
      EXPECT_EQ(checktranscript(input, p.out, p.draws), "") << "stream " << stream;
      EXPECT_EQ(checktranscript(input, p.out), "") << "stream " << stream;
    }
  }
  EXPECT_NE(playrecorded(wins, 1).out.find("Win Count of 5"), std::string::npos)
      << "the good player should reach the fifth win";

  // Meanings equal to the term's own from another entry, in both kinds of
  // question, each answered either way: a good player's "T" to each
  // true/false one is wrong, "F" right, and in the multiple-choice ones
  // only the right slot is right.
  const Values equal =
      joined({other(21, 24), other(47, 48), truefalses(0, 18), choice(21, 2, 24, 5, 24),
              choice(78, 0, 17, 17, 1), choice(9, 0, 1, 2, 3)});
  const std::string good = goodon(equal, 24);
  std::size_t fourth = 0;
  for (int n = 0; n < 4; ++n) {
    fourth = good.find('\n', fourth) + 1;
  }
  const std::size_t mc = good.size() - 4;  // the two multiple-choice answers
  for (const std::string& input :
       {good, "F\nF\n" + good.substr(fourth, mc - fourth) + "0\n\n1\n\n"}) {
    const Played p = scripted(input, equal);
    EXPECT_EQ(checktranscript(input, p.out, p.draws), "");
    EXPECT_EQ(checktranscript(input, p.out), "");
    EXPECT_NE(p.out.find(kLevel2), std::string::npos);
  }
}

// A forged or broken session, and why each judge must turn it down; an
// empty reason is any, and no reason says the output alone cannot show it.
struct Forgery {
  const char* what;
  std::string input;
  std::string out;
  Values draws;
  std::string_view recorded;
  std::optional<std::string_view> byoutput;
};

// Every forgery stands for a drill that breaks a rule, and each must be
// turned down for the rule it breaks.
TEST(Transcript, RejectsWhatTheDrillWouldNotPrint) {
  std::vector<Forgery> cases;

  // Three right answers; the session is cut after two for a forged end.
  const Values three = joined({own(5), other(9, 30), own(12), own(40)});
  const Played real = scripted("T\nF\nT\n", three);
  const Played cut = scripted("T\nF\n", three);
  cases.push_back({"a real output, one answer changed", "T\nT\nT\n", real.out, real.draws,
                   "CORRECT where the answer is wrong", "CORRECT where the answer is wrong"});
  cases.push_back(
      {"a forged verdict that is consistent with its tally", "T\nF\nT\n",
       cut.out.substr(0, cut.out.size() - 1) + "WRONG (2/3 : 66%) ---------------------- \n '" +
           term(12) + "' = '" + meaning(12) + "' (OK?) \n",
       cut.draws, "WRONG where the answer is right", "WRONG where the answer is right"});
  std::string beyond = real.out;
  beyond.replace(beyond.find("(1/1 : 100%)"), 12, "(2/1 : 200%)");
  cases.push_back({"a tally beyond its bounds", "T\nF\nT\n", beyond, real.draws,
                   "impossible tally 2/1", "impossible tally 2/1"});
  std::string percent = real.out;
  percent.replace(percent.find("(2/2 : 100%)"), 12, "(2/2 : 99%)");
  cases.push_back({"a percentage off its tally", "T\nF\nT\n", percent, real.draws,
                   "a percentage that does not fit", "a percentage that does not fit"});
  cases.push_back({"output after the end", "T\nF\nT\n", real.out + "x", real.draws,
                   "output after the end of input", "output after the end of input"});
  cases.push_back({"no last line break", "T\nF\nT\n", real.out.substr(0, real.out.size() - 1),
                   real.draws, "expected \"\n\"", "expected \"\n\""});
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

  // Another entry's equal meaning: the answer "T" is wrong, whatever the
  // output says; only the draws can tell.
  const Values equal = joined({other(21, 24), own(40)});
  cases.push_back({"an equal meaning judged as the term's own", "T\n", scripted("F\n", equal).out,
                   equal, "CORRECT where the answer is wrong", std::nullopt});

  // A failed block of 17 out of 20 followed by the next level, as a drill
  // with a pass mark of 85 would print it.
  const Values block = truefalses(0);
  const std::string seventeen = goodon(joined({block, own(60)}), 23, {0, 2, 4});
  const Played failed = scripted(seventeen, joined({block, own(60)}));
  const std::string at85 = failed.out.substr(0, failed.out.rfind("'" + term(60))) +
                           std::string(kLevel2) + "'" + term(60) + "' =\n\t[0]'" + meaning(60) +
                           "' =\n\t[1] '" + meaning(1) + "' =\n\t[2] '" + meaning(2) +
                           "' =\n\t[3] '" + meaning(3) + "' =\n(0,1,2,3)>> \n";
  ASSERT_NE(failed.out.find("(17/20 : 85%)"), std::string::npos);
  cases.push_back({"the next level after a block at 85%", seventeen, at85,
                   joined({block, choice(60, 0, 1, 2, 3)}), "the level ends after a failed block",
                   "the level ends after a failed block"});

  // The first question of Level 2, its slots forged.
  const Values level2 = joined({block, choice(50, 1, 0, 2, 3)});
  const std::string passing = goodon(level2, 20);
  const Played atlevel2 = scripted(passing, level2);
  std::string ownwrong = atlevel2.out;
  ownwrong.replace(ownwrong.rfind(meaning(0)), meaning(0).size(), meaning(50));
  cases.push_back({"the term's own meaning in a wrong slot", passing, ownwrong, level2,
                   "the term's own meaning in a wrong slot",
                   "the term's own meaning in a wrong slot"});
  std::string tworight = atlevel2.out;
  tworight.replace(tworight.rfind("\t[2] '"), 6, "\t[2]'");
  cases.push_back({"a second right slot", passing, tworight, level2, "a second right slot",
                   "a second right slot"});
  std::string moved = atlevel2.out;
  moved.replace(moved.rfind("\t[0] '"), 6, "\t[0]'");
  moved.replace(moved.rfind("\t[1]'"), 5, "\t[1] '");
  cases.push_back({"the right slot marked on another slot", passing, moved, level2,
                   "slot 0 marked right where the right slot drawn is 1",
                   "the right slot without the term's own meaning"});
  cases.push_back({"the wrong slots drawn last to first", passing,
                   scripted(passing, joined({block, choice(50, 1, 3, 2, 0)})).out, level2,
                   "slot 0: a meaning other than that of the drawn entry 0", std::nullopt});

  // Five games, the parent line forged onto the fifth win.
  const Values five = games(5);
  const std::string fivewins = goodon(five, 205);
  const Played won = scripted(fivewins, five);
  std::string parent = won.out;
  const std::string fifth = "Win Count of 5\n\nLet's play Again!\n\n";
  ASSERT_NE(parent.find(fifth), std::string::npos);
  parent.insert(parent.find(fifth) + fifth.size(), "\t\nGo tell your dad!...............");
  cases.push_back({"the parent line on the fifth win", fivewins, parent, five,
                   "the parent line on win 5", "the parent line on win 5"});

  for (const Forgery& c : cases) {
    ASSERT_FALSE(c.out.empty()) << c.what;
    const Verdicts v = judged(c.input, c.out, c.draws);
    EXPECT_NE(v.recorded, "") << c.what << ", judged with the draws";
    EXPECT_NE(v.recorded.find(c.recorded), std::string::npos)
        << c.what << ", judged with the draws: " << v.recorded;
    if (c.byoutput) {
      EXPECT_NE(v.byoutput, "") << c.what << ", judged off the output";
      EXPECT_NE(v.byoutput.find(*c.byoutput), std::string::npos)
          << c.what << ", judged off the output: " << v.byoutput;
    }
  }
  // The real sessions the forgeries start from are good.
  for (const auto& [input, p] :
       {std::pair{std::string("T\nF\nT\n"), real}, std::pair{std::string("T\nF\n"), cut},
        std::pair{seventeen, failed}, std::pair{passing, atlevel2}, std::pair{fivewins, won}}) {
    EXPECT_EQ(checktranscript(input, p.out, p.draws), "");
    EXPECT_EQ(checktranscript(input, p.out), "");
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
      {"long_line", std::string(2056, 'T'), "(1/0)>> "},
      {"nul_bytes", std::string(1, '\0'), "(1/0)>> "},
  });
  for (const Seed& s : seeds) {
    const std::string path = std::string(BRILLOWEN_FUZZ_CORPUS) + "/" + s.name;
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << "cannot open " << path;
    const std::string input((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    const Played p = playrecorded(input, kFuzzStream);
    EXPECT_EQ(checktranscript(input, p.out, p.draws), "") << s.name;
    EXPECT_NE(input.find(s.input_holds), std::string::npos) << s.name;
    EXPECT_NE(p.out.find(s.output_holds), std::string::npos) << s.name;
  }
}

}  // namespace
}  // namespace brillowen
