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
// Tells the page what the text shown next is (a cue), or what the next
// read waits for, by the name of size bytes at kind, and where the game
// stands: figures, seven of them, as brillowen::figures() orders them.
void brillowen_cue(const char* kind, std::size_t size, const int* figures);
void brillowen_awaits(const char* kind, std::size_t size, const int* figures);
// The second to seed the drill with.
std::uint32_t brillowen_seed();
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

std::uint32_t pageseed() { return brillowen_seed(); }

std::array<int, 7> figures(const Standing& where) {
  return {where.level, where.question, where.questions, where.right,
          where.asked, where.wins,     where.dadwins};
}

void WebConsole::cue(Cue what, const Standing& where) {
  flush();
  const std::string_view kind = name(what);
  brillowen_cue(kind.data(), kind.size(), figures(where).data());
}

void WebConsole::awaits(Wait what, const Standing& where) {
  flush();
  const std::string_view kind = name(what);
  brillowen_awaits(kind.data(), kind.size(), figures(where).data());
}

}  // namespace brillowen
