#include "testing/text_mode.h"

namespace brillowen {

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

std::string readintextmode(std::string_view input) {
  std::string text(input.substr(0, input.find('\x1a')));
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
    text.erase(at, 1);
  }
  return text;
}

}  // namespace brillowen
