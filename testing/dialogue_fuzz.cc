// libFuzzer target: any bytes, played as the whole standard input of a
// session from the welcome on, must give a session that holds to the rules
// of the drill up to the end of the input, and then a single line break,
// with the console told at each read and verdict where the game stands.
// The draws take their values from the tests' own stream; the judge
// decides every draw from the values handed out, and every verdict from
// the text shown. The stream is fixed, so that every finding, and every
// seed session, plays the same questions again, whatever generator the
// drill uses.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "testing/memory_console.h"
#include "testing/transcript.h"

namespace {

// Reports a finding and stops. It builds no string of its own, so that the
// string code the judge runs carries no coverage of this target.
[[noreturn]] void fault(std::string_view what, int status, std::string_view errors) {
  std::fprintf(stderr, "dialogue fault: %.*s (status %d, errors \"%.*s\")\n",
               static_cast<int>(what.size()), what.data(), status, static_cast<int>(errors.size()),
               errors.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const brillowen::Played played = brillowen::playrecorded(input, brillowen::kFuzzStream);
  if (played.status != 0 || !played.err.empty()) {
    fault("the session did not end cleanly", played.status, played.err);
  }
  const std::string broken =
      brillowen::checktranscript(input, played.out, played.draws, played.told);
  if (!broken.empty()) {
    fault(broken, played.status, played.err);
  }
  return 0;
}
