// libFuzzer target: any bytes, played as the whole standard input of a
// session from the welcome on, must give a session that holds to the rules
// of the drill up to the end of the input, and then a single line break.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "quiz/memory_console.h"
#include "quiz/transcript.h"

namespace {

// Fixed, so that every finding plays the same questions again.
constexpr std::uint32_t kSeed = 1;

[[noreturn]] void fault(const std::string& what) {
  std::fprintf(stderr, "dialogue fault: %s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const brillowen::Played played = brillowen::playsession(input, kSeed);
  if (played.status != 0 || !played.err.empty()) {
    fault("status " + std::to_string(played.status) + ", errors \"" + played.err + "\"");
  }
  const std::string broken = brillowen::checktranscript(input, played.out);
  if (!broken.empty()) {
    fault(broken);
  }
  return 0;
}
