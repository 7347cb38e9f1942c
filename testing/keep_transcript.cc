/*
 * Turns a failed session's bytes into printable text for a message and saves them raw in two
 * files.
 */
#include "testing/keep_transcript.h"

#include <fstream>

namespace brillowen {

std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Where char is signed, a byte such as 0xc3 would be negative and give a bad index into kHex.
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (u >= ' ' && u <= '~') {
      out += c;
    } else {
      constexpr std::string_view kHex = "0123456789abcdef";
      constexpr int kNibble = 4;
      constexpr unsigned kLow = 0xf;
      out += "\\x";
      out += kHex[u >> kNibble];
      out += kHex[u & kLow];
    }
  }
  return out;
}

std::string keeptranscript(std::string_view name, std::string_view input, std::string_view output) {
  const std::string base(name);
  // Binary mode keeps line breaks unconverted; each temporary stream closes at the end of its
  // statement.
  std::ofstream(base + ".in", std::ios::binary) << input;
  std::ofstream(base + ".transcript", std::ios::binary) << output;
  return "input \"" + escaped(input) + "\"; it and the whole output are in " + base + ".in and " +
         base + ".transcript in the test's working directory";
}

}  // namespace brillowen
