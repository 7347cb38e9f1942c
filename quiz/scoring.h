// The tally of the block being played, the feedback after each judged
// answer, and the block report that decides a level.
#ifndef BRILLOWEN_QUIZ_SCORING_H_
#define BRILLOWEN_QUIZ_SCORING_H_

#include <array>
#include <cstdint>

#include "quiz/console.h"

namespace brillowen {

// A block's tally: [0] questions asked, [1] questions answered right.
// 0 <= [1] <= [0] at all times.
using Tally = std::array<std::int32_t, 2>;

// The tally of the current block; 0/0 at start and after every report.
extern Tally score;

// Where the game stands beside the tally, kept by the game: the level,
// the question of the block, the games won, and the figures they count
// against.
struct Place {
  int level;
  int question;
  int questions;
  int wins;
  int dadwins;
};
extern Place place;

// Where the game stands: place, with the tally score.
Standing standing(const Tally& score);

// Block percentage at or above which a block passes.
inline constexpr int kPassPercent = 90;

// score[1] * 100 / score[0], truncated; 0 when no question was asked.
int percent(const Tally& score);

// Feedback on one judged answer to the question about entry q, cued as
// its verdict with the term and its own meaning shown. Right (flg_ok
// nonzero): counts it in score and prints the CORRECT line. Wrong: prints
// the WRONG line and the term with its own meaning, then waits for one
// answer line at a pause (its content is ignored).
void message(int flg_ok, Tally& score, int q);

// Block report: prints the final score of the block, clears score and
// returns 1 when the block passed, 0 when it failed. A block in which no
// question was asked reports 0/0 at 0 percent and fails. The report is
// cued as the block's verdict, or, when blockend is false (the restart
// key), as a report that decides nothing.
int restart(Tally& score, bool blockend = true);

}  // namespace brillowen

#endif  // BRILLOWEN_QUIZ_SCORING_H_
