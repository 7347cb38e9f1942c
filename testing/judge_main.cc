// transcript_judge INPUT OUTPUT [--text-mode]: judges a session of the
// built program, whose whole standard input was the file INPUT and whose
// standard output is the file OUTPUT, by the rules of the drill. With
// --text-mode the session ran on Windows text-mode streams. Exits 0 when
// the session holds to the rules, else prints what broke and exits 1; 2
// when the files cannot be read.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "testing/text_mode.h"
#include "testing/transcript.h"

namespace {

std::optional<std::string> contents(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return std::nullopt;
  }
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<char*> args(argv, static_cast<std::size_t>(argc));
  const bool textmode = args.size() == 4 && std::string_view(args[3]) == "--text-mode";
  if (args.size() != 3 && !textmode) {
    std::fputs("usage: transcript_judge INPUT OUTPUT [--text-mode]\n", stderr);
    return 2;
  }
  const std::optional<std::string> input = contents(args[1]);
  const std::optional<std::string> output = contents(args[2]);
  if (!input || !output) {
    std::fputs("transcript_judge: cannot read the input or the output\n", stderr);
    return 2;
  }
  const std::string broken = textmode ? brillowen::checktextmode(*input, *output)
                                      : brillowen::checktranscript(*input, *output);
  if (!broken.empty()) {
    std::fprintf(stderr, "transcript_judge: %s\n", broken.c_str());
    return 1;
  }
  return 0;
}
