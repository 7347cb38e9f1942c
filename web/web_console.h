// The console of the web page: what the drill prints is shown in the
// page's transcript, and every answer is a line the child sends from the
// page.
#ifndef BRILLOWEN_WEB_WEB_CONSOLE_H_
#define BRILLOWEN_WEB_WEB_CONSOLE_H_

#include <span>
#include <string>
#include <string_view>

#include "quiz/console.h"

namespace brillowen {

// Collects what is written and hands it to the page at each flush. A read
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

 private:
  std::string pending_;
};

}  // namespace brillowen

#endif  // BRILLOWEN_WEB_WEB_CONSOLE_H_
