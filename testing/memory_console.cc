/*
 * Runs the drill against memory: reads come from one string, output collects in another, and cues
 * and waits are stamped with the output's length at that moment, which ties them to the text. The
 * session functions play on a fresh console and gather its record into a Played; the recorded one
 * wraps its stream and goes through the overload that takes a source. A flush notes how much was
 * written, and a read compares that with the output.
 */
#include "testing/memory_console.h"

#include <algorithm>

#include "quiz/quiz_flow.h"
#include "testing/sources.h"

namespace brillowen {

void MemoryConsole::write(std::string_view text) {
  // The min keeps the unsigned subtraction from wrapping when the output is already past failat_.
  // With failat_ 5 and 3 characters written, a text of 4 has room 2: two are kept and lost_ stays
  // true.
  const std::size_t room = failat_ - std::min(failat_, out_.size());
  lost_ = lost_ || text.size() > room;
  out_ += text.substr(0, room);
}

int MemoryConsole::flush() {
  flushed_ = out_.size();
  return lost_ ? outputfailure_ : 0;
}

Read MemoryConsole::read(std::span<char> line) {
  readunflushed_ = readunflushed_ || flushed_ != out_.size();
  if (at_ == input_.size()) {
    line[0] = '\0';
    return {false, failure_};
  }
  // One place is kept for the closing zero. With 5 places, "longer\n" comes as "long", then
  // "er\n".
  const std::size_t room = line.size() - 1;
  const std::size_t end = input_.find('\n', at_);
  const std::size_t upto = end == std::string::npos ? input_.size() : end + 1;
  const std::size_t n = std::min(upto - at_, room);
  std::copy_n(input_.begin() + static_cast<std::ptrdiff_t>(at_), n, line.begin());
  line[n] = '\0';
  at_ += n;
  return {true, 0};
}

void MemoryConsole::complain(std::string_view text) { err_ += text; }

void MemoryConsole::cue(Cue what, const Standing& where) {
  told_.push_back({out_.size(), what, where, {}});
}

// Kept with the cue before it; told before any cue, it stands alone as
// one told at a read, which no judge takes for a cue.
void MemoryConsole::shows(int entry, std::span<const std::string_view> meanings) {
  if (told_.empty()) {
    told_.push_back({out_.size(), Wait::pause, {}, {}});
  }
  std::vector<std::string>& shown = told_.back().shown;
  shown.emplace_back(dic.at(static_cast<std::size_t>(entry)).term);
  shown.insert(shown.end(), meanings.begin(), meanings.end());
}

void MemoryConsole::awaits(Wait what, const Standing& where) {
  told_.push_back({out_.size(), what, where, {}});
}

Played playsession(std::string_view input, std::uint32_t seed, int failure) {
  MemoryConsole console(input, failure);
  const int status = play(console, seed);
  return {console.out(), console.err(), status, console.readunflushed(), {}, {}, console.told()};
}

Played playsession(std::string_view input, Source& source, int failure) {
  MemoryConsole console(input, failure);
  try {
    const int status = play(console, source);
    return {console.out(), console.err(), status, console.readunflushed(), {}, {}, console.told()};
  } catch (const SourceRanOut& e) {
    // The console outlives the try block, so what was printed before the throw is still returned.
    return {console.out(), console.err(), -1, console.readunflushed(), {},
            e.what(),      console.told()};
  }
}

Played playrecorded(std::string_view input, std::uint32_t stream, int failure) {
  TestStream values(stream);
  RecordingSource recording(values);
  Played played = playsession(input, recording, failure);
  played.draws = recording.values();
  return played;
}

std::string withconsole(std::string_view input, const std::function<void()>& body) {
  MemoryConsole console(input);
  useconsole(console);
  try {
    body();
  } catch (const InputEnded&) {
    // The input ran out: the run is over.
  }
  return console.out();
}

}  // namespace brillowen
