/*
 * Holds the music terms in one table worked out at compile time and derives two others from it:
 * dic, which callers index, and kSayings, which spoken() searches for the entries that are not
 * simply Italian and said as shown. Static assertions check the rows during the build, so a term
 * with signs but no words to say, or a figure too big for its byte, stops compilation. The draws
 * at the end all go through draw(), which reads one value from the source that current points to.
 * That pointer and the process's own generator are state shared by every caller, set by
 * seedrandom() and usesource().
 */
#include "glossary/glossary.h"

#include <algorithm>
#include <cstdint>

namespace brillowen {

namespace {

using enum Language;

// How an entry's term is said: its language, and the words said where
// they are not the term as it is shown.
struct Said {
  Language language;
  // Empty means that the term is said exactly as shown; the default lets a row give its language
  // alone, as {it} does.
  std::string_view words{};
};

// An entry of the glossary, and beside it how its term is said.
struct Entry {
  Dic dic;
  Said said;
};

// A row's place is its index: dic, Listed::entry and the argument of spoken() all count these rows
// from 0, so moving a row renumbers the ones it passes. The number of rows is tied to kTerms. One
// row too many does not compile, and one too few leaves an empty term at the end, which
// plainwords() refuses in the assertion below. No function reads this table at run time; they use
// dic and kSayings, which are built from it.
constexpr std::array<Entry, kTerms> kEntries = {{
    {{"accelerando", "becoming quicker", 0}, {it}},
    {{"accent", "stress: play the note more strongly than those around it", 0}, {en}},
    {{"allargando", "broadening: becoming gradually slower and fuller in tone", 8}, {it}},
    {{"arco", "on a bowed string instrument: resume bowing after a pizzicato passage", 8}, {it}},
    {{"attacca", "go straight on to the next movement or section without a break", 8}, {it}},
    {{"bewegt", "moving; agitated", 8}, {de}},
    {{"calando", "becoming softer and slower; dying away", 8}, {it}},
    {{"cedez", "yield: hold back the tempo", 8}, {fr, "cédez"}},
    {{"comodo", "at a comfortable, easy tempo", 8}, {it}},
    {{"con sordino", "with the mute", 8}, {it}},
    {{"langsum", "slow", 8}, {de, "langsam"}},
    {{"largamete", "broadly", 8}, {it, "largamente"}},
    {{"leger", "light; lightly", 8}, {fr, "léger"}},
    {{"lentement", "slowly", 8}, {fr}},
    {{"l'istesso tempo ", "the same tempo: the beat keeps its speed through a change of metre", 8},
     {it, "l'istesso tempo"}},
    {{"massig", "moderately", 8}, {de, "mäßig"}},
    {{"mit Ausdruck", "with expression", 8}, {de}},
    {{"modere", "at a moderate tempo", 8}, {fr, "modéré"}},
    {{"mouvement", "tempo; motion", 8}, {fr}},
    {{"pizzicato", "on a bowed string instrument: pluck the string instead of bowing", 8}, {it}},
    {{"ritenuto", "held back: suddenly slower", 8}, {it}},
    {{"schnell", "fast", 8}, {de}},
    {{"sehr", "very", 8}, {de}},
    {{"stringendo", "pressing forward: hurrying the tempo", 8}, {it}},
    {{"vite", "fast", 8}, {fr}},
    {{"adagio", "66-76 Slow", 0}, {it}},
    {{"ad libitum", "at liberty: tempo and expression are left to the performer", 0}, {la}},
    {{"agitato", "agitated; restless", 0}, {it}},
    {{"alla all'", "in the manner of", 0}, {it, "alla"}},
    {{"allegretto", "112-120 fairly fast (slower than allegro)", 0}, {it}},
    {{"allegro", "120-168 fast", 0}, {it}},
    {{"andante", "76-108 moderately slow; at a walking pace", 0}, {it}},
    {{"andantino", "80-108 a little faster than adante", 0}, {it}},
    {{"animato", "animated; with spirit", 0}, {it}},
    {{"a tempo", "in time: resume the tempo after a change", 0}, {it}},
    {{"ben; bene", "well", 0}, {it, "ben, bene"}},
    {{"cantabile", "in a singing style", 0}, {it}},
    {{"col; coll'; colla; colle", "with the", 0}, {it, "col, colla, colle"}},
    {{"con brio", "with vigour and brilliance", 0}, {it}},
    {{"con espressione", "with expression", 0}, {it}},
    {{"con fuoco", "with fire", 0}, {it}},
    {{"con grazia", "with grace", 0}, {it}},
    {{"con moto", "with movement", 0}, {it}},
    {{"crescendo", "becoming louder", 0}, {it}},
    {{"da capo; D.C.", "from the beginning", 0}, {it, "da capo"}},
    {{"dal segno; D.S.", "from the sign", 0}, {it, "dal segno"}},
    {{"D.C. al Fine", "repeat from the beginning and end at Fine", 0}, {it, "da capo al fine"}},
    {{"decrescendo", "becoming softer", 0}, {it}},
    {{"diminuendo", "becoming softer", 0}, {it}},
    {{"dolce", "sweetly; gently", 0}, {it}},
    {{"dolente", "sad", 0}, {it}},
    {{"e, ed", "and", 0}, {it, "e, ed"}},
    {{"espressivo; espress.", "expressive", 0}, {it, "espressivo"}},
    {{"fine", "the end", 0}, {it}},
    {{"forte", "loud", 0}, {it}},
    {{"fortepiano", "loud, then at once soft", 0}, {it}},
    {{"fortissimo", "very loud", 0}, {it}},
    {{"giocoso", "merry; humorous", 0}, {it}},
    {{"grandioso", "grand; in a grand manner", 0}, {it}},
    {{"grave", "25-45 slow and solemn", 0}, {it}},
    {{"grazioso", "graceful", 0}, {it}},
    {{"larghetto", "60-66 fairly slow; but not as slow as largo", 0}, {it}},
    {{"largo", "40-60 very slow", 0}, {it}},
    {{"legato", "smooth and connected", 0}, {it}},
    {{"leggiero", "light and nimble", 0}, {it}},
    {{"lento", "45-60 slowly", 0}, {it}},
    {{"loco", "play at the written pitch again (after an octave sign)", 0}, {it}},
    {{"ma", "but", 0}, {it}},
    {{"maestoso", "majestic", 0}, {it}},
    {{"mano destra; m.d.", "right hand", 0}, {it, "mano destra"}},
    {{"mano sinistra; m.s.", "left hand", 0}, {it, "mano sinistra"}},
    {{"marcato", "marked: stress each note", 0}, {it}},
    {{"martellato", "hammered: strongly accented and detached", 0}, {it}},
    {{"meno", "less", 0}, {it}},
    {{"meno mosso", "less movement: slower", 0}, {it}},
    {{"mesto", "mournful", 0}, {it}},
    {{"mezzo forte", "moderately loud", 0}, {it}},
    {{"mezzo piano", "moderately soft", 0}, {it}},
    {{"moderato", "at a moderate tempo", 0}, {it}},
    {{"molto", "much; very", 0}, {it}},
    {{"morendo", "dying away", 0}, {it}},
    {{"non", "not", 0}, {it}},
    {{"ottava; 8va",
      "octave: play an octave higher than written (lower when marked below the notes)", 0},
     {it, "ottava"}},
    {{"pedale; ped.", "pedal: press the damper (right) pedal", 0}, {it, "pedale"}},
    {{"pesante", "heavy; weighty", 0}, {it}},
    {{"pianissimo", "very soft", 0}, {it}},
    {{"piano", "soft", 0}, {it}},
    {{"piu", "more", 0}, {it, "più"}},
    {{"piu mosso", "more movement: quicker", 0}, {it, "più mosso"}},
    {{"poco", "little", 0}, {it}},
    {{"poco a poco", "little by little; gradually", 0}, {it}},
    {{"prestissimo", "200- as fast as possible", 0}, {it}},
    {{"presto", "168-200 very fast", 0}, {it}},
    {{"primo; prima", "first; the upper part of a piano duet", 0}, {it, "primo, prima"}},
    {{"quasi", "almost; as if", 0}, {it}},
    {{"quindicesima alta; 15ma", "play two octaves higher than written", 0},
     {it, "quindicesima alta"}},
    {{"rallentando; rall.", "slowing down", 0}, {it, "rallentando"}},
    {{"risoluto", "resolute; bold and decisive", 0}, {it}},
    {{"ritardando; rit.", "becoming gradually slower", 0}, {it, "ritardando"}},
    {{"rubato", "with flexible time: some notes hurried, others held back, for expression", 0},
     {it}},
    {{"scherzando", "playful; joking", 0}, {it}},
    {{"secondo;seconda", "second; the lower part of a piano duet", 0}, {it, "secondo, seconda"}},
    {{"semplice", "simple; simply", 0}, {it}},
    {{"sempre", "always", 0}, {it}},
    {{"senza", "without", 0}, {it}},
    {{"sforzando, sf, sfz ", "a sudden strong accent on a single note or chord", 0},
     {it, "sforzando"}},
    {{"simile", "continue in the same way", 0}, {it}},
    {{"snore", "sonorous; with a full, resonant tone", 0}, {fr, "sonore"}},
    {{"sopra", "above; in piano music, one hand crosses over the other", 0}, {it}},
    {{"sostenuto", "sustained", 0}, {it}},
    {{"sotto voce", "in an undertone: very quietly, as if under the breath", 0}, {it}},
    {{"spiritoso", "spirited", 0}, {it}},
    {{"staccato", "short and detached", 0}, {it}},
    {{"subito", "suddenly; at once", 0}, {it}},
    {{"tacet", "the part is silent: do not play", 0}, {la}},
    {{"tempo", "the speed of the beat", 0}, {it}},
    {{"tempo primo", "return to the first tempo of the piece", 0}, {it}},
    {{"tranquillo", "calm; tranquil", 0}, {it}},
    {{"tre corde", "three strings: release the soft (left) pedal", 0}, {it}},
    {{"troppo", "too much", 0}, {it}},
    {{"tutti", "all: the whole ensemble plays", 0}, {it}},
    {{"una corda", "one string: press the soft (left) pedal", 0}, {it}},
    {{"vivace", "lively and brisk", 0}, {it}},
    {{"vivo", "lively", 0}, {it}},
    {{"volta", "time, as in prima volta (first time) and seconda volta (second time)", 0}, {it}},
    {{"volti subito, v.s.", "turn the page quickly", 0}, {it, "volti subito"}},
}};

// Whether a term is said as it is shown: words alone, without the signs,
// abbreviations and lists of forms that the words said leave out, and
// without blanks at either end.
constexpr bool plainwords(std::string_view term) {
  // The test for an empty term comes first because front() and back() need a character to look at.
  // An apostrophe does not count as a sign here: "alla all'" passes as plain, so nothing but its
  // row makes it said as "alla".
  return !term.empty() && term.front() != ' ' && term.back() != ' ' &&
         term.find_first_of(".,;0123456789") == std::string_view::npos;
}

static_assert(std::all_of(kEntries.begin(), kEntries.end(),
                          [](const Entry& e) {
                            return !e.said.words.empty() || plainwords(e.dic.term);
                          }),
              "a term with signs, forms or blanks at its ends must say its words");

// Most terms are Italian and said as they are shown: the page carries
// the language and words only of the entries that differ, four bytes
// each. Words said that begin the term as shown ("ottava" of "ottava;
// 8va") are that part of the term; the others stand one after another in
// kSayings.words.
constexpr bool listed(const Entry& e) { return e.said.language != it || !e.said.words.empty(); }
constexpr bool apart(const Entry& e) {
  // "col, colla, colle" does not begin "col; coll'; colla; colle", because the fourth character
  // differs, so it is stored apart. "e, ed" equals its whole term and therefore needs no storage.
  return !e.said.words.empty() && !e.dic.term.starts_with(e.said.words);
}

// How a listed entry is said: its index, its language, and its words:
// length characters of kSayings.words from `from`, or of its term where
// from is kShown.
struct Listed {
  // Position of the row in kEntries, and so in dic; spoken() searches by it.
  std::uint8_t entry;
  Language language;
  std::uint8_t from;
  // Counted in bytes, not letters: "cédez" has length 6, since é takes two bytes in UTF-8.
  std::uint8_t length;
};
// The largest value of a byte, kept free as a mark: the assertion below holds kWordsSize under it,
// so no real offset into the words can be mistaken for it.
constexpr std::uint8_t kShown = 255;

constexpr std::size_t kListed =
    static_cast<std::size_t>(std::count_if(kEntries.begin(), kEntries.end(), listed));
// The total has to be known before kSayings is built, because it is the extent of its words array.
// It adds up the same entries, chosen by apart(), that the pass below copies, so the copy fills
// the array exactly.
constexpr std::size_t kWordsSize = [] {
  std::size_t size = 0;
  for (const Entry& e : kEntries) {
    size += apart(e) ? e.said.words.size() : 0;
  }
  return size;
}();
// Each part guards one narrowing cast in kSayings: the row index, the offset and the length.
// Without it a longer table or text would be cut to its low eight bits and spoken() would return
// the wrong words.
static_assert(kTerms <= kShown && kWordsSize < kShown &&
                  std::all_of(kEntries.begin(), kEntries.end(),
                              [](const Entry& e) {
                                return !listed(e) ||
                                       std::max(e.said.words.size(), e.dic.term.size()) < kShown;
                              }),
              "the listed entries' figures fit a byte each");

// The listed entries, and the words that stand apart, in one pass: each
// listed entry's `from` is where its words begin in words.
struct Sayings {
  std::array<Listed, kListed> listed;
  std::array<char, kWordsSize> words;
};
// Runs wholly at compile time. The at() calls matter there: an index past either array is no
// constant expression, so a mismatch between the counts above and this pass stops the build.
constexpr Sayings kSayings = [] {
  Sayings found{};
  std::size_t n = 0;
  std::size_t at = 0;
  for (std::size_t i = 0; i < kEntries.size(); ++i) {
    const Entry& e = kEntries.at(i);
    if (!listed(e)) {
      continue;
    }
    // An entry listed for its language alone, such as "bewegt", takes the term itself here, so its
    // length is still filled in.
    const std::string_view words = e.said.words.empty() ? e.dic.term : e.said.words;
    // The offset is recorded before the characters are copied and `at` moves on. The first words
    // apart, "cédez", get from 0 and length 6; "langsam" then gets from 6 and length 7, and
    // "largamente" starts at 13. "accent" gets kShown and length 6.
    found.listed.at(n++) = {static_cast<std::uint8_t>(i), e.said.language,
                            apart(e) ? static_cast<std::uint8_t>(at) : kShown,
                            static_cast<std::uint8_t>(words.size())};
    if (apart(e)) {
      for (const char c : words) {
        found.words.at(at++) = c;
      }
    }
  }
  return found;
}();

}  // namespace

// The extern declaration in the header gives this table external linkage; constexpr alone would
// keep it inside this file. It copies the Dic half of each row, whose views point at string
// literals and so stay valid for the whole run.
constexpr std::array<Dic, kTerms> dic = [] {
  std::array<Dic, kTerms> entries{};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    entries.at(i) = kEntries.at(i).dic;
  }
  return entries;
}();

std::string_view tag(Language language) {
  // In the order of the enumerators of Language, whose values are the indexes: a language added or
  // moved there needs the same change here. at() throws for a value outside the table.
  constexpr std::array<std::string_view, 5> kTags = {"it", "fr", "de", "la", "en"};
  return kTags.at(static_cast<std::size_t>(language));
}

// The result is a view into a string literal or into kSayings, so it stays valid for the whole
// run. A negative entry turns into a huge index in the cast, and at() throws for it as for one
// past the end.
Spoken spoken(int entry) {
  const auto i = static_cast<std::size_t>(entry);
  const std::string_view term = dic.at(i).term;
  const auto& listed = kSayings.listed;
  const auto* const found =
      std::find_if(listed.begin(), listed.end(), [i](const Listed& l) { return l.entry == i; });
  // Absence from the list is an answer in itself: the entry is Italian and its words are the term
  // unchanged, as with "adagio".
  if (found == listed.end()) {
    return {it, term};
  }
  // Both cases share the length below. For "ottava; 8va" the start is the term's own and length 6
  // cuts it to "ottava"; for "cedez" it is offset 0 of the stored words. Neither piece ends in a
  // zero byte, so the length has to go with the pointer.
  const char* const words =
      found->from == kShown ? term.data() : kSayings.words.data() + found->from;
  return {found->language, std::string_view(words, found->length)};
}

namespace {

// Checks dic, the table callers see, and allows a text of exactly kTextWidth characters.
constexpr bool fitswidth() {
  return std::all_of(dic.begin(), dic.end(), [](const Dic& entry) {
    return entry.term.size() <= kTextWidth && entry.meaning.size() <= kTextWidth;
  });
}

static_assert(fitswidth(), "every term and meaning must fit the answer line");

// The process's own source: seeded with 0 until seedrandom() seeds it.
SeededSource& own() {
  // Built at the first call, so a draw made during the start-up of another static object still
  // finds a working generator.
  static SeededSource source(0);
  return source;
}

// Where draws take their values from now.
Source* current = nullptr;

}  // namespace

// A precision must be an int, and the cast loses nothing for glossary texts, which fitswidth()
// holds to kTextWidth.
int len(std::string_view text) { return static_cast<int>(text.size()); }

// Does two things: it restarts the own generator and takes the draws back from a source that
// usesource() had set.
void seedrandom(std::uint32_t seed) {
  own().seed(seed);
  current = &own();
}

// Keeps the address only; nothing here copies the source or frees it.
void usesource(Source& source) { current = &source; }

int draw(int n) {
  // With no source chosen yet, the draws use the own generator, still seeded with 0.
  Source& source = current != nullptr ? *current : own();
  // The remainder is taken unsigned, so values above the int range work too: 4294967295 modulo 126
  // gives 3, where a signed remainder could be negative. The result is below n and fits an int.
  return static_cast<int>(source.next() % static_cast<std::uint32_t>(n));
}

int drawterm() { return draw(kTerms); }

// Drawing again, rather than moving on to a neighbour of x, favours no entry next to x. The loop
// ends only when the source gives another index; an x outside the table is never drawn, so the
// first draw stands.
int drawother(int x) {
  int i = drawterm();
  while (i == x) {
    i = drawterm();
  }
  return i;
}

}  // namespace brillowen
