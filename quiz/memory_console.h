// Test support: the dialogue played against memory instead of a terminal.
#ifndef BRILLOWEN_QUIZ_MEMORY_CONSOLE_H_
#define BRILLOWEN_QUIZ_MEMORY_CONSOLE_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace brillowen {

// What a whole session printed and how it ended.
struct Played {
  std::string out;
  std::string err;
  int status;
};

// Plays a whole session from the welcome on, with input as its entire
// standard input and the random source seeded with seed.
Played playsession(std::string_view input, std::uint32_t seed);

// Runs body with the console reading input and writing to memory; returns
// what it printed. The end of the input, thrown out of body, ends the run
// quietly.
std::string withconsole(std::string_view input, const std::function<void()>& body);

}  // namespace brillowen

#endif  // BRILLOWEN_QUIZ_MEMORY_CONSOLE_H_
