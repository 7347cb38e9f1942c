// good_input SEED ANSWERS [WRONG [RESTARTS]]: prints the input of a child
// who knows the glossary, ANSWERS lines long, for a session of the drill
// with its generator seeded with SEED, as the program seeds it from the
// clock: every line is the good answer to the prompt it meets, except
// that the answers numbered (from 0) in WRONG, a comma-separated list,
// are wrong, and those in RESTARTS are "R". Exits 2 on bad arguments.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "testing/good_player.h"
#include "testing/memory_console.h"

namespace {

template <typename Number>
std::optional<Number> parsed(std::string_view text) {
  Number n{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return n;
}

// The numbers of a comma-separated list; nullopt when one is not a number.
std::optional<std::vector<int>> numbers(std::string_view list) {
  std::vector<int> out;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    const std::optional<int> n = parsed<int>(list.substr(0, comma));
    if (!n) {
      return std::nullopt;
    }
    out.push_back(*n);
    list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<char*> args(argv, static_cast<std::size_t>(argc));
  const std::optional<std::uint32_t> seed =
      args.size() >= 3 ? parsed<std::uint32_t>(args[1]) : std::nullopt;
  const std::optional<int> answers = args.size() >= 3 ? parsed<int>(args[2]) : std::nullopt;
  const std::optional<std::vector<int>> wrong =
      args.size() >= 4 ? numbers(args[3]) : std::vector<int>{};
  const std::optional<std::vector<int>> restarts =
      args.size() >= 5 ? numbers(args[4]) : std::vector<int>{};
  if (args.size() > 5 || !seed || !answers || !wrong || !restarts) {
    std::fputs("usage: good_input SEED ANSWERS [WRONG [RESTARTS]]\n", stderr);
    return 2;
  }
  const std::string input = brillowen::goodinput(
      [&](std::string_view in) { return brillowen::playsession(in, *seed).out; }, *answers, *wrong,
      *restarts);
  std::fwrite(input.data(), 1, input.size(), stdout);
  return 0;
}
