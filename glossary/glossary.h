// The glossary: Brillowen's built-in table of music terms and the random
// draws by which questions pick its entries.
#ifndef BRILLOWEN_GLOSSARY_GLOSSARY_H_
#define BRILLOWEN_GLOSSARY_GLOSSARY_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string_view>

namespace brillowen {

// The width of the answer line: the most characters one read takes, the
// line break counting as one, and the longest text a term or a meaning may
// hold. Stated here alone: the answer line (quiz/console.h) and the tests
// derive their figures from it, and CMake reads it from this line for the
// scripts (cmake/figures.cmake).
inline constexpr std::size_t kTextWidth = 2055;

// One glossary entry. `grade` tags the grade-8 entries with 8, the others
// with 0; nothing in the quiz reads it.
struct Dic {
  std::string_view term;
  std::string_view meaning;
  std::int32_t grade;
};

// The languages of the terms.
enum class Language : std::uint8_t {
  it,  // Italian
  fr,  // French
  de,  // German
  la,  // Latin
  en,  // English
};

// A language's BCP 47 tag: "it", "fr", "de", "la" or "en".
std::string_view tag(Language language);

// How an entry's term is said aloud: the language the term belongs to,
// and the words a musician says for it, in UTF-8 and spelled as that
// language spells them. The term's abbreviations and signs are left out
// ("sforzando, sf, sfz " is said "sforzando"), an abbreviation inside a
// term is said as its words ("D.C. al Fine" is "da capo al fine"), forms
// of one word are joined by ", " and a form elided before a vowel
// ("coll'") is left out, and a word the term shows without its accents or
// misspelt is said as its language spells it ("cedez" is "cédez",
// "langsum" is "langsam").
struct Spoken {
  Language language;
  std::string_view words;
};

// Number of entries in the glossary.
inline constexpr int kTerms = 126;

// The glossary, indexed 0 to kTerms - 1 in its fixed order. Every text is
// plain 7-bit ASCII; blanks inside or at the end of a term belong to it.
extern const std::array<Dic, kTerms> dic;

// How the term of entry (0 <= entry < kTerms) is said.
Spoken spoken(int entry);

// Length of a glossary text, as the precision of a "%.*s" conversion.
int len(std::string_view text);

// Where the draws take their raw values from: a stream of non-negative
// integers, one value a draw.
class Source {
 public:
  Source() = default;
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;
  Source(Source&&) = delete;
  Source& operator=(Source&&) = delete;
  virtual ~Source() = default;

  // The next value of the stream.
  virtual std::uint32_t next() = 0;
};

// The program's pseudo-random generator. All the drill asks of it is
// non-negative values and a seed; any standard engine will do.
using Generator = std::mt19937;

// The program's generator as a source, seeded with seed.
class SeededSource final : public Source {
 public:
  explicit SeededSource(std::uint32_t seed) : generator_(seed) {}
  std::uint32_t next() override { return static_cast<std::uint32_t>(generator_()); }
  // Starts the stream again from seed.
  void seed(std::uint32_t seed) { generator_.seed(seed); }

 private:
  Generator generator_;
};

// Seeds the process's own source, a SeededSource, and makes the draws take
// their values from it. The program does this once at start, from the
// clock.
void seedrandom(std::uint32_t seed);

// Makes the draws take their values from source until seedrandom() or
// usesource() is called again; source must outlive those draws.
void usesource(Source& source);

// The next value of the current source reduced modulo n (n > 0): a value in
// 0..n-1.
int draw(int n);

// A random entry index in 0..kTerms-1: one draw modulo kTerms.
int drawterm();

// A random entry index in 0..kTerms-1 other than x: repeats drawterm()
// until it differs from x; each rejected value is used up.
int drawother(int x);

}  // namespace brillowen

#endif  // BRILLOWEN_GLOSSARY_GLOSSARY_H_
