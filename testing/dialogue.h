// Test support: the drill's fixed texts, frames and figures as the tests
// expect them, stated once for the judge and every fixture. The drill
// keeps its own; the literal strings of the scoring and prompt tests pin
// its bytes apart from these.
#ifndef BRILLOWEN_TESTING_DIALOGUE_H_
#define BRILLOWEN_TESTING_DIALOGUE_H_

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "glossary/glossary.h"

namespace brillowen::dialogue {

// The figures of the rules.
inline constexpr std::size_t kPiece = kTextWidth;  // characters one read takes at most
inline constexpr int kBlockSize = 20;              // questions in a block
inline constexpr int kPassMark = 90;               // percent that passes a block
inline constexpr int kDadWins = 4;                 // the win that sends for dad
inline constexpr int kChoices = 4;                 // slots of a multiple-choice question
inline constexpr std::size_t kHyphens = 22;        // after the tally of a WRONG line

// The welcome's three lines, between its figures: kTerms, kBlockSize,
// kPassMark and kDadWins.
inline constexpr std::string_view kWelcomeLearn =
    "Welcome to Brillowen -- software to help you learn ";
inline constexpr std::string_view kWelcomeTerms = " music terms\n";
inline constexpr std::string_view kWelcomeLevel = "Each Level has ";
inline constexpr std::string_view kWelcomeQuestions = " questions. (If ";
inline constexpr std::string_view kWelcomeNext = "% correct you go to next level)\n";
inline constexpr std::string_view kWelcomeWincount = "When your Wincount is ";
inline constexpr std::string_view kWelcomeDad = ", Go tell you dad to see the computer screen!\n";

// The lines that open each level.
inline constexpr std::string_view kLevel1 =
    "Level 1:  True and False\n"
    "If the given definition is CORRECT enter 'T' or 't' or '1'\n"
    "If the given definition is WRONG enter 'F' or 'f' or '0'\n";
inline constexpr std::string_view kLevel2 =
    "Congratulations: LEVEL UP to level 2.\n"
    "Level 2 Multiple Choice\n"
    "Select the correct answer (0,1,2,3..)\n";

// A true/false prompt: kQuote, the term, kEquals, a meaning, kTrueFalse.
inline constexpr std::string_view kQuote = "'";
inline constexpr std::string_view kEquals = "' = '";
inline constexpr std::string_view kTrueFalse = "' (1/0)>> ";

// A multiple-choice question: kQuote, the term, kLineEnd; for each slot k
// "\t[k]", kQuote for the right one or kWrongQuote, a meaning, kLineEnd;
// then kChoicePrompt.
inline constexpr std::string_view kLineEnd = "' =\n";
inline constexpr std::string_view kWrongQuote = " '";
inline constexpr std::string_view kChoicePrompt = "(0,1,2,3)>> ";

// The verdicts: kCorrect or kWrong, a tally ("(right/asked : percent%)");
// after CORRECT a blank line, after WRONG kHyphens hyphens between blanks
// and the right pairing, kPairing, the term, kEquals, its meaning, kOk.
inline constexpr std::string_view kCorrect = "CORRECT ";
inline constexpr std::string_view kWrong = "WRONG ";
inline constexpr std::string_view kPairing = "\n '";
inline constexpr std::string_view kOk = " (OK?) ";

// A block's report: kReport, a tally, kReportEnd, kRestarting.
inline constexpr std::string_view kReport = "\n***** FINAL SCORE: ";
inline constexpr std::string_view kReportEnd = " ***** \n";
inline constexpr std::string_view kRestarting = " Restarting...\n";

// A game's end: kWin, the win count, a blank line, kPlayAgain, a blank
// line; at the kDadWins-th win a tab, a line break and kDad; then kOk.
inline constexpr std::string_view kWin =
    "Congratulations: You are doing well on the terms.You have a Win Count of ";
inline constexpr std::string_view kPlayAgain = "Let's play Again!\n";
inline constexpr std::string_view kDad = "Go tell your dad!...............";

// The whole welcome, its figures filled in.
inline std::string welcome() {
  return std::string(kWelcomeLearn) + std::to_string(kTerms) + std::string(kWelcomeTerms) +
         std::string(kWelcomeLevel) + std::to_string(kBlockSize) + std::string(kWelcomeQuestions) +
         std::to_string(kPassMark) + std::string(kWelcomeNext) + std::string(kWelcomeWincount) +
         std::to_string(kDadWins) + std::string(kWelcomeDad);
}

// The tally of right answers out of asked, with its frame.
inline std::string tally(int right, int asked) {
  const int percent = asked == 0 ? 0 : right * 100 / asked;
  return "(" + std::to_string(right) + "/" + std::to_string(asked) + " : " +
         std::to_string(percent) + "%)";
}

// A block's report after right answers out of asked.
inline std::string report(int right, int asked) {
  return std::string(kReport) + tally(right, asked) + std::string(kReportEnd) +
         std::string(kRestarting);
}

// The verdict with its tally, and after a wrong answer the right pairing
// of term and meaning and the pause, up to the line break that Enter
// prints.
inline std::string verdict(bool right, int rights, int asked, std::string_view term,
                           std::string_view meaning) {
  if (right) {
    return std::string(kCorrect) + tally(rights, asked) + "\n\n";
  }
  return std::string(kWrong) + tally(rights, asked) + " " + std::string(kHyphens, '-') + " " +
         std::string(kPairing) + std::string(term) + std::string(kEquals) + std::string(meaning) +
         "'" + std::string(kOk) + "\n";
}

// The end of the game won for the wins-th time, up to the line break that
// Enter prints after its pause.
inline std::string gameend(int wins) {
  std::string text =
      std::string(kWin) + std::to_string(wins) + "\n\n" + std::string(kPlayAgain) + "\n";
  if (wins == kDadWins) {
    text += "\t\n" + std::string(kDad);
  }
  return text + std::string(kOk) + "\n";
}

// The one line on the error stream that ends a session whose output could
// not be written: kCannotWrite, then the words of the errno value.
inline constexpr std::string_view kCannotWrite = "brillowen: cannot write standard output: ";
inline std::string cannotwrite(int error) {
  return std::string(kCannotWrite) + std::strerror(error) + "\n";
}

}  // namespace brillowen::dialogue

#endif  // BRILLOWEN_TESTING_DIALOGUE_H_
