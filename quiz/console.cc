#include "quiz/console.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstring>

namespace brillowen {

std::array<char, kLineSize> b{};

// A stream without a buffer may count a failed write as written, and
// leaves only its error flag set: checked here too, so that the failure is
// named by the errno of the write that failed.
void StdConsole::write(std::string_view text) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::ferror(out_) != 0) {
    failed();
  }
}

// The conversions of the drill's own texts, %d, %.*s and %%, are done here
// as printf does them, and the rest of a format from any other conversion
// on is left to vsnprintf: vfprintf took some 70 percent of the
// instructions of a run of answers.
void Console::vformat(const char* format, std::va_list args) {
  std::array<char, kSayWidth + 1> text;  // vsnprintf closes what it writes with a zero
  std::size_t n = 0;
  const auto append = [&](const char* from, std::size_t count) {
    count = std::min(count, kSayWidth - n);
    std::memcpy(text.data() + n, from, count);
    n += count;
  };
  const char* at = format;
  for (const char* conversion = nullptr; (conversion = std::strchr(at, '%')) != nullptr;) {
    append(at, static_cast<std::size_t>(conversion - at));
    // conversion holds a zero after the '%' at the latest: each test
    // below stops at the first character that differs.
    if (conversion[1] == '%') {
      append("%", 1);
      at = conversion + 2;
    } else if (conversion[1] == 'd') {
      std::array<char, 16> digits;  // an int's, with its sign
      const std::to_chars_result end =
          std::to_chars(digits.data(), digits.data() + digits.size(), va_arg(args, int));
      append(digits.data(), static_cast<std::size_t>(end.ptr - digits.data()));
      at = conversion + 2;
    } else if (conversion[1] == '.' && conversion[2] == '*' && conversion[3] == 's') {
      // At most precision characters, and none from a zero on; a negative
      // precision sets no most.
      const int precision = va_arg(args, int);
      const char* chars = va_arg(args, const char*);
      const std::size_t most =
          precision < 0 ? std::strlen(chars) : static_cast<std::size_t>(precision);
      // NOLINTNEXTLINE(bugprone-not-null-terminated-result): looks for the zero, copies nothing
      const void* zero = std::memchr(chars, '\0', most);
      append(chars, zero == nullptr
                        ? most
                        : static_cast<std::size_t>(static_cast<const char*>(zero) - chars));
      at = conversion + 4;
    } else {
      const int rest = std::vsnprintf(text.data() + n, text.size() - n, conversion, args);
      n = rest > 0 ? std::min(n + static_cast<std::size_t>(rest), kSayWidth) : n;
      write({text.data(), n});
      return;
    }
  }
  append(at, std::strlen(at));
  write({text.data(), n});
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

void Console::shows(int /*entry*/, std::span<const std::string_view> /*meanings*/) {}

void Console::awaits(Wait /*what*/, const Standing& /*where*/) {}

// A write that fails as it fills the stream's buffer leaves the stream in
// error and may leave nothing for the flush to fail on: write() keeps that
// failure, and every flush from then on reports the first one.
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

void cue(Cue what, const Standing& where) { console().cue(what, where); }

void shows(int entry, std::span<const std::string_view> meanings) {
  console().shows(entry, meanings);
}

void readline(Wait what, const Standing& where) {
  Console& c = console();
  c.awaits(what, where);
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
