// The console of the web page: what the drill prints is shown in the
// page's transcript, and every answer is a line the child sends from the
// page.
#ifndef BRILLOWEN_WEB_WEB_CONSOLE_H_
#define BRILLOWEN_WEB_WEB_CONSOLE_H_

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "quiz/console.h"

namespace brillowen {

// Collects what is written and hands it to the page at each flush, and
// each cue and what each read waits for, with where the game stands, and
// the glossary texts a cue's text shows with how its term is said, as
// soon as what was written before them has been handed over. A read
// waits, without blocking the page, until the child has sent a line, and
// then takes it as fgets would from a terminal: up to and including the
// line break, at most line.size() - 1 characters, the rest of a longer
// line left for the reads that follow. The input never ends: the page is
// closed instead. Showing text cannot fail: a flush always reports 0.
class WebConsole final : public Console {
 public:
  void write(std::string_view text) override;
  int flush() override;
  Read read(std::span<char> line) override;
  void complain(std::string_view text) override;
  void cue(Cue what, const Standing& where) override;
  void shows(int entry, std::span<const std::string_view> meanings) override;
  void awaits(Wait what, const Standing& where) override;

 private:
  std::string pending_;
};

// The second the page's drill is seeded with: that of the run the tab
// keeps, which the page then plays again, else the current one, which
// starts a new run.
std::uint32_t pageseed();

// Tells the page the rules it words its news by: the percentage of right
// answers that passes a block.
void telltherules();

// A standing's figures in the order the page names them: level, question,
// questions, right, asked, wins, dadwins.
std::array<int, 7> figures(const Standing& where);

}  // namespace brillowen

#endif  // BRILLOWEN_WEB_WEB_CONSOLE_H_
