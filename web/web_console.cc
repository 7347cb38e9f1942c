#include "web/web_console.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "glossary/glossary.h"
#include "quiz/quiz_flow.h"
#include "quiz/scoring.h"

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
// Tells the page the glossary texts the text cued last shows: the term,
// termsize bytes at term, then count meanings, meaning k sizes[k] bytes
// at texts[k]; and how the term is said (brillowen::Spoken): in the
// language whose tag is languagesize bytes at language, the words,
// wordssize bytes of UTF-8 at words.
void brillowen_shows(const char* term, std::size_t termsize, const char* const* texts,
                     const std::size_t* sizes, std::size_t count, const char* language,
                     std::size_t languagesize, const char* words, std::size_t wordssize);
// The percentage of right answers that passes a block.
void brillowen_passmark(int percent);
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

void telltherules() { brillowen_passmark(kPassPercent); }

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

void WebConsole::shows(int entry, std::span<const std::string_view> meanings) {
  const std::string_view term = dic.at(static_cast<std::size_t>(entry)).term;
  const Spoken said = spoken(entry);
  const std::string_view language = tag(said.language);
  // A question shows at most kSlots meanings.
  std::array<const char*, kSlots> texts{};
  std::array<std::size_t, kSlots> sizes{};
  const std::size_t count = std::min(meanings.size(), texts.size());
  for (std::size_t k = 0; k < count; ++k) {
    texts.at(k) = meanings[k].data();
    sizes.at(k) = meanings[k].size();
  }
  brillowen_shows(term.data(), term.size(), texts.data(), sizes.data(), count, language.data(),
                  language.size(), said.words.data(), said.words.size());
}

void WebConsole::awaits(Wait what, const Standing& where) {
  flush();
  const std::string_view kind = name(what);
  brillowen_awaits(kind.data(), kind.size(), figures(where).data());
}

}  // namespace brillowen
