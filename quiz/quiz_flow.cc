#include "quiz/quiz_flow.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "glossary/glossary.h"
#include "quiz/console.h"
#include "quiz/scoring.h"

namespace brillowen {
namespace {

// Room for a complaint about the input or the output, with any strerror
// text.
constexpr std::size_t kComplaintWidth = 256;

// The leading integer of an answer line, read like atol: leading white
// space skipped, an optional sign, decimal digits, 0 when there are none.
// Unlike atol, strtol has a defined result for a number beyond the range
// of long: LONG_MIN or LONG_MAX, which no slot equals.
long answernumber(const char* line) {
  constexpr int kDecimal = 10;
  return std::strtol(line, nullptr, kDecimal);
}

}  // namespace

void truefalse() {
  const int q = drawterm();
  const int flg_tf = draw(2);
  score[0] += 1;
  const int alt = flg_tf == 1 ? q : drawother(q);
  const Dic& asked = dic.at(static_cast<std::size_t>(q));
  const Dic& shown = dic.at(static_cast<std::size_t>(alt));
  cue(Cue::truefalse, standing(score));
  const std::array<std::string_view, 1> meaning{shown.meaning};
  shows(q, meaning);
  say("'%.*s' = '%.*s' (1/0)>> ", len(asked.term), asked.term.data(), len(shown.meaning),
      shown.meaning.data());
  readline(Wait::truefalse, standing(score));
  const char user = b[0];
  if (user == 'R') {
    restart(score, false);
    return;
  }
  // The pairing is true when the meaning shown is the term's own text,
  // whichever entry it was drawn from: some entries share a meaning.
  const bool pairing = flg_tf == 1 || shown.meaning == asked.meaning;
  const bool saystrue = user == 'T' || user == 't' || user == '1';
  const int flg_ok = pairing == saystrue ? 1 : 0;
  message(flg_ok, score, q);
}

void multchoice() {
  const int q = drawterm();
  const int corr = draw(kSlots);
  score[0] += 1;
  const Dic& asked = dic.at(static_cast<std::size_t>(q));
  // The meaning each slot shows, drawn in slot order.
  std::array<std::string_view, kSlots> slots{};
  for (int k = 0; k < kSlots; ++k) {
    slots.at(static_cast<std::size_t>(k)) =
        k == corr ? asked.meaning : dic.at(static_cast<std::size_t>(drawother(q))).meaning;
  }
  cue(Cue::choice, standing(score));
  shows(q, slots);
  say("'%.*s' =\n", len(asked.term), asked.term.data());
  for (int k = 0; k < kSlots; ++k) {
    const std::string_view shown = slots.at(static_cast<std::size_t>(k));
    // The right slot's meaning follows its number without the blank.
    if (k == corr) {
      say("\t[%d]'%.*s' =\n", k, len(shown), shown.data());
    } else {
      say("\t[%d] '%.*s' =\n", k, len(shown), shown.data());
    }
  }
  put("(0,1,2,3)>> ");
  readline(Wait::choice, standing(score));
  const long user = answernumber(b.data());
  // Right when the slot named shows the term's own meaning: corr does, and
  // so may a wrong slot drawn from an entry that shares it.
  const bool named = user >= 0 && user < kSlots;
  const int flg_ok = named && slots.at(static_cast<std::size_t>(user)) == asked.meaning ? 1 : 0;
  message(flg_ok, score, q);
}

namespace {

// Plays blocks of questions until one passes.
void level(void (*question)()) {
  int flg_success = 0;
  while (flg_success == 0) {
    for (int i = 0; i < kBlock; ++i) {
      place.question = i + 1;
      question();
    }
    flg_success = restart(score);
  }
}

// Where the game stands as the level numbered n begins.
void enterlevel(int n) {
  place.level = n;
  place.question = 0;
}

void game(int& wincount) {
  enterlevel(1);
  put("Level 1:  True and False\n"
      "If the given definition is CORRECT enter 'T' or 't' or '1'\n"
      "If the given definition is WRONG enter 'F' or 'f' or '0'\n");
  level(truefalse);
  enterlevel(2);
  cue(Cue::levelup, standing(score));
  put("Congratulations: LEVEL UP to level 2.\n"
      "Level 2 Multiple Choice\n"
      "Select the correct answer (0,1,2,3..)\n");
  level(multchoice);
  wincount += 1;
  place.wins = wincount;
  cue(Cue::win, standing(score));
  say("Congratulations: You are doing well on the terms.You have a Win Count of %d\n\n"
      "Let's play Again!\n\n",
      wincount);
  if (wincount == kParentWins) {
    cue(Cue::dad, standing(score));
    put("\t\nGo tell your dad!...............");
  }
  put(" (OK?) ");
  readline(Wait::pause, standing(score));
  put("\n");
}

// Complains on the console's error stream, in one line, that the drill
// cannot do what it names, and why; returns the exit status that tells of
// it. Whether the error stream takes the line is not checked: there is
// nowhere left to say so.
int cannot(Console& console, const char* what, int error) {
  std::array<char, kComplaintWidth> text{};
  std::snprintf(text.data(), text.size(), "brillowen: cannot %s: %s\n", what, std::strerror(error));
  console.complain(text.data());
  return 1;
}

// Plays on console with the source already chosen; returns the exit status.
int session(Console& console) {
  useconsole(console);
  score = {0, 0};
  place = {1, 0, kBlock, 0, kParentWins};
  int readerror = 0;
  try {
    say("Welcome to Brillowen -- software to help you learn %d music terms\n", kTerms);
    say("Each Level has %d questions. (If %d%% correct you go to next level)\n", kBlock,
        kPassPercent);
    say("When your Wincount is %d, Go tell you dad to see the computer screen!\n", kParentWins);
    int wincount = 0;
    for (;;) {
      game(wincount);
    }
  } catch (const InputEnded&) {
    // The usual way out: whoever plays closes the input.
  } catch (const InputFailed& failure) {
    readerror = failure.error;
  } catch (const OutputFailed&) {
    // The flush below reports it again.
  }
  // Leave the console on a fresh line, and show it before any complaint.
  put("\n");
  const int writeerror = console.flush();
  if (readerror != 0) {
    return cannot(console, "read standard input", readerror);
  }
  if (writeerror != 0) {
    return cannot(console, "write standard output", writeerror);
  }
  return 0;
}

}  // namespace

int play(Console& console, std::uint32_t seed) {
  seedrandom(seed);
  return session(console);
}

int play(Console& console, Source& source) {
  usesource(source);
  return session(console);
}

}  // namespace brillowen
