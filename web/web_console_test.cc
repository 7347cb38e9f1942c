#include "web/web_console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "glossary/glossary.h"
#include "quiz/console.h"
#include "quiz/quiz_flow.h"
#include "quiz/scoring.h"
#include "testing/sources.h"

// The page's side of the console, played by the test: what the drill
// shows and complains about is kept, and so is, in told, what the page is
// told beside it, in turn with the text shown (each "|text|" shown, then
// "cue:name 1,2,..." or "awaits:name 1,2,...", and after a cue the
// glossary texts it shows with how the term is said, "shows:term (language
// 'words') / meaning / ..."); and each read takes the
// next characters of what the child has sent, as the page hands them over.
namespace {
std::string shown;
std::string told;
std::string complained;
std::string sent;
std::size_t taken = 0;
int passmark = -1;

void tell(const char* how, const char* kind, std::size_t size, const int* figures) {
  told += std::string(how) + ":" + std::string(kind, size);
  for (int i = 0; i < 7; ++i) {
    told +=
        (i == 0 ? " " : ",") + std::to_string(figures[i]);  // NOLINT: the page's view of the seven
  }
  told += "\n";
}
}  // namespace

extern "C" {
void brillowen_show(const char* text, std::size_t size) {
  shown.append(text, size);
  told += "|" + std::string(text, size) + "|\n";
}

void brillowen_cue(const char* kind, std::size_t size, const int* figures) {
  tell("cue", kind, size, figures);
}

void brillowen_awaits(const char* kind, std::size_t size, const int* figures) {
  tell("awaits", kind, size, figures);
}

void brillowen_shows(const char* term, std::size_t termsize, const char* const* texts,
                     const std::size_t* sizes, std::size_t count, const char* language,
                     std::size_t languagesize, const char* words, std::size_t wordssize) {
  told += "shows:" + std::string(term, termsize) + " (" + std::string(language, languagesize) +
          " '" + std::string(words, wordssize) + "')";
  for (std::size_t k = 0; k < count; ++k) {
    told += " / " + std::string(texts[k], sizes[k]);  // NOLINT: the page's view of the texts
  }
  told += "\n";
}

std::uint32_t brillowen_seed() { return 0; }

void brillowen_passmark(int percent) { passmark = percent; }

std::size_t brillowen_read(char* line, std::size_t room) {
  const std::size_t end = sent.find('\n', taken);
  const std::size_t upto = end == std::string::npos ? sent.size() : end + 1;
  const std::size_t n = std::min(upto - taken, room);
  std::copy_n(sent.begin() + static_cast<std::ptrdiff_t>(taken), n, line);
  taken += n;
  return n;
}

void brillowen_complain(const char* text, std::size_t size) { complained.append(text, size); }
}

namespace brillowen {
namespace {

void childsends(std::string lines) {
  sent = std::move(lines);
  taken = 0;
  shown.clear();
  told.clear();
  complained.clear();
}

// Each read closes the line where it ends, whatever a longer line left
// in the buffer before it.
TEST(WebConsole, ClosesEachLineWhereTheReadEnds) {
  childsends("a longer answer\n\nT\nlong");
  WebConsole console;
  std::array<char, 8> line{};
  std::vector<std::string> reads;
  for (int i = 0; i < 5; ++i) {
    const Read r = console.read(line);
    EXPECT_TRUE(r.line);
    EXPECT_EQ(r.error, 0);
    reads.emplace_back(line.data());
  }
  EXPECT_EQ(reads, (std::vector<std::string>{"a longe", "r answe", "r\n", "\n", "T\n"}));
}

// Plays two multiple-choice questions about entry 59 on the web console,
// its own meaning in slot `first` and then in slot `second`, the other
// slots showing entries 60 to 62, with the child sending lines; returns
// the tally, with everything shown.
Tally twoquestions(std::string lines, std::uint32_t first, std::uint32_t second) {
  childsends(std::move(lines));
  WebConsole console;
  useconsole(console);
  ScriptedSource source({59, first, 60, 61, 62, 59, second, 60, 61, 62});
  usesource(source);
  score = {0, 0};
  multchoice();
  multchoice();
  EXPECT_EQ(console.flush(), 0);
  return score;
}

// In the drill: an empty multiple-choice answer after a longer one reads
// as 0, not as the number the longer one left behind.
TEST(WebConsole, AnEmptyAnswerAfterALongerOneIsEmpty) {
  EXPECT_EQ(twoquestions("  3\n\n", 3, 0), (Tally{2, 2})) << shown;
  EXPECT_NE(shown.find("CORRECT (2/2 : 100%)\n\n"), std::string::npos) << shown;
}

// Each cue and what each read waits for reach the page by name, after the
// text written before them and before the text after, with the figures of
// where the game stands in the page's order: level, question, questions,
// right, asked, wins, dadwins.
TEST(WebConsole, TellsThePageEachCueAndReadInTurnWithTheText) {
  childsends("T\nT\n\n");
  WebConsole console;
  useconsole(console);
  // Entry 30 with its own meaning, answered true; then with entry 62's,
  // answered wrong, and the pause.
  ScriptedSource source({30, 1, 30, 0, 62});
  usesource(source);
  score = {0, 0};
  place = {1, 7, 20, 2, 4};
  truefalse();
  place.question = 8;
  truefalse();
  const std::string first = "'allegro' = '120-168 fast' (1/0)>> ";
  const std::string second = "'allegro' = '40-60 very slow' (1/0)>> ";
  EXPECT_EQ(told,
            "cue:truefalse 1,7,20,0,1,2,4\n"
            "shows:allegro (it 'allegro') / 120-168 fast\n"
            "|" +
                first +
                "|\n"
                "awaits:truefalse 1,7,20,0,1,2,4\n"
                "cue:right 1,7,20,1,1,2,4\n"
                "shows:allegro (it 'allegro') / 120-168 fast\n"
                "|CORRECT (1/1 : 100%)\n\n|\n"
                "cue:truefalse 1,8,20,1,2,2,4\n"
                "shows:allegro (it 'allegro') / 40-60 very slow\n"
                "|" +
                second +
                "|\n"
                "awaits:truefalse 1,8,20,1,2,2,4\n"
                "cue:wrong 1,8,20,1,2,2,4\n"
                "shows:allegro (it 'allegro') / 120-168 fast\n"
                "|WRONG (1/2 : 50%) ---------------------- \n 'allegro' = '120-168 fast' (OK?) |\n"
                "awaits:pause 1,8,20,1,2,2,4\n");
}

// Each question and verdict tells the page how its own entry's term is
// said, in its language and as that spells it, whatever the term shows.
TEST(WebConsole, TellsThePageHowTheTermAskedIsSaid) {
  childsends("T\n\n");
  WebConsole console;
  useconsole(console);
  // Entry 10 with entry 7's meaning, answered wrong, and the pause.
  ScriptedSource source({10, 0, 7});
  usesource(source);
  score = {0, 0};
  truefalse();
  EXPECT_EQ(console.flush(), 0);
  const std::string said = "\nshows:langsum (de 'langsam') / ";
  EXPECT_NE(told.find(said + std::string(dic[7].meaning) + "\n|'langsum'"), std::string::npos)
      << told;
  EXPECT_NE(told.find(said + "slow\n|WRONG"), std::string::npos) << told;
}

// A multiple-choice question tells the page each slot's meaning in slot
// order, the right slot's like the others whether or not the drill
// printed the blank after its number.
TEST(WebConsole, TellsThePageEverySlotsMeaningInSlotOrder) {
  twoquestions("0\n2\n", 0, 2);
  const auto text = [](int entry) {
    return std::string(dic.at(static_cast<std::size_t>(entry)).meaning);
  };
  const std::string slots = text(60) + " / " + text(61) + " / " + text(62);
  const std::string term(dic.at(59).term);
  const std::string told59 = "shows:" + term + " (it 'grave')";
  EXPECT_NE(told.find(told59 + " / " + text(59) + " / " + slots + "\n|'" + term), std::string::npos)
      << told;
  EXPECT_NE(told.find(told59 + " / " + text(60) + " / " + text(61) + " / " + text(59) + " / " +
                      text(62) + "\n|'" + term),
            std::string::npos)
      << told;
}

// In the drill: a number beyond the range of long, which leaves errno set,
// is a wrong answer like any other, and the questions go on: the page
// cannot fail to show them.
TEST(WebConsole, ANumberBeyondTheRangeOfLongIsAWrongAnswer) {
  // The answer, the pause after WRONG, the answer.
  EXPECT_EQ(twoquestions("99999999999999999999\n\n3\n", 3, 3), (Tally{2, 1})) << shown;
  EXPECT_NE(shown.find("CORRECT (1/2 : 50%)\n\n"), std::string::npos) << shown;
}

// The page is told the pass mark the drill decides blocks by.
TEST(WebConsole, TellsThePageThePassMark) {
  telltherules();
  EXPECT_EQ(passmark, kPassPercent);
}

// What is written reaches the page at a flush, all of it once; complaints
// go to the page's own channel.
TEST(WebConsole, ShowsWhatIsWrittenAtEachFlush) {
  childsends("");
  WebConsole console;
  console.write("Welcome ");
  console.write("here\n");
  EXPECT_EQ(shown, "");
  console.flush();
  console.flush();
  EXPECT_EQ(shown, "Welcome here\n");
  console.complain("cannot read");
  EXPECT_EQ(complained, "cannot read");
  EXPECT_EQ(shown, "Welcome here\n");
}

}  // namespace
}  // namespace brillowen
