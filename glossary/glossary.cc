/*
 * Keeps the table of music terms and turns raw values of a random source into indices of that
 * table. The draws share one pointer to the current source: seedrandom() aims it at the process's
 * own generator, usesource() at an object of the caller's, and the later call wins. draw() takes
 * one value through the pointer and reduces it, and the two index draws are built on draw(). Until
 * either call has been made the pointer is null and draw() falls back on the process's own
 * generator, so no set-up is needed before a first draw.
 */
#include "glossary/glossary.h"

#include <algorithm>

namespace brillowen {

// An entry's position is its identity: the draws return indices and the tests list entries by
// number, so a row put in the middle shifts all those after it. The array's size comes from
// kTerms, not from the rows: one row too many does not compile, but one too few leaves a last
// entry with empty texts, so change kTerms together with the rows. The views point at string
// literals, which live as long as the program. The table is constexpr so that the width check
// below can read it while compiling.
constexpr std::array<Dic, kTerms> dic = {{
    {"accelerando", "becoming quicker", 0},
    {"accent", "stress: play the note more strongly than those around it", 0},
    {"allargando", "broadening: becoming gradually slower and fuller in tone", 8},
    {"arco", "on a bowed string instrument: resume bowing after a pizzicato passage", 8},
    {"attacca", "go straight on to the next movement or section without a break", 8},
    {"bewegt", "moving; agitated", 8},
    {"calando", "becoming softer and slower; dying away", 8},
    {"cedez", "yield: hold back the tempo", 8},
    {"comodo", "at a comfortable, easy tempo", 8},
    {"con sordino", "with the mute", 8},
    {"langsum", "slow", 8},
    {"largamete", "broadly", 8},
    {"leger", "light; lightly", 8},
    {"lentement", "slowly", 8},
    {"l'istesso tempo ", "the same tempo: the beat keeps its speed through a change of metre", 8},
    {"massig", "moderately", 8},
    {"mit Ausdruck", "with expression", 8},
    {"modere", "at a moderate tempo", 8},
    {"mouvement", "tempo; motion", 8},
    {"pizzicato", "on a bowed string instrument: pluck the string instead of bowing", 8},
    {"ritenuto", "held back: suddenly slower", 8},
    {"schnell", "fast", 8},
    {"sehr", "very", 8},
    {"stringendo", "pressing forward: hurrying the tempo", 8},
    {"vite", "fast", 8},
    {"adagio", "66-76 Slow", 0},
    {"ad libitum", "at liberty: tempo and expression are left to the performer", 0},
    {"agitato", "agitated; restless", 0},
    {"alla all'", "in the manner of", 0},
    {"allegretto", "112-120 fairly fast (slower than allegro)", 0},
    {"allegro", "120-168 fast", 0},
    {"andante", "76-108 moderately slow; at a walking pace", 0},
    {"andantino", "80-108 a little faster than adante", 0},
    {"animato", "animated; with spirit", 0},
    {"a tempo", "in time: resume the tempo after a change", 0},
    {"ben; bene", "well", 0},
    {"cantabile", "in a singing style", 0},
    {"col; coll'; colla; colle", "with the", 0},
    {"con brio", "with vigour and brilliance", 0},
    {"con espressione", "with expression", 0},
    {"con fuoco", "with fire", 0},
    {"con grazia", "with grace", 0},
    {"con moto", "with movement", 0},
    {"crescendo", "becoming louder", 0},
    {"da capo; D.C.", "from the beginning", 0},
    {"dal segno; D.S.", "from the sign", 0},
    {"D.C. al Fine", "repeat from the beginning and end at Fine", 0},
    {"decrescendo", "becoming softer", 0},
    {"diminuendo", "becoming softer", 0},
    {"dolce", "sweetly; gently", 0},
    {"dolente", "sad", 0},
    {"e, ed", "and", 0},
    {"espressivo; espress.", "expressive", 0},
    {"fine", "the end", 0},
    {"forte", "loud", 0},
    {"fortepiano", "loud, then at once soft", 0},
    {"fortissimo", "very loud", 0},
    {"giocoso", "merry; humorous", 0},
    {"grandioso", "grand; in a grand manner", 0},
    {"grave", "25-45 slow and solemn", 0},
    {"grazioso", "graceful", 0},
    {"larghetto", "60-66 fairly slow; but not as slow as largo", 0},
    {"largo", "40-60 very slow", 0},
    {"legato", "smooth and connected", 0},
    {"leggiero", "light and nimble", 0},
    {"lento", "45-60 slowly", 0},
    {"loco", "play at the written pitch again (after an octave sign)", 0},
    {"ma", "but", 0},
    {"maestoso", "majestic", 0},
    {"mano destra; m.d.", "right hand", 0},
    {"mano sinistra; m.s.", "left hand", 0},
    {"marcato", "marked: stress each note", 0},
    {"martellato", "hammered: strongly accented and detached", 0},
    {"meno", "less", 0},
    {"meno mosso", "less movement: slower", 0},
    {"mesto", "mournful", 0},
    {"mezzo forte", "moderately loud", 0},
    {"mezzo piano", "moderately soft", 0},
    {"moderato", "at a moderate tempo", 0},
    {"molto", "much; very", 0},
    {"morendo", "dying away", 0},
    {"non", "not", 0},
    {"ottava; 8va",
     "octave: play an octave higher than written (lower when marked below the notes)", 0},
    {"pedale; ped.", "pedal: press the damper (right) pedal", 0},
    {"pesante", "heavy; weighty", 0},
    {"pianissimo", "very soft", 0},
    {"piano", "soft", 0},
    {"piu", "more", 0},
    {"piu mosso", "more movement: quicker", 0},
    {"poco", "little", 0},
    {"poco a poco", "little by little; gradually", 0},
    {"prestissimo", "200- as fast as possible", 0},
    {"presto", "168-200 very fast", 0},
    {"primo; prima", "first; the upper part of a piano duet", 0},
    {"quasi", "almost; as if", 0},
    {"quindicesima alta; 15ma", "play two octaves higher than written", 0},
    {"rallentando; rall.", "slowing down", 0},
    {"risoluto", "resolute; bold and decisive", 0},
    {"ritardando; rit.", "becoming gradually slower", 0},
    {"rubato", "with flexible time: some notes hurried, others held back, for expression", 0},
    {"scherzando", "playful; joking", 0},
    {"secondo;seconda", "second; the lower part of a piano duet", 0},
    {"semplice", "simple; simply", 0},
    {"sempre", "always", 0},
    {"senza", "without", 0},
    {"sforzando, sf, sfz ", "a sudden strong accent on a single note or chord", 0},
    {"simile", "continue in the same way", 0},
    {"snore", "sonorous; with a full, resonant tone", 0},
    {"sopra", "above; in piano music, one hand crosses over the other", 0},
    {"sostenuto", "sustained", 0},
    {"sotto voce", "in an undertone: very quietly, as if under the breath", 0},
    {"spiritoso", "spirited", 0},
    {"staccato", "short and detached", 0},
    {"subito", "suddenly; at once", 0},
    {"tacet", "the part is silent: do not play", 0},
    {"tempo", "the speed of the beat", 0},
    {"tempo primo", "return to the first tempo of the piece", 0},
    {"tranquillo", "calm; tranquil", 0},
    {"tre corde", "three strings: release the soft (left) pedal", 0},
    {"troppo", "too much", 0},
    {"tutti", "all: the whole ensemble plays", 0},
    {"una corda", "one string: press the soft (left) pedal", 0},
    {"vivace", "lively and brisk", 0},
    {"vivo", "lively", 0},
    {"volta", "time, as in prima volta (first time) and seconda volta (second time)", 0},
    {"volti subito, v.s.", "turn the page quickly", 0},
}};

namespace {

// Walks the whole table and compares both texts of an entry with the limit. The limit itself is
// allowed: a text of 2055 characters passes, one of 2056 does not. size() does not count a
// literal's closing zero.
constexpr bool fitswidth() {
  return std::all_of(dic.begin(), dic.end(), [](const Dic& entry) {
    return entry.term.size() <= kTextWidth && entry.meaning.size() <= kTextWidth;
  });
}

// Evaluated by the compiler, so an entry that is too long stops the build and the check costs
// nothing when the program runs.
static_assert(fitswidth(), "every term and meaning must fit the answer line");

// The process's own source: seeded with 0 until seedrandom() seeds it.
SeededSource& own() {
  // Built at the first call, so a draw made while another file's globals are being initialised
  // still finds a working generator. The fixed 0 makes unseeded draws the same in each run.
  static SeededSource source(0);
  return source;
}

// Where draws take their values from now.
Source* current = nullptr;

}  // namespace

// The precision argument of printf must be an int, while size() gives a std::size_t. The table's
// texts are at most kTextWidth long, so the cast loses nothing for them.
int len(std::string_view text) { return static_cast<int>(text.size()); }

// Restarts the one existing generator and also resets the pointer; without the second step, draws
// after a usesource() would go on reading the other source.
void seedrandom(std::uint32_t seed) {
  own().seed(seed);
  current = &own();
}

// Keeps the address and takes no ownership.
void usesource(Source& source) { current = &source; }

// The remainder is taken between unsigned values, so a raw value above the int range cannot turn
// negative: 4294967295 with n = 126 gives 3. The result is below n and therefore fits an int. An n
// of 0 would divide by zero.
int draw(int n) {
  Source& source = current != nullptr ? *current : own();
  return static_cast<int>(source.next() % static_cast<std::uint32_t>(n));
}

// kTerms is also the table's size, so the result can index dic directly.
int drawterm() { return draw(kTerms); }

// Drawing again, rather than moving on to the neighbouring entry, favours no entry next to x. With
// x = 7 and the values 7, 133, 9, the first two both reduce to 7 and are dropped, and 9 is
// returned. An x outside the table matches nothing, so the first draw stands. The loop ends when
// the source yields another index; a source that gave x for ever would keep it here.
int drawother(int x) {
  int i = drawterm();
  while (i == x) {
    i = drawterm();
  }
  return i;
}

}  // namespace brillowen
