// Test support: the dialogue played against memory instead of a terminal.
#ifndef BRILLOWEN_TESTING_MEMORY_CONSOLE_H_
#define BRILLOWEN_TESTING_MEMORY_CONSOLE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "glossary/glossary.h"
#include "quiz/console.h"
#include "testing/transcript.h"

namespace brillowen {

// A console that reads its answers from a string and collects what is
// written in memory, and what it is told beside it. It reads as fgets does
// on a stream holding exactly the input; once the input is used up, a read
// ends the input, or fails with the given errno value when one is set. Its
// output can be made to fail as a full disk does (see failoutput()).
class MemoryConsole final : public Console {
 public:
  explicit MemoryConsole(std::string_view input, int failure = 0)
      : input_(input), failure_(failure) {}

  // From the character at offset `at` of the output on, nothing written
  // is kept; the first flush after something was lost, and every flush
  // after it, reports error.
  void failoutput(std::size_t at, int error) {
    failat_ = at;
    outputfailure_ = error;
  }

  void write(std::string_view text) override;
  int flush() override;
  Read read(std::span<char> line) override;
  void complain(std::string_view text) override;
  void cue(Cue what, const Standing& where) override;
  void shows(int entry, std::span<const std::string_view> meanings) override;
  void awaits(Wait what, const Standing& where) override;

  // Everything written so far, everything complained about, and everything
  // told, in order.
  [[nodiscard]] const std::string& out() const { return out_; }
  [[nodiscard]] const std::string& err() const { return err_; }
  [[nodiscard]] const std::vector<Told>& told() const { return told_; }
  // Whether any read came while something written was not yet flushed.
  [[nodiscard]] bool readunflushed() const { return readunflushed_; }
  // How many characters of the input the reads have taken.
  [[nodiscard]] std::size_t taken() const { return at_; }

 private:
  std::string input_;
  std::size_t at_ = 0;
  int failure_;
  std::string out_;
  std::string err_;
  std::vector<Told> told_;
  std::size_t flushed_ = 0;
  bool readunflushed_ = false;
  std::size_t failat_ = std::string::npos;
  int outputfailure_ = 0;
  bool lost_ = false;
};

// What a whole session printed and how it ended.
struct Played {
  std::string out;
  std::string err;
  int status;
  bool readunflushed;                // a read came before the prompt was flushed
  std::vector<std::uint32_t> draws;  // the values the source handed out, when recorded
  std::string ranout;                // why a scripted source ran out, when it did
  std::vector<Told> told;            // what the console was told beside the text
};

// Plays a whole session from the welcome on, with input as its entire
// standard input and the program's own source seeded with seed. With a
// failure, the read after the last input fails with that errno value.
Played playsession(std::string_view input, std::uint32_t seed, int failure = 0);

// As above, with the draws taking their values from source. When source
// is a ScriptedSource that runs out, the session stops there with status
// -1, and ranout says so.
Played playsession(std::string_view input, Source& source, int failure = 0);

// As above, with the draws taking their values from the tests' own
// TestStream(stream), and draws holding every value it handed out.
// The fuzzer plays every input on stream kFuzzStream.
inline constexpr std::uint32_t kFuzzStream = 1;
Played playrecorded(std::string_view input, std::uint32_t stream, int failure = 0);

// Runs body with the console reading input and writing to memory; returns
// what it printed. The end of the input, thrown out of body, ends the run
// quietly.
std::string withconsole(std::string_view input, const std::function<void()>& body);

}  // namespace brillowen

#endif  // BRILLOWEN_TESTING_MEMORY_CONSOLE_H_
