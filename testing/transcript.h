// Test support: an independent judge of a whole session's output.
#ifndef BRILLOWEN_TESTING_TRANSCRIPT_H_
#define BRILLOWEN_TESTING_TRANSCRIPT_H_

#include <string>
#include <string_view>

namespace brillowen {

// Checks, byte for byte, what a session printed against the input it was
// given, by the rules of the drill: the welcome, blocks of 20, the judging
// of every answer, the tallies and reports, levels, wins, and a single line
// break after the input ends. The random choices (which term, which
// meaning, which slot) are read off the output itself, so any seed will do.
// Also holds every printed tally to 0 <= right <= asked <= 20 and its
// percentage to the counters. Returns "" when all holds, else what broke
// and where.
std::string checktranscript(std::string_view input, std::string_view output);

// The answer line a child who knows the glossary would type at the prompt
// that ends output: "T" or "F" at a true/false prompt, the right slot at a
// multiple-choice prompt, an empty line at a pause.
std::string goodanswer(std::string_view output);

}  // namespace brillowen

#endif  // BRILLOWEN_TESTING_TRANSCRIPT_H_
