#include "glossary/glossary.h"

#include <algorithm>

namespace brillowen {

namespace {

// An entry of the glossary, and beside it how its term is said.
struct Entry {
  Dic dic;
  Spoken spoken;
};

constexpr std::array<Entry, kTerms> kEntries = {{
    {{"accelerando", "becoming quicker", 0}, {"it", "accelerando"}},
    {{"accent", "stress: play the note more strongly than those around it", 0}, {"en", "accent"}},
    {{"allargando", "broadening: becoming gradually slower and fuller in tone", 8},
     {"it", "allargando"}},
    {{"arco", "on a bowed string instrument: resume bowing after a pizzicato passage", 8},
     {"it", "arco"}},
    {{"attacca", "go straight on to the next movement or section without a break", 8},
     {"it", "attacca"}},
    {{"bewegt", "moving; agitated", 8}, {"de", "bewegt"}},
    {{"calando", "becoming softer and slower; dying away", 8}, {"it", "calando"}},
    {{"cedez", "yield: hold back the tempo", 8}, {"fr", "cédez"}},
    {{"comodo", "at a comfortable, easy tempo", 8}, {"it", "comodo"}},
    {{"con sordino", "with the mute", 8}, {"it", "con sordino"}},
    {{"langsum", "slow", 8}, {"de", "langsam"}},
    {{"largamete", "broadly", 8}, {"it", "largamente"}},
    {{"leger", "light; lightly", 8}, {"fr", "léger"}},
    {{"lentement", "slowly", 8}, {"fr", "lentement"}},
    {{"l'istesso tempo ", "the same tempo: the beat keeps its speed through a change of metre", 8},
     {"it", "l'istesso tempo"}},
    {{"massig", "moderately", 8}, {"de", "mäßig"}},
    {{"mit Ausdruck", "with expression", 8}, {"de", "mit Ausdruck"}},
    {{"modere", "at a moderate tempo", 8}, {"fr", "modéré"}},
    {{"mouvement", "tempo; motion", 8}, {"fr", "mouvement"}},
    {{"pizzicato", "on a bowed string instrument: pluck the string instead of bowing", 8},
     {"it", "pizzicato"}},
    {{"ritenuto", "held back: suddenly slower", 8}, {"it", "ritenuto"}},
    {{"schnell", "fast", 8}, {"de", "schnell"}},
    {{"sehr", "very", 8}, {"de", "sehr"}},
    {{"stringendo", "pressing forward: hurrying the tempo", 8}, {"it", "stringendo"}},
    {{"vite", "fast", 8}, {"fr", "vite"}},
    {{"adagio", "66-76 Slow", 0}, {"it", "adagio"}},
    {{"ad libitum", "at liberty: tempo and expression are left to the performer", 0},
     {"la", "ad libitum"}},
    {{"agitato", "agitated; restless", 0}, {"it", "agitato"}},
    {{"alla all'", "in the manner of", 0}, {"it", "alla"}},
    {{"allegretto", "112-120 fairly fast (slower than allegro)", 0}, {"it", "allegretto"}},
    {{"allegro", "120-168 fast", 0}, {"it", "allegro"}},
    {{"andante", "76-108 moderately slow; at a walking pace", 0}, {"it", "andante"}},
    {{"andantino", "80-108 a little faster than adante", 0}, {"it", "andantino"}},
    {{"animato", "animated; with spirit", 0}, {"it", "animato"}},
    {{"a tempo", "in time: resume the tempo after a change", 0}, {"it", "a tempo"}},
    {{"ben; bene", "well", 0}, {"it", "ben, bene"}},
    {{"cantabile", "in a singing style", 0}, {"it", "cantabile"}},
    {{"col; coll'; colla; colle", "with the", 0}, {"it", "col, colla, colle"}},
    {{"con brio", "with vigour and brilliance", 0}, {"it", "con brio"}},
    {{"con espressione", "with expression", 0}, {"it", "con espressione"}},
    {{"con fuoco", "with fire", 0}, {"it", "con fuoco"}},
    {{"con grazia", "with grace", 0}, {"it", "con grazia"}},
    {{"con moto", "with movement", 0}, {"it", "con moto"}},
    {{"crescendo", "becoming louder", 0}, {"it", "crescendo"}},
    {{"da capo; D.C.", "from the beginning", 0}, {"it", "da capo"}},
    {{"dal segno; D.S.", "from the sign", 0}, {"it", "dal segno"}},
    {{"D.C. al Fine", "repeat from the beginning and end at Fine", 0}, {"it", "da capo al fine"}},
    {{"decrescendo", "becoming softer", 0}, {"it", "decrescendo"}},
    {{"diminuendo", "becoming softer", 0}, {"it", "diminuendo"}},
    {{"dolce", "sweetly; gently", 0}, {"it", "dolce"}},
    {{"dolente", "sad", 0}, {"it", "dolente"}},
    {{"e, ed", "and", 0}, {"it", "e, ed"}},
    {{"espressivo; espress.", "expressive", 0}, {"it", "espressivo"}},
    {{"fine", "the end", 0}, {"it", "fine"}},
    {{"forte", "loud", 0}, {"it", "forte"}},
    {{"fortepiano", "loud, then at once soft", 0}, {"it", "fortepiano"}},
    {{"fortissimo", "very loud", 0}, {"it", "fortissimo"}},
    {{"giocoso", "merry; humorous", 0}, {"it", "giocoso"}},
    {{"grandioso", "grand; in a grand manner", 0}, {"it", "grandioso"}},
    {{"grave", "25-45 slow and solemn", 0}, {"it", "grave"}},
    {{"grazioso", "graceful", 0}, {"it", "grazioso"}},
    {{"larghetto", "60-66 fairly slow; but not as slow as largo", 0}, {"it", "larghetto"}},
    {{"largo", "40-60 very slow", 0}, {"it", "largo"}},
    {{"legato", "smooth and connected", 0}, {"it", "legato"}},
    {{"leggiero", "light and nimble", 0}, {"it", "leggiero"}},
    {{"lento", "45-60 slowly", 0}, {"it", "lento"}},
    {{"loco", "play at the written pitch again (after an octave sign)", 0}, {"it", "loco"}},
    {{"ma", "but", 0}, {"it", "ma"}},
    {{"maestoso", "majestic", 0}, {"it", "maestoso"}},
    {{"mano destra; m.d.", "right hand", 0}, {"it", "mano destra"}},
    {{"mano sinistra; m.s.", "left hand", 0}, {"it", "mano sinistra"}},
    {{"marcato", "marked: stress each note", 0}, {"it", "marcato"}},
    {{"martellato", "hammered: strongly accented and detached", 0}, {"it", "martellato"}},
    {{"meno", "less", 0}, {"it", "meno"}},
    {{"meno mosso", "less movement: slower", 0}, {"it", "meno mosso"}},
    {{"mesto", "mournful", 0}, {"it", "mesto"}},
    {{"mezzo forte", "moderately loud", 0}, {"it", "mezzo forte"}},
    {{"mezzo piano", "moderately soft", 0}, {"it", "mezzo piano"}},
    {{"moderato", "at a moderate tempo", 0}, {"it", "moderato"}},
    {{"molto", "much; very", 0}, {"it", "molto"}},
    {{"morendo", "dying away", 0}, {"it", "morendo"}},
    {{"non", "not", 0}, {"it", "non"}},
    {{"ottava; 8va",
      "octave: play an octave higher than written (lower when marked below the notes)", 0},
     {"it", "ottava"}},
    {{"pedale; ped.", "pedal: press the damper (right) pedal", 0}, {"it", "pedale"}},
    {{"pesante", "heavy; weighty", 0}, {"it", "pesante"}},
    {{"pianissimo", "very soft", 0}, {"it", "pianissimo"}},
    {{"piano", "soft", 0}, {"it", "piano"}},
    {{"piu", "more", 0}, {"it", "più"}},
    {{"piu mosso", "more movement: quicker", 0}, {"it", "più mosso"}},
    {{"poco", "little", 0}, {"it", "poco"}},
    {{"poco a poco", "little by little; gradually", 0}, {"it", "poco a poco"}},
    {{"prestissimo", "200- as fast as possible", 0}, {"it", "prestissimo"}},
    {{"presto", "168-200 very fast", 0}, {"it", "presto"}},
    {{"primo; prima", "first; the upper part of a piano duet", 0}, {"it", "primo, prima"}},
    {{"quasi", "almost; as if", 0}, {"it", "quasi"}},
    {{"quindicesima alta; 15ma", "play two octaves higher than written", 0},
     {"it", "quindicesima alta"}},
    {{"rallentando; rall.", "slowing down", 0}, {"it", "rallentando"}},
    {{"risoluto", "resolute; bold and decisive", 0}, {"it", "risoluto"}},
    {{"ritardando; rit.", "becoming gradually slower", 0}, {"it", "ritardando"}},
    {{"rubato", "with flexible time: some notes hurried, others held back, for expression", 0},
     {"it", "rubato"}},
    {{"scherzando", "playful; joking", 0}, {"it", "scherzando"}},
    {{"secondo;seconda", "second; the lower part of a piano duet", 0}, {"it", "secondo, seconda"}},
    {{"semplice", "simple; simply", 0}, {"it", "semplice"}},
    {{"sempre", "always", 0}, {"it", "sempre"}},
    {{"senza", "without", 0}, {"it", "senza"}},
    {{"sforzando, sf, sfz ", "a sudden strong accent on a single note or chord", 0},
     {"it", "sforzando"}},
    {{"simile", "continue in the same way", 0}, {"it", "simile"}},
    {{"snore", "sonorous; with a full, resonant tone", 0}, {"fr", "sonore"}},
    {{"sopra", "above; in piano music, one hand crosses over the other", 0}, {"it", "sopra"}},
    {{"sostenuto", "sustained", 0}, {"it", "sostenuto"}},
    {{"sotto voce", "in an undertone: very quietly, as if under the breath", 0},
     {"it", "sotto voce"}},
    {{"spiritoso", "spirited", 0}, {"it", "spiritoso"}},
    {{"staccato", "short and detached", 0}, {"it", "staccato"}},
    {{"subito", "suddenly; at once", 0}, {"it", "subito"}},
    {{"tacet", "the part is silent: do not play", 0}, {"la", "tacet"}},
    {{"tempo", "the speed of the beat", 0}, {"it", "tempo"}},
    {{"tempo primo", "return to the first tempo of the piece", 0}, {"it", "tempo primo"}},
    {{"tranquillo", "calm; tranquil", 0}, {"it", "tranquillo"}},
    {{"tre corde", "three strings: release the soft (left) pedal", 0}, {"it", "tre corde"}},
    {{"troppo", "too much", 0}, {"it", "troppo"}},
    {{"tutti", "all: the whole ensemble plays", 0}, {"it", "tutti"}},
    {{"una corda", "one string: press the soft (left) pedal", 0}, {"it", "una corda"}},
    {{"vivace", "lively and brisk", 0}, {"it", "vivace"}},
    {{"vivo", "lively", 0}, {"it", "vivo"}},
    {{"volta", "time, as in prima volta (first time) and seconda volta (second time)", 0},
     {"it", "volta"}},
    {{"volti subito, v.s.", "turn the page quickly", 0}, {"it", "volti subito"}},
}};

// One column of the table: the part of each entry that column names.
template <typename Part, Part Entry::*column>
constexpr std::array<Part, kTerms> columnof() {
  std::array<Part, kTerms> parts{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    parts.at(i) = kEntries.at(i).*column;
  }
  return parts;
}

}  // namespace

constexpr std::array<Dic, kTerms> dic = columnof<Dic, &Entry::dic>();
constexpr std::array<Spoken, kTerms> spoken = columnof<Spoken, &Entry::spoken>();

namespace {

constexpr bool fitswidth() {
  return std::all_of(dic.begin(), dic.end(), [](const Dic& entry) {
    return entry.term.size() <= kTextWidth && entry.meaning.size() <= kTextWidth;
  });
}

static_assert(fitswidth(), "every term and meaning must fit the answer line");

// The process's own source: seeded with 0 until seedrandom() seeds it.
SeededSource& own() {
  static SeededSource source(0);
  return source;
}

// Where draws take their values from now.
Source* current = nullptr;

}  // namespace

int len(std::string_view text) { return static_cast<int>(text.size()); }

void seedrandom(std::uint32_t seed) {
  own().seed(seed);
  current = &own();
}

void usesource(Source& source) { current = &source; }

int draw(int n) {
  Source& source = current != nullptr ? *current : own();
  return static_cast<int>(source.next() % static_cast<std::uint32_t>(n));
}

int drawterm() { return draw(kTerms); }

int drawother(int x) {
  int i = drawterm();
  while (i == x) {
    i = drawterm();
  }
  return i;
}

}  // namespace brillowen
