#include "quiz/console.h"

#include <cerrno>

namespace brillowen {

std::array<char, kLineSize> b{};

Console console{stdin, stdout};

void readline() {
  std::fflush(console.out);
  errno = 0;
  if (std::fgets(b.data(), static_cast<int>(b.size()), console.in) != nullptr) {
    return;
  }
  b[0] = '\0';
  if (std::ferror(console.in) != 0) {
    throw InputFailed{errno};
  }
  throw InputEnded{};
}

int len(std::string_view text) { return static_cast<int>(text.size()); }

}  // namespace brillowen
