#include "quiz/console.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>

namespace brillowen {

std::array<char, kLineSize> b{};

void StdConsole::write(std::string_view text) { std::fwrite(text.data(), 1, text.size(), out_); }

void Console::vformat(const char* format, std::va_list args) {
  std::array<char, kSayWidth + 1> text;  // vsnprintf closes what it writes with a zero
  const int n = std::vsnprintf(text.data(), text.size(), format, args);
  if (n > 0) {
    write({text.data(), std::min(static_cast<std::size_t>(n), kSayWidth)});
  }
}

// Straight into the stream, which buffers it anyway.
void StdConsole::vformat(const char* format, std::va_list args) {
  std::vfprintf(out_, format, args);
}

std::string_view name(Cue what) {
  switch (what) {
    case Cue::truefalse:
      return "truefalse";
    case Cue::choice:
      return "choice";
    case Cue::right:
      return "right";
    case Cue::wrong:
      return "wrong";
    case Cue::passed:
      return "passed";
    case Cue::failed:
      return "failed";
    case Cue::restart:
      return "restart";
    case Cue::levelup:
      return "levelup";
    case Cue::win:
      return "win";
    case Cue::dad:
      return "dad";
  }
  return "";
}

std::string_view name(Wait what) {
  switch (what) {
    case Wait::truefalse:
      return "truefalse";
    case Wait::choice:
      return "choice";
    case Wait::pause:
      return "pause";
  }
  return "";
}

void Console::cue(Cue /*what*/, const Standing& /*where*/) {}

void Console::awaits(Wait /*what*/, const Standing& /*where*/) {}

void StdConsole::flush() { std::fflush(out_); }

Read StdConsole::read(std::span<char> line) {
  errno = 0;
  if (std::fgets(line.data(), static_cast<int>(line.size()), in_) != nullptr) {
    return {true, 0};
  }
  line[0] = '\0';
  if (std::ferror(in_) != 0) {
    // A failure that left errno unset is still a failure.
    return {false, errno != 0 ? errno : EIO};
  }
  return {false, 0};
}

void StdConsole::complain(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), err_);
  std::fflush(err_);
}

namespace {

Console* current = nullptr;

}  // namespace

void useconsole(Console& console) { current = &console; }

Console& console() { return *current; }

void say(const char* format, ...) {  // NOLINT(cert-dcl50-cpp): see the header
  std::va_list args;
  va_start(args, format);
  console().vformat(format, args);
  va_end(args);
}

void put(std::string_view text) { console().write(text); }

void cue(Cue what, const Standing& where) { console().cue(what, where); }

void readline(Wait what, const Standing& where) {
  Console& c = console();
  c.awaits(what, where);
  c.flush();
  const Read got = c.read(b);
  if (got.line) {
    return;
  }
  if (got.error != 0) {
    throw InputFailed{got.error};
  }
  throw InputEnded{};
}

}  // namespace brillowen
