#include "testing/text_mode.h"

#include <cstddef>

#include "testing/transcript.h"

namespace brillowen {
namespace {

// The output as the drill wrote it: every CR LF is LF again. Sets lone to
// the place of the first line break that came without its CR, or to npos.
std::string fromtextmode(std::string_view output, std::size_t& lone) {
  lone = std::string::npos;
  std::string text;
  text.reserve(output.size());
  for (std::size_t i = 0; i < output.size(); ++i) {
    const bool crlf = output[i] == '\r' && i + 1 < output.size() && output[i + 1] == '\n';
    if (output[i] == '\n' && (i == 0 || output[i - 1] != '\r') && lone == std::string::npos) {
      lone = i;
    }
    if (!crlf) {
      text += output[i];
    }
  }
  return text;
}

// What a text-mode stream reading input hands the drill.
std::string readintextmode(std::string_view input) {
  std::string text(input.substr(0, input.find('\x1a')));
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
    text.erase(at, 1);
  }
  return text;
}

}  // namespace

std::string checktextmode(std::string_view input, std::string_view output) {
  std::size_t lone = 0;
  const std::string out = fromtextmode(output, lone);
  if (lone != std::string::npos) {
    return "a line break without CR at byte " + std::to_string(lone);
  }
  return checktranscript(readintextmode(input), out);
}

}  // namespace brillowen
