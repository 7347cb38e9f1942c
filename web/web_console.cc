#include "web/web_console.h"

#include <cstddef>

// The page's side of the console, in web_console.js.
extern "C" {
// Shows size bytes of text at the end of the transcript.
void brillowen_show(const char* text, std::size_t size);
// Waits until the child has sent a line, then copies into line the next
// characters sent, up to and including a line break, at most room of
// them; returns how many it copied, at least one.
std::size_t brillowen_read(char* line, std::size_t room);
// Reports text on the browser's console.
void brillowen_complain(const char* text, std::size_t size);
}

namespace brillowen {

void WebConsole::write(std::string_view text) { pending_ += text; }

int WebConsole::flush() {
  if (!pending_.empty()) {
    brillowen_show(pending_.data(), pending_.size());
    pending_.clear();
  }
  return 0;
}

Read WebConsole::read(std::span<char> line) {
  const std::size_t n = brillowen_read(line.data(), line.size() - 1);
  line[n] = '\0';
  return {true, 0};
}

void WebConsole::complain(std::string_view text) { brillowen_complain(text.data(), text.size()); }

}  // namespace brillowen
