#include "quiz/console.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>

namespace brillowen {

std::array<char, kLineSize> b{};

void StdConsole::write(std::string_view text) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size()) {
    failed();
  }
}

void Console::vformat(const char* format, std::va_list args) {
  std::array<char, kSayWidth + 1> text;  // vsnprintf closes what it writes with a zero
  const int n = std::vsnprintf(text.data(), text.size(), format, args);
  if (n > 0) {
    write({text.data(), std::min(static_cast<std::size_t>(n), kSayWidth)});
  }
}

// Straight into the stream, which buffers it anyway.
void StdConsole::vformat(const char* format, std::va_list args) {
  errno = 0;
  if (std::vfprintf(out_, format, args) < 0) {
    failed();
  }
}

// A write that fails while a print fills the buffer leaves the stream in
// error, and may leave nothing for the flush to fail on: the failure is
// the first one, kept from then on.
int StdConsole::flush() {
  errno = 0;
  if (std::fflush(out_) != 0 || std::ferror(out_) != 0) {
    failed();
  }
  return error_;
}

void StdConsole::failed() {
  if (error_ == 0) {
    // A failure that left errno unset is still a failure.
    error_ = errno != 0 ? errno : EIO;
  }
}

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

void readline() {
  Console& c = console();
  if (const int error = c.flush(); error != 0) {
    throw OutputFailed{error};
  }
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
