/*
 * Checks the glossary in four groups: the table's texts, how each term is said, the rule of the
 * draws, and the program's own generator. The first two compare every entry with expectations
 * written out here apart from the table, so a change to an entry needs its change here as well.
 * The draw tests hand a ScriptedSource with chosen values to usesource() and count what is left of
 * it, which shows how many values a draw uses. The choice of source is shared by the whole process
 * and outlasts a test, while the scripted sources are locals; so each test that draws first sets
 * its own source or seeds the generator.
 */
#include "glossary/glossary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "testing/sources.h"

namespace brillowen {
namespace {

// Every entry in its place: its term, exactly, and its grade. A new entry
// takes a row here, at the end of the table as in glossary.cc.
struct Expected {
  // Compared character by character, end blanks included: "l'istesso tempo " and "sforzando, sf,
  // sfz " keep theirs.
  std::string_view term;
  std::int32_t grade;
};
// The number of rows is deduced, not written, so a forgotten row shows up as a difference in size
// from dic. The numbers between the rows give the index of the row that follows.
constexpr auto kExpected = std::to_array<Expected>({
    // 0
    {"accelerando", 0},
    {"accent", 0},
    {"allargando", 8},
    {"arco", 8},
    {"attacca", 8},
    {"bewegt", 8},
    {"calando", 8},
    {"cedez", 8},
    {"comodo", 8},
    {"con sordino", 8},
    // 10
    {"langsum", 8},
    {"largamete", 8},
    {"leger", 8},
    {"lentement", 8},
    {"l'istesso tempo ", 8},
    {"massig", 8},
    {"mit Ausdruck", 8},
    {"modere", 8},
    {"mouvement", 8},
    {"pizzicato", 8},
    // 20
    {"ritenuto", 8},
    {"schnell", 8},
    {"sehr", 8},
    {"stringendo", 8},
    {"vite", 8},
    {"adagio", 0},
    {"ad libitum", 0},
    {"agitato", 0},
    {"alla all'", 0},
    {"allegretto", 0},
    // 30
    {"allegro", 0},
    {"andante", 0},
    {"andantino", 0},
    {"animato", 0},
    {"a tempo", 0},
    {"ben; bene", 0},
    {"cantabile", 0},
    {"col; coll'; colla; colle", 0},
    {"con brio", 0},
    {"con espressione", 0},
    // 40
    {"con fuoco", 0},
    {"con grazia", 0},
    {"con moto", 0},
    {"crescendo", 0},
    {"da capo; D.C.", 0},
    {"dal segno; D.S.", 0},
    {"D.C. al Fine", 0},
    {"decrescendo", 0},
    {"diminuendo", 0},
    {"dolce", 0},
    // 50
    {"dolente", 0},
    {"e, ed", 0},
    {"espressivo; espress.", 0},
    {"fine", 0},
    {"forte", 0},
    {"fortepiano", 0},
    {"fortissimo", 0},
    {"giocoso", 0},
    {"grandioso", 0},
    {"grave", 0},
    // 60
    {"grazioso", 0},
    {"larghetto", 0},
    {"largo", 0},
    {"legato", 0},
    {"leggiero", 0},
    {"lento", 0},
    {"loco", 0},
    {"ma", 0},
    {"maestoso", 0},
    {"mano destra; m.d.", 0},
    // 70
    {"mano sinistra; m.s.", 0},
    {"marcato", 0},
    {"martellato", 0},
    {"meno", 0},
    {"meno mosso", 0},
    {"mesto", 0},
    {"mezzo forte", 0},
    {"mezzo piano", 0},
    {"moderato", 0},
    {"molto", 0},
    // 80
    {"morendo", 0},
    {"non", 0},
    {"ottava; 8va", 0},
    {"pedale; ped.", 0},
    {"pesante", 0},
    {"pianissimo", 0},
    {"piano", 0},
    {"piu", 0},
    {"piu mosso", 0},
    {"poco", 0},
    // 90
    {"poco a poco", 0},
    {"prestissimo", 0},
    {"presto", 0},
    {"primo; prima", 0},
    {"quasi", 0},
    {"quindicesima alta; 15ma", 0},
    {"rallentando; rall.", 0},
    {"risoluto", 0},
    {"ritardando; rit.", 0},
    {"rubato", 0},
    // 100
    {"scherzando", 0},
    {"secondo;seconda", 0},
    {"semplice", 0},
    {"sempre", 0},
    {"senza", 0},
    {"sforzando, sf, sfz ", 0},
    {"simile", 0},
    {"snore", 0},
    {"sopra", 0},
    {"sostenuto", 0},
    // 110
    {"sotto voce", 0},
    {"spiritoso", 0},
    {"staccato", 0},
    {"subito", 0},
    {"tacet", 0},
    {"tempo", 0},
    {"tempo primo", 0},
    {"tranquillo", 0},
    {"tre corde", 0},
    {"troppo", 0},
    // 120
    {"tutti", 0},
    {"una corda", 0},
    {"vivace", 0},
    {"vivo", 0},
    {"volta", 0},
    {"volti subito, v.s.", 0},
});

TEST(GlossaryTable, HoldsEveryTermInOrderWithItsGrade) {
  // Must stop the test on failure, because the loop indexes kExpected with the positions of dic.
  ASSERT_EQ(dic.size(), kExpected.size());
  for (std::size_t i = 0; i < dic.size(); ++i) {
    EXPECT_EQ(dic[i].term, kExpected[i].term) << "entry " << i;
    EXPECT_EQ(dic[i].grade, kExpected[i].grade) << "entry " << i << ", '" << dic[i].term << "'";
  }
}

// Fixes 24 meanings to the letter; the others are held only to their sense, by the Sense table
// further down. The list has both members of the four pairs that share a meaning, the eleven
// meanings that open with a metronome range, and five more.
TEST(GlossaryTable, GivesTheFixedMeanings) {
  struct Fixed {
    std::size_t index;
    std::string_view meaning;
  };
  // The count is written by hand. A row too many does not compile; a row too few leaves a last
  // element with index 0 and an empty meaning, which then fails against entry 0.
  constexpr std::array<Fixed, 24> kFixed = {{
      {0, "becoming quicker"},
      {3, "on a bowed string instrument: resume bowing after a pizzicato passage"},
      {16, "with expression"},
      {17, "at a moderate tempo"},
      {21, "fast"},
      {24, "fast"},
      {25, "66-76 Slow"},
      {29, "112-120 fairly fast (slower than allegro)"},
      {30, "120-168 fast"},
      {31, "76-108 moderately slow; at a walking pace"},
      {32, "80-108 a little faster than adante"},
      {39, "with expression"},
      {47, "becoming softer"},
      {48, "becoming softer"},
      {50, "sad"},
      {51, "and"},
      {59, "25-45 slow and solemn"},
      {61, "60-66 fairly slow; but not as slow as largo"},
      {62, "40-60 very slow"},
      {65, "45-60 slowly"},
      {78, "at a moderate tempo"},
      {81, "not"},
      {91, "200- as fast as possible"},
      {92, "168-200 very fast"},
  }};
  for (const Fixed& f : kFixed) {
    EXPECT_EQ(dic[f.index].meaning, f.meaning) << "entry " << f.index;
  }
}

// What each term means, as a music dictionary gives it: words its meaning
// must hold (whole words, in any case), or the one word it is, and words
// that would mark a neighbouring term's sense instead.
enum Kind { kWords, kAlone };
// With kAlone the meaning must equal the first of words, and lacks is not looked at. With kWords
// every one of words must occur and none of lacks may.
struct Sense {
  // The key by which the test finds the entry in dic; the order of the rows does not matter.
  std::string_view term;
  std::vector<std::string_view> words;
  Kind kind = kWords;
  // Filled in where words alone would let another entry's meaning pass. "morendo" asks for "dying
  // away", which the meaning of "calando" also holds, so it refuses "softer". Since lacks comes
  // after kind, a row that gives it must spell out kWords.
  std::vector<std::string_view> lacks = {};
};

// Works byte by byte, which is enough for the ASCII texts it is given.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // The inner cast is needed because tolower() is undefined for a negative value other than EOF,
    // and a plain char may be negative.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// Whether text holds word with no letter or digit either side of it.
bool holdsword(std::string_view text, std::string_view word) {
  const std::string t = lower(text);
  const std::string w = lower(word);
  // The cast to unsigned char has the same reason as in lower().
  const auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  // A hit inside a longer word does not end the search, which goes on one character later. In "one
  // on", the word "on" is first found at 0, where an "e" follows it, and then at 4, where it
  // stands alone.
  for (std::size_t at = t.find(w); at != std::string::npos; at = t.find(w, at + 1)) {
    const std::size_t end = at + w.size();
    // The tests for the start and the end of the text come first, so that no character outside it
    // is read. "slow" is found at 19 in "becoming gradually slower" but refused, because an "e"
    // follows.
    if ((at == 0 || !alnum(t[at - 1])) && (end == t.size() || !alnum(t[end]))) {
      return true;
    }
  }
  return false;
}

// Decides whether a meaning passes for the term of s. It is used both ways: the term's own meaning
// must pass, and every different meaning in the table must not.
bool says(const Sense& s, std::string_view meaning) {
  if (s.kind == kAlone) {
    // Equality, not search: "66-76 Slow" holds the word "slow" but does not pass for "langsum",
    // whose meaning must be "slow" and nothing else.
    return lower(meaning) == lower(s.words.front());
  }
  // An entry of words may be a phrase with its punctuation, such as "loud, then"; it is searched
  // for as one piece, with the limits checked only at its two ends.
  const auto held = [&](std::string_view w) { return holdsword(meaning, w); };
  return std::all_of(s.words.begin(), s.words.end(), held) &&
         std::none_of(s.lacks.begin(), s.lacks.end(), held);
}

// Built once, at the first call, and handed out by reference, so the test's two uses share one
// table. A new term needs a row whose words no other meaning satisfies, and may need a word in the
// lacks of older rows that its meaning would otherwise pass for.
const std::vector<Sense>& senses() {
  static const std::vector<Sense> table = {
      {"accelerando", {"becoming quicker"}},
      {"accent", {"stress", "strongly"}},
      {"allargando", {"broadening", "slower"}},
      {"arco", {"bowing"}, kWords, {"pluck"}},
      {"attacca", {"without", "break"}},
      {"bewegt", {"moving"}},
      {"calando", {"softer", "slower"}},
      {"cedez", {"hold back"}},
      {"comodo", {"comfortable"}},
      {"con sordino", {"mute"}},
      {"langsum", {"slow"}, kAlone},
      {"largamete", {"broadly"}, kAlone},
      {"leger", {"light"}, kWords, {"nimble"}},
      {"lentement", {"slowly"}, kAlone},
      {"l'istesso tempo ", {"same tempo"}},
      {"massig", {"moderately"}, kWords, {"slow", "loud", "soft"}},
      {"mit Ausdruck", {"expression"}, kWords, {"performer", "flexible"}},
      {"modere", {"moderate tempo"}},
      {"mouvement", {"motion"}},
      {"pizzicato", {"pluck"}},
      {"ritenuto", {"held back", "slower"}, kWords, {"flexible"}},
      {"schnell", {"fast"}, kAlone},
      {"sehr", {"very"}, kAlone},
      {"stringendo", {"hurrying"}},
      {"vite", {"fast"}, kAlone},
      {"adagio", {"slow", "66"}, kWords, {"fairly"}},
      {"ad libitum", {"liberty", "performer"}},
      {"agitato", {"agitated"}, kWords, {"moving"}},
      {"alla all'", {"manner"}, kWords, {"grand"}},
      {"allegretto", {"fairly fast", "112"}},
      {"allegro", {"fast", "120"}, kWords, {"fairly"}},
      {"andante", {"walking", "76"}},
      {"andantino", {"little faster", "80"}},
      {"animato", {"animated", "spirit"}},
      {"a tempo", {"resume the tempo"}},
      {"ben; bene", {"well"}, kAlone},
      {"cantabile", {"singing"}},
      {"col; coll'; colla; colle", {"with the"}, kWords, {"mute"}},
      {"con brio", {"vigour"}},
      {"con espressione", {"expression"}, kWords, {"performer", "flexible"}},
      {"con fuoco", {"fire"}},
      {"con grazia", {"grace"}, kWords, {"ful"}},
      {"con moto", {"with movement"}},
      {"crescendo", {"louder"}},
      {"da capo; D.C.", {"from the beginning"}, kWords, {"repeat"}},
      {"dal segno; D.S.", {"sign"}, kWords, {"octave"}},
      {"D.C. al Fine", {"beginning", "Fine"}},
      {"decrescendo", {"softer"}, kWords, {"slower", "dying"}},
      {"diminuendo", {"softer"}, kWords, {"slower", "dying"}},
      {"dolce", {"sweetly"}},
      {"dolente", {"sad"}, kAlone},
      {"e, ed", {"and"}, kAlone},
      {"espressivo; espress.", {"expressive"}},
      {"fine", {"the end"}},
      {"forte", {"loud"}, kAlone},
      {"fortepiano", {"loud, then", "soft"}},
      {"fortissimo", {"very loud"}},
      {"giocoso", {"merry"}},
      {"grandioso", {"grand"}},
      {"grave", {"slow", "solemn", "25"}},
      {"grazioso", {"graceful"}},
      {"larghetto", {"fairly slow", "60"}},
      {"largo", {"very slow", "40"}},
      {"legato", {"smooth", "connected"}},
      {"leggiero", {"light", "nimble"}},
      {"lento", {"slowly", "45"}},
      {"loco", {"written pitch"}},
      {"ma", {"but"}, kAlone},
      {"maestoso", {"majestic"}},
      {"mano destra; m.d.", {"right hand"}},
      {"mano sinistra; m.s.", {"left hand"}},
      {"marcato", {"marked", "stress"}},
      {"martellato", {"hammered"}},
      {"meno", {"less"}, kAlone},
      {"meno mosso", {"less movement", "slower"}},
      {"mesto", {"mournful"}},
      {"mezzo forte", {"moderately loud"}},
      {"mezzo piano", {"moderately soft"}},
      {"moderato", {"moderate tempo"}},
      {"molto", {"much", "very"}},
      {"morendo", {"dying away"}, kWords, {"softer"}},
      {"non", {"not"}, kAlone},
      {"ottava; 8va", {"octave higher", "lower"}, kWords, {"two octaves"}},
      {"pedale; ped.", {"damper", "right"}},
      {"pesante", {"heavy"}},
      {"pianissimo", {"very soft"}},
      {"piano", {"soft"}, kAlone},
      {"piu", {"more"}, kAlone},
      {"piu mosso", {"more movement", "quicker"}},
      {"poco", {"little"}, kAlone},
      {"poco a poco", {"little by little"}},
      {"prestissimo", {"as fast as possible", "200"}},
      {"presto", {"very fast", "168"}},
      {"primo; prima", {"first", "upper"}},
      {"quasi", {"almost"}},
      {"quindicesima alta; 15ma", {"two octaves higher"}},
      {"rallentando; rall.", {"slowing"}},
      {"risoluto", {"resolute"}},
      {"ritardando; rit.", {"gradually slower"}, kWords, {"broadening"}},
      {"rubato", {"flexible time"}},
      {"scherzando", {"playful"}},
      {"secondo;seconda", {"second", "lower"}},
      {"semplice", {"simple"}},
      {"sempre", {"always"}},
      {"senza", {"without"}, kWords, {"break"}},
      {"sforzando, sf, sfz ", {"sudden strong accent"}},
      {"simile", {"same way"}},
      {"snore", {"sonorous"}},
      {"sopra", {"above", "crosses"}},
      {"sostenuto", {"sustained"}},
      {"sotto voce", {"undertone"}},
      {"spiritoso", {"spirited"}},
      {"staccato", {"short", "detached"}, kWords, {"hammered"}},
      {"subito", {"suddenly"}, kWords, {"slower", "page"}},
      {"tacet", {"silent", "do not play"}},
      {"tempo", {"speed of the beat"}},
      {"tempo primo", {"first tempo"}},
      {"tranquillo", {"calm"}},
      {"tre corde", {"three strings", "release", "left"}},
      {"troppo", {"too much"}},
      {"tutti", {"whole ensemble"}},
      {"una corda", {"one string", "press", "left"}},
      {"vivace", {"lively", "brisk"}},
      {"vivo", {"lively"}, kAlone},
      {"volta", {"first time", "second time"}},
      {"volti subito, v.s.", {"turn the page"}},
  };
  return table;
}

// Each meaning says what its term means, and no other meaning would pass
// for it: two meanings swapped, or a meaning that lost its sense, fail.
TEST(GlossaryTable, EveryMeaningSaysWhatItsTermMeans) {
  // The loop runs over the senses, not over dic, so without this check an entry with no row here
  // would go untested.
  ASSERT_EQ(senses().size(), dic.size());
  for (const Sense& s : senses()) {
    const Dic* const entry =
        std::find_if(dic.begin(), dic.end(), [&](const Dic& d) { return d.term == s.term; });
    // Has to stop the test, since the lines after it read through entry, which is the end of the
    // table when the term is missing.
    ASSERT_NE(entry, dic.end()) << "no term '" << s.term << "'";
    EXPECT_TRUE(says(s, entry->meaning)) << "'" << s.term << "' = '" << entry->meaning << "'";
    for (const Dic& other : dic) {
      // Compares the texts and not the positions. "mit Ausdruck" and "con espressione" share one
      // meaning, so each passes for the other, and a test by position would fail on such a pair.
      if (other.meaning != entry->meaning) {
        EXPECT_FALSE(says(s, other.meaning))
            << "'" << s.term << "' would pass with the meaning '" << other.meaning << "'";
      }
    }
  }
}

// Looks at each pair of entries once, 7875 in all. The meanings must be equal exactly when the
// pair is listed, so both a new duplicate and a listed pair that has drifted apart fail.
TEST(GlossaryTable, SharesMeaningsOnlyWithinTheFourPairs) {
  // The smaller index comes first in each pair, because j starts above i in the loop; a pair
  // written the other way round would never match.
  const std::set<std::pair<std::size_t, std::size_t>> pairs = {
      {16, 39}, {17, 78}, {21, 24}, {47, 48}};
  for (std::size_t i = 0; i < dic.size(); ++i) {
    for (std::size_t j = i + 1; j < dic.size(); ++j) {
      EXPECT_EQ(dic[i].meaning == dic[j].meaning, pairs.contains({i, j}))
          << "entries " << i << " and " << j << ": '" << dic[i].meaning << "'";
    }
  }
}

// Only the tempo terms open their meaning with a metronome range such as
// "76-108 " or "200- ".
TEST(GlossaryTable, OnlyTempoTermsOpenWithANumberRange) {
  // Indexes into dic, from "adagio" at 25 to "presto" at 92.
  const std::set<std::size_t> tempo = {25, 29, 30, 31, 32, 59, 61, 62, 65, 91, 92};
  for (std::size_t i = 0; i < dic.size(); ++i) {
    const std::string_view m = dic[i].meaning;
    const bool digit = !m.empty() && std::isdigit(static_cast<unsigned char>(m[0])) != 0;
    // Works both ways: a tempo term that lost its range fails, and so does another term whose
    // meaning begins with a digit.
    EXPECT_EQ(digit, tempo.contains(i)) << "entry " << i << ": '" << m << "'";
    if (digit) {
      // For "76-108 moderately slow" the hyphen is at 2 and the blank at 6; for the open range of
      // "200- as fast as possible" they are at 3 and 4.
      const std::size_t hyphen = m.find('-');
      const std::size_t blank = m.find(' ');
      ASSERT_NE(hyphen, std::string_view::npos) << m;
      EXPECT_LT(hyphen, blank) << m;
      // The first character that is neither digit nor hyphen must be the first blank, so nothing
      // else can stand within the range, as the "c" of "76-108c " would.
      EXPECT_EQ(m.find_first_not_of("0123456789-"), blank) << m;
      // Exactly one blank separates the range from the words.
      EXPECT_NE(m.substr(blank + 1, 1), " ") << m;
    }
  }
}

TEST(GlossaryTable, TextsArePlainAsciiAndFitTheAnswerLine) {
  for (std::size_t i = 0; i < dic.size(); ++i) {
    for (const std::string_view text : {dic[i].term, dic[i].meaning}) {
      EXPECT_FALSE(text.empty()) << "entry " << i;
      // The length is also checked by a static assertion where the table is built; here a failure
      // names the entry.
      EXPECT_LE(text.size(), kTextWidth) << "entry " << i;
      for (const char c : text) {
        // The printable ASCII characters run from the blank to the tilde, so tabs, line breaks and
        // the bytes of accented letters fail. The words said are not covered, as they may hold
        // UTF-8.
        EXPECT_TRUE(c >= ' ' && c <= '~') << "entry " << i << ": '" << text << "'";
      }
    }
  }
}

// The language of each term, as a music dictionary gives it: the terms
// that are not Italian, by language; every other term is Italian.
TEST(GlossarySaid, EveryTermIsSaidInItsOwnLanguage) {
  // Keyed by the term as the table shows it, misspelt or without accents, and not by the words
  // said: "langsum", not "langsam".
  const std::map<std::string_view, std::string_view> others = {
      {"accent", "en"},       {"ad libitum", "la"}, {"bewegt", "de"},    {"cedez", "fr"},
      {"langsum", "de"},      {"leger", "fr"},      {"lentement", "fr"}, {"massig", "de"},
      {"mit Ausdruck", "de"}, {"modere", "fr"},     {"mouvement", "fr"}, {"schnell", "de"},
      {"sehr", "de"},         {"snore", "fr"},      {"tacet", "la"},     {"vite", "fr"},
  };
  // Collects the keys met on the way. Without the count at the end, a key whose term had left the
  // glossary would stay in the map unnoticed.
  std::set<std::string_view> found;
  for (std::size_t i = 0; i < dic.size(); ++i) {
    const auto other = others.find(dic[i].term);
    const std::string_view due = other == others.end() ? "it" : other->second;
    EXPECT_EQ(tag(spoken(static_cast<int>(i)).language), due)
        << "entry " << i << ", '" << dic[i].term << "'";
    if (other != others.end()) {
      found.insert(other->first);
    }
  }
  EXPECT_EQ(found.size(), others.size()) << "a term named above is not in the glossary";
}

// The words of a term that are said: its forms, split where it lists them
// (at "; " or ", "), but those that are signs or abbreviations ("8va",
// "rall.", "sf") and the forms elided before a vowel ("coll'"), joined by
// ", ".
std::string saidforms(std::string_view term) {
  // These two have neither a full stop nor a digit, so the general rule for signs below would take
  // them for words.
  const std::set<std::string_view> signs = {"sf", "sfz"};
  std::string said;
  std::size_t from = 0;
  // from passes the size only after the last form has been handled, because end is then the size
  // itself. A separator at the very end gives one more, empty form, which is skipped below.
  while (from <= term.size()) {
    // Splits at the sign alone and leaves blanks to the trimming, so "secondo;seconda", with no
    // blank, splits like "primo; prima". min() turns "not found" into the end of the term.
    const std::size_t end = std::min(term.find_first_of(";,", from), term.size());
    std::string_view form = term.substr(from, end - from);
    from = end + 1;
    // For a form of blanks alone the search finds nothing, and min() then removes the whole form
    // instead of running past it.
    form.remove_prefix(std::min(form.find_first_not_of(' '), form.size()));
    // Keeps everything up to the last character that is not a blank. If there is none, npos + 1
    // wraps to 0 and nothing is kept.
    form.remove_suffix(form.size() - std::min(form.find_last_not_of(' ') + 1, form.size()));
    // A form with a blank inside is no sign even if it holds a full stop, so "rall.", "8va" and
    // "m.d." are dropped here but "D.C. al Fine" is not; the test lists that one by hand.
    const bool sign =
        signs.contains(form) || (form.find(' ') == std::string_view::npos &&
                                 form.find_first_of(".0123456789") != std::string_view::npos);
    // A word elided before a vowel ends the form ("alla all'").
    const std::size_t elided = form.find_last_of(' ');
    // "alla all'" ends in an apostrophe and has its last blank at 4, so it becomes "alla". An
    // apostrophe elsewhere, as in "l'istesso tempo", changes nothing.
    if (!form.empty() && form.back() == '\'' && elided != std::string_view::npos) {
      form = form.substr(0, elided);
    }
    // "coll'" has no blank to cut at, so it still ends in its apostrophe and is left out whole.
    // Testing for an empty form first keeps back() from being called on nothing.
    if (form.empty() || sign || form.back() == '\'') {
      continue;
    }
    // "col; coll'; colla; colle" ends as "col, colla, colle", and "sforzando, sf, sfz " as
    // "sforzando" with no separator after it.
    said += (said.empty() ? "" : ", ") + std::string(form);
  }
  return said;
}

// Every term is said as its own words, with no sign, abbreviation or
// elided form, in the language's spelling: the terms shown without their
// accents, misspelt, or holding an abbreviation are said as a dictionary
// spells them, and every other term as its forms stand.
TEST(GlossarySaid, EveryTermIsSaidAsItsWords) {
  // Only terms whose spoken form cannot be worked out from the text shown belong here; saidforms()
  // derives the words of all the others.
  const std::map<std::string_view, std::string_view> respelled = {
      {"cedez", "cédez"},
      {"langsum", "langsam"},
      {"largamete", "largamente"},
      {"leger", "léger"},
      {"massig", "mäßig"},
      {"modere", "modéré"},
      {"piu", "più"},
      {"piu mosso", "più mosso"},
      {"snore", "sonore"},
      {"D.C. al Fine", "da capo al fine"},
  };
  // Serves as in the test of the languages: a key that matches no entry makes the count at the end
  // fall short.
  std::set<std::string_view> found;
  for (std::size_t i = 0; i < dic.size(); ++i) {
    const auto other = respelled.find(dic[i].term);
    const std::string due =
        other == respelled.end() ? saidforms(dic[i].term) : std::string(other->second);
    EXPECT_EQ(spoken(static_cast<int>(i)).words, due)
        << "entry " << i << ", '" << dic[i].term << "'";
    if (other != respelled.end()) {
      found.insert(other->first);
    }
  }
  EXPECT_EQ(found.size(), respelled.size()) << "a term named above is not in the glossary";
}

// The rule of every draw, on values a test chooses: one value of the
// source per draw, reduced modulo n.
TEST(GlossaryDraw, ReducesOneValueOfTheSourceModuloN) {
  struct Case {
    std::uint32_t value;
    int n;
    int drawn;
  };
  // The values from 2147483648 up do not fit a signed 32-bit integer; read as one, 4294967295
  // would be -1 and leave a negative remainder instead of 3. The rows with n = 1 can only give 0,
  // but each must still use up a value.
  const auto cases = std::to_array<Case>({
      {0, 1, 0},
      {5, 1, 0},
      {7, 2, 1},
      {8, 2, 0},
      {6, 4, 2},
      {4294967295, 4, 3},
      {125, 126, 125},
      {126, 126, 0},
      {251, 126, 125},
      {2147483648, 126, 2},
      {4294967295, 126, 3},
  });
  std::vector<std::uint32_t> values;
  values.reserve(cases.size());
  for (const Case& c : cases) {
    values.push_back(c.value);
  }
  // Holds the values in the order of the cases, so the nth draw meets the nth row.
  ScriptedSource source(values);
  usesource(source);
  for (const Case& c : cases) {
    EXPECT_EQ(draw(c.n), c.drawn) << c.value << " modulo " << c.n;
  }
  // One value per draw, no more and no fewer: as many values as cases went in, and none may
  // remain.
  EXPECT_EQ(source.left(), 0U);
}

// The count, and the largest value a source can hand out.
constexpr auto kCount = static_cast<std::uint32_t>(kTerms);
// Its remainder modulo 126 is 3, so it draws entry 3.
constexpr std::uint32_t kLargest = 4294967295;

TEST(GlossaryDraw, TermDrawIsOneValueModuloTheCount) {
  struct Case {
    std::uint32_t value;
    int drawn;
  };
  // With 126 terms the rows say: 3 and 129 give 3, 125 gives the last index, 126 wraps to 0, and
  // the largest value gives 3.
  const auto cases = std::to_array<Case>({
      {3, 3},
      {kCount + 3, 3},
      {kCount - 1, kTerms - 1},
      {kCount, 0},
      {kLargest, static_cast<int>(kLargest % kCount)},
  });
  std::vector<std::uint32_t> values;
  values.reserve(cases.size());
  for (const Case& c : cases) {
    values.push_back(c.value);
  }
  ScriptedSource source(values);
  usesource(source);
  for (const Case& c : cases) {
    EXPECT_EQ(drawterm(), c.drawn) << c.value << " modulo " << kCount;
  }
  EXPECT_EQ(source.left(), 0U);
}

// Every value that gives the excluded index is used up; the draw after
// takes the value after the accepted one.
TEST(GlossaryDraw, OtherTermUsesUpTheValuesThatGiveTheExcludedIndex) {
  // One call of drawother() with its own script, followed by one plain draw.
  struct Case {
    int x;
    std::vector<std::uint32_t> values;  // the last one is for the next draw
    int drawn;
  };
  // Twenty-five values in a row that give the excluded index 7.
  std::vector<std::uint32_t> longrun;
  for (std::uint32_t k = 0; k < 25; ++k) {
    // Adding whole multiples of the count leaves the remainder at 7 while the raw values differ,
    // from 7 up to 3031. An implementation that compared raw values, or gave up after a few tries,
    // would fail.
    longrun.push_back(7 + kCount * k);
  }
  // 9 is the value to be accepted, and 40 is left for the draw after it.
  longrun.insert(longrun.end(), {9, 40});
  // The largest value, drawn where its index is not the excluded one.
  const int largest = static_cast<int>(kLargest % kCount);
  // In the row for 5 the values are 5, 131, 257 and 130: the first three reduce to 5 and are used
  // up, and 130 gives 4. The rows for 0 and for the last index try both ends of the table, where
  // stepping to a neighbour would leave it or wrap.
  const auto cases = std::to_array<Case>({
      {7, longrun, 9},
      {7, {8, 40}, 8},
      {7, {7, 9, 40}, 9},
      {5, {5, 5 + kCount, 5 + 2 * kCount, 4 + kCount, 40}, 4},
      {0, {kCount, 0, 2 * kCount, 1, 40}, 1},
      {kTerms - 1, {kCount - 1, 2 * kCount - 1, 0, 40}, 0},
      {(largest + 1) % kTerms, {kLargest, 40}, largest},
  });
  for (const Case& c : cases) {
    ScriptedSource source(c.values);
    usesource(source);
    EXPECT_EQ(drawother(c.x), c.drawn) << "excluding " << c.x;
    // One value left means that every rejected value and the accepted one were used, and nothing
    // beyond them.
    EXPECT_EQ(source.left(), 1U) << "excluding " << c.x;
    // Shows that the value left is the last of the script, so the next draw goes on exactly where
    // the stream stood.
    EXPECT_EQ(drawterm(), 40) << "excluding " << c.x;
  }
}

TEST(GlossaryDraw, AScriptThatRunsOutFailsTheDraw) {
  ScriptedSource source({1});
  usesource(source);
  EXPECT_EQ(drawterm(), 1);
  // The exception passes through draw() and drawterm() unchanged, so a draw too many in a scripted
  // test ends in a failure and not in an invented value.
  EXPECT_THROW(drawterm(), SourceRanOut);
}

// What the drill asks of its own generator: a stream that the seed
// decides, started again by seeding, with draws over the whole table.
TEST(OwnGenerator, TermDrawsCoverTheWholeTableAndNothingElse) {
  // The seed is fixed and the standard defines the output of mt19937 exactly, so the test gives
  // the same result on every run.
  seedrandom(7);
  std::set<int> seen;
  // About 159 draws for each of the 126 entries, which makes missing one by chance practically
  // impossible.
  for (int n = 0; n < 20000; ++n) {
    const int i = drawterm();
    ASSERT_GE(i, 0);
    ASSERT_LT(i, kTerms);
    seen.insert(i);
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kTerms));
}

TEST(OwnGenerator, OtherTermNeverReturnsTheExcludedIndex) {
  seedrandom(11);
  for (int n = 0; n < 5000; ++n) {
    // Goes round the table, so that each index is excluded at least 39 times.
    const int x = n % kTerms;
    const int i = drawother(x);
    ASSERT_NE(i, x);
    ASSERT_GE(i, 0);
    ASSERT_LT(i, kTerms);
  }
}

// Takes count values from whatever source is current, so the caller must set or seed one first.
std::vector<int> draws(int count) {
  std::vector<int> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int n = 0; n < count; ++n) {
    // A range far wider than the table makes it all but impossible for two different streams to
    // agree over 50 draws.
    out.push_back(draw(1000000));
  }
  return out;
}

TEST(OwnGenerator, TheSeedDecidesTheStreamAndSeedingStartsItAgain) {
  seedrandom(2026);
  const std::vector<int> first = draws(50);
  // Seeding again must forget the 50 values already taken; a seedrandom() that did nothing the
  // second time would go on with the 51st.
  seedrandom(2026);
  EXPECT_EQ(draws(50), first) << "the same seed must give the same draws";
  seedrandom(2027);
  EXPECT_NE(draws(50), first) << "another seed must give other draws";

  // The process's own stream is a SeededSource's, and seeding takes the
  // draws back from any other source.
  SeededSource same(2026);
  std::vector<int> expected;
  expected.reserve(50);
  for (int n = 0; n < 50; ++n) {
    // Applies the rule of draw() by hand to a separate generator, so the comparison depends on the
    // stream itself and not on the functions under test.
    expected.push_back(static_cast<int>(same.next() % 1000000));
  }
  EXPECT_EQ(expected, first);
  ScriptedSource other({1, 2, 3});
  // Puts another source in place first, so that the draws below can only match if seedrandom()
  // switches back.
  usesource(other);
  seedrandom(2026);
  EXPECT_EQ(draws(50), first);
  // All three values are still there, so none of the 50 draws came from this source.
  EXPECT_EQ(other.left(), 3U);
}

}  // namespace
}  // namespace brillowen
