/*
 * Checks percent directly, and message and restart by running them on a console with scripted
 * input, then comparing the captured text and the tally. Two of the message tests add a read of
 * their own after the call, and the line it gets shows how much input message consumed.
 */
#include "quiz/scoring.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "quiz/console.h"
#include "testing/memory_console.h"

namespace brillowen {
namespace {

TEST(Message, RightAnswerCountsAndPrintsCorrectWithoutWaiting) {
  Tally tally = {1, 0};
  std::string next;
  const std::string out = withconsole("next\n", [&] {
    message(1, tally, 0);
    // Had message read a line, it would have taken "next" and left this read nothing.
    readline(Wait::pause, {});
    next = b.data();
  });
  EXPECT_EQ(out, "CORRECT (1/1 : 100%)\n\n");
  EXPECT_EQ(tally, (Tally{1, 1}));
  EXPECT_EQ(next, "next\n") << "a right answer must not read a line";
}

TEST(Message, WrongAnswerShowsTheRightPairingAndWaitsForOneLine) {
  Tally tally = {3, 2};
  std::string next;
  const std::string out = withconsole("R\nnext\n", [&] {
    // The text expected below is that of entry 14, so moving entries in the glossary breaks this
    // test.
    message(0, tally, 14);
    readline(Wait::pause, {});
    next = b.data();
  });
  EXPECT_EQ(out,
            "WRONG (2/3 : 66%) ---------------------- \n"
            " 'l'istesso tempo ' = 'the same tempo: the beat keeps its speed through a change of "
            "metre' (OK?) \n");
  EXPECT_EQ(tally, (Tally{3, 2}));
  EXPECT_EQ(next, "next\n") << "the pause must take exactly one line";
}

TEST(Message, AnyNonzeroVerdictIsRight) {
  Tally tally = {1, 0};
  // A check for flg_ok > 0 would take -7 as wrong and leave the right count at 0.
  withconsole("", [&] { message(-7, tally, 0); });
  EXPECT_EQ(tally, (Tally{1, 1}));
}

TEST(Percent, IsTruncatedAndZeroForAnEmptyBlock) {
  struct Case {
    Tally tally;
    int percent;
  };
  // Tallies hold asked first, then right: {19, 18} gives 1800 / 19 = 94.7, cut to 94.
  for (const Case& c : {Case{{3, 1}, 33}, Case{{3, 2}, 66}, Case{{20, 17}, 85}, Case{{19, 18}, 94},
                        Case{{1, 1}, 100}, Case{{1, 0}, 0}, Case{{0, 0}, 0}}) {
    EXPECT_EQ(percent(c.tally), c.percent) << c.tally[1] << "/" << c.tally[0];
  }
}

TEST(Restart, ReportsPassesAtNinetyPercentAndClearsTheTally) {
  struct Case {
    Tally tally;
    const char* report;
    int success;
  };
  const auto cases = std::to_array<Case>({
      {{20, 18}, "(18/20 : 90%)", 1},
      {{20, 17}, "(17/20 : 85%)", 0},
      {{20, 20}, "(20/20 : 100%)", 1},
      {{10, 9}, "(9/10 : 90%)", 1},
      {{1, 1}, "(1/1 : 100%)", 1},
      {{1, 0}, "(0/1 : 0%)", 0},
      {{0, 0}, "(0/0 : 0%)", 0},
  });
  for (const Case& c : cases) {
    Tally tally = c.tally;
    // restart returns 0 or 1, so -1 left in place would fail every case.
    int success = -1;
    const std::string out = withconsole("", [&] { success = restart(tally); });
    EXPECT_EQ(out, std::string("\n***** FINAL SCORE: ") + c.report + " ***** \n Restarting...\n");
    EXPECT_EQ(success, c.success) << c.report;
    EXPECT_EQ(tally, (Tally{0, 0})) << c.report;
  }
}

}  // namespace
}  // namespace brillowen
