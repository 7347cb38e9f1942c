// fuzz_seeds DIR: writes the fuzzer's seed sessions into DIR, one file
// each, named for what it plays. Those of a good player are its answers
// on the fuzzer's own stream (kFuzzStream), as dialogue_fuzz plays them,
// so that they follow the glossary: after an entry is added or changed,
// this remakes them (the target remake_fuzz_seeds runs it on
// testing/fuzz_corpus). Exits 2 on bad arguments, 1 when a file cannot be
// written.
#include <cstdio>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "testing/dialogue.h"
#include "testing/good_player.h"
#include "testing/memory_console.h"

namespace {

struct Seed {
  std::string_view name;
  std::string input;
};

// What the drill prints for input, played as the fuzzer plays it.
std::string fuzzed(std::string_view input) {
  return brillowen::playrecorded(input, brillowen::kFuzzStream).out;
}

std::vector<Seed> seeds() {
  using brillowen::goodinput;
  // Level 1 answered right, twenty lines; then every third line, at Level
  // 2, a number too large for any integer type before the right slot, a
  // wrong answer, alternately 2^64 and twenty nines, each with its pause.
  const auto huge = [](int n, const std::string& good) {
    const int level2 = n - brillowen::dialogue::kBlockSize;
    if (level2 < 0 || level2 % 3 != 0 || level2 / 3 >= 8) {
      return good;
    }
    return std::string(level2 / 3 % 2 == 0 ? "18446744073709551616" : "99999999999999999999") +
           good;
  };
  return {
      // Level 1 passed with one wrong answer and its pause.
      {"passed_level1", goodinput(fuzzed, 21, {6})},
      // A game won, a wrong answer at each level, and the next game begun.
      {"whole_game", goodinput(fuzzed, 46, {3, 30})},
      // The restart key at both levels' first blocks and a wrong answer.
      {"restart_key", goodinput(fuzzed, 70, {10}, {1, 44})},
      {"huge_numbers", goodinput(fuzzed, 44, huge)},
      // A line of one read and 45 characters more, then F and a pause.
      {"long_line", std::string(brillowen::dialogue::kPiece + 45, 'T') + "\nF\n\n"},
      // Zero bytes and bytes beyond ASCII in the answers, a last line
      // ended.
      {"nul_bytes", std::string("\0\n\0T\nT\0\xff\n\x80\x81\n1\n", 14)},
  };
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<char*> args(argv, static_cast<std::size_t>(argc));
  if (args.size() != 2) {
    std::fputs("usage: fuzz_seeds DIR\n", stderr);
    return 2;
  }
  for (const Seed& seed : seeds()) {
    const std::string path = std::string(args[1]) + "/" + std::string(seed.name);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(seed.input.data(), static_cast<std::streamsize>(seed.input.size()));
    file.close();
    if (!file) {
      std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
