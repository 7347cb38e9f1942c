/*
 * Turns a block's tally into feedback after each answer and a pass or fail at its end. The asked
 * count is not raised here, so callers raise it before message; both reports cue the console with
 * tally and place, then print.
 */
#include "quiz/scoring.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "glossary/glossary.h"
#include "quiz/console.h"

namespace brillowen {

Tally score{};

Place place{};

Standing standing(const Tally& score) {
  return {place.level, place.question, place.questions, score[1],
          score[0],    place.wins,     place.dadwins};
}

int percent(const Tally& score) {
  if (score[0] <= 0) {
    return 0;
  }
  // Widened first, as a 32-bit product would overflow past 21474836 right answers. Truncation
  // counts against the player: 17 of 19 gives 1700 / 19 = 89, a fail.
  return static_cast<int>(std::int64_t{score[1]} * 100 / score[0]);
}

void message(int flg_ok, Tally& score, int q) {
  const Dic& entry = dic.at(static_cast<std::size_t>(q));
  const std::array<std::string_view, 1> own{entry.meaning};
  if (flg_ok != 0) {
    // Counted before the cue and the print, so both include this answer.
    score[1] += 1;
    cue(Cue::right, standing(score));
    shows(q, own);
    say("CORRECT (%d/%d : %d%%)\n\n", score[1], score[0], percent(score));
    return;
  }
  cue(Cue::wrong, standing(score));
  shows(q, own);
  say("WRONG (%d/%d : %d%%) ---------------------- ", score[1], score[0], percent(score));
  say("\n '%.*s' = '%.*s' (OK?) ", len(entry.term), entry.term.data(), len(entry.meaning),
      entry.meaning.data());
  readline(Wait::pause, standing(score));
  say("\n");
}

int restart(Tally& score, bool blockend) {
  // percent() is 0 for an empty block, so a block with no question fails.
  const int success = percent(score) >= kPassPercent ? 1 : 0;
  if (blockend) {
    cue(success != 0 ? Cue::passed : Cue::failed, standing(score));
  } else {
    cue(Cue::restart, standing(score));
  }
  say("\n***** FINAL SCORE: (%d/%d : %d%%) ***** \n Restarting...\n", score[1], score[0],
      percent(score));
  // Cleared last, because the cue and the printed report still read the tally.
  score = {0, 0};
  return success;
}

}  // namespace brillowen
