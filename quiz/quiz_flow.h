// The game: the welcome, the two levels and their questions, the win count.
#ifndef BRILLOWEN_QUIZ_QUIZ_FLOW_H_
#define BRILLOWEN_QUIZ_QUIZ_FLOW_H_

#include <cstdint>

#include "glossary/glossary.h"
#include "quiz/console.h"

namespace brillowen {

// Questions in a block.
inline constexpr int kBlock = 20;

// The Win Count at which the child is sent to fetch their dad.
inline constexpr int kParentWins = 4;

// Answer slots of a multiple-choice question, numbered 0 to kSlots - 1.
inline constexpr int kSlots = 4;

// One true/false question: shows a random term with its own meaning or,
// on a coin toss, another entry's; counts it as asked, reads the answer and
// judges its first character ('T', 't' or '1' says true, anything else
// false): the pairing is true when the meaning shown is the term's own
// text, whichever entry it came from. 'R' instead reports and clears the
// block so far, unjudged. The question is cued with the term and the
// meaning it shows.
void truefalse();

// One multiple-choice question: shows a random term and four meanings, its
// own in a random slot and other entries' in the rest; counts it as asked,
// reads the answer's leading integer and judges it right when it names a
// slot that shows the term's own meaning text: its own slot, or a wrong
// one drawn from an entry with the same meaning. The question is cued
// with the term and each slot's meaning.
void multchoice();

// Plays Brillowen on console from the welcome on, game after game, with
// the random source seeded with seed, until the input ends or what it
// prints cannot be written. Returns the exit status: 0 when the input
// ended and everything printed, its last line break included, was
// written; 1 when reading the input failed, or writing the output did (at
// the latest at the flush before the next read), which is then complained
// about in one line after the dialogue's last line break.
int play(Console& console, std::uint32_t seed);

// Plays as above, with every draw taking its value from source.
int play(Console& console, Source& source);

}  // namespace brillowen

#endif  // BRILLOWEN_QUIZ_QUIZ_FLOW_H_
