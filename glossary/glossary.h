// The glossary: Brillowen's built-in table of music terms and the random
// draws by which questions pick its entries.
#ifndef BRILLOWEN_GLOSSARY_GLOSSARY_H_
#define BRILLOWEN_GLOSSARY_GLOSSARY_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace brillowen {

// Longest text a term or a meaning may hold: the width of the answer line
// less its closing zero.
inline constexpr std::size_t kTextWidth = 2055;

// One glossary entry. `grade` tags the grade-8 entries with 8, the others
// with 0; nothing in the quiz reads it.
struct Dic {
  std::string_view term;
  std::string_view meaning;
  std::int32_t grade;
};

// Number of entries in the glossary.
inline constexpr int kTerms = 126;

// The glossary, indexed 0 to kTerms - 1 in its fixed order. Every text is
// plain 7-bit ASCII; blanks inside or at the end of a term belong to it.
extern const std::array<Dic, kTerms> dic;

// Length of a glossary text, as the precision of a "%.*s" conversion.
int len(std::string_view text);

// The process-wide random source. Seeds it; the program does this once at
// start, from the clock.
void seedrandom(std::uint32_t seed);

// The next value of the random source reduced modulo n (n > 0): a value in
// 0..n-1.
int draw(int n);

// A random entry index in 0..kTerms-1: one draw modulo kTerms.
int drawterm();

// A random entry index in 0..kTerms-1 other than x: repeats drawterm()
// until it differs from x; each rejected value is used up.
int drawother(int x);

}  // namespace brillowen

#endif  // BRILLOWEN_GLOSSARY_GLOSSARY_H_
