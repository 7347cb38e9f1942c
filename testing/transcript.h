// Test support: an independent judge of a whole session's output.
#ifndef BRILLOWEN_TESTING_TRANSCRIPT_H_
#define BRILLOWEN_TESTING_TRANSCRIPT_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quiz/console.h"

namespace brillowen {

// One thing the drill told its console beside the text (Console::cue and
// Console::awaits): what, where the game stood, and at, how many bytes
// had been written by then; for a cue, also the glossary texts it was
// told its text shows (Console::shows), if any: shown[0] the term of the
// entry told, then the meanings.
struct Told {
  std::size_t at;
  std::variant<Cue, Wait> what;
  Standing where;
  std::vector<std::string> shown;
  friend bool operator==(const Told&, const Told&) = default;
};

// Checks, byte for byte, what a session printed against the input it was
// given and the raw values its source handed out, by the rules of the
// drill: the welcome, blocks of 20, the order of the draws and the term,
// meanings and right slot each prompt must show, the verdict on every
// answer, the tallies and reports, levels, wins, and a single line break
// after the input ends, by which time every value drawn must have been
// used. Every figure printed (the welcome's, each tally's, the win count)
// must be the one the rules and the answers so far give, digit for digit,
// and every line break a line feed alone, without a CR. Returns "" when
// all holds, else what broke and where: each check has a reason of its
// own, and a fixed text that is not there is named ("expected the pause
// after WRONG: ...").
std::string checktranscript(std::string_view input, std::string_view output,
                            std::span<const std::uint32_t> draws);

// As above, and checks too what the console was told: a cue where each
// question, verdict, report, level-up, win and dad line begins, and before
// each read what it waits for, each at the byte where it is due and each
// with where the game stands by the rules: the level, the question of the
// block, the tally, the wins, and the block's and dad's figures.
std::string checktranscript(std::string_view input, std::string_view output,
                            std::span<const std::uint32_t> draws, std::span<const Told> told);

// As above for a session whose draws cannot be seen, such as the built
// program's: the term and meanings of each prompt and its right slot are
// read off the output, and must be the glossary's, with the term's own
// meaning in the right slot and in no wrong slot unless another entry
// shares it. Verdicts go by the text: a true/false pairing is true when
// the meaning shown is the term's own text, whichever entry it came from,
// and a multiple-choice answer is right when the slot it names shows that
// text, so the output alone decides every verdict.
std::string checktranscript(std::string_view input, std::string_view output);

}  // namespace brillowen

#endif  // BRILLOWEN_TESTING_TRANSCRIPT_H_
