#include "quiz/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "quiz/quiz_flow.h"
#include "testing/dialogue.h"
#include "testing/memory_console.h"
#include "testing/transcript.h"

#if defined(BRILLOWEN_HAVE_FOPENCOOKIE) || defined(BRILLOWEN_HAVE_FUNOPEN)
#include <sys/types.h>

#include <memory>
#endif

namespace brillowen {
namespace {

// What a console writes for format and its arguments, and beside it what
// vsnprintf makes of them, both cut at kSayWidth characters.
struct Formatted {
  std::string written;
  std::string printed;
};

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
Formatted
formatted(const char* format, ...) {  // NOLINT(cert-dcl50-cpp): checked like printf
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  MemoryConsole console("");
  console.vformat(format, args);
  std::string printed(2 * kSayWidth, '\0');
  const int n = std::vsnprintf(printed.data(), printed.size(), format, again);
  printed.resize(std::min(static_cast<std::size_t>(std::max(n, 0)), kSayWidth));
  va_end(again);
  va_end(args);
  return {console.out(), printed};
}

// The drill's own conversions are formatted by the console, anything else
// by the C library from there on: either way as printf formats them, with
// a precision that stops at a zero, reads nothing beyond its most (the
// characters need no zero after them) or, negative, sets no most, and cut
// at kSayWidth characters.
TEST(Console, WritesWhatPrintfWouldPrint) {
  const std::string longtext(kSayWidth, 'x');
  const std::array<char, 3> unended{'a', 'b', 'c'};  // no zero after it
  const auto cases = std::to_array<Formatted>({
      formatted("no conversion at all"),
      formatted("%s", ""),
      formatted("%d|%d|%d|%d", 0, -7, INT_MIN, INT_MAX),
      formatted("100%% of %d%%, %%d", 20),
      formatted("'%.*s' = '%.*s'", 3, "abcdef", 5, "ab\0cd"),
      formatted("[%.*s][%.*s]", -1, "all of it", 0, "none"),
      formatted("[%.*s]", static_cast<int>(unended.size()), unended.data()),
      formatted("%d, then %5s and %x: %.*s %d%%", 1, "ab", 255, 2, "xyz", 9),
      formatted("%.*s%.*s", 9, "the start", static_cast<int>(longtext.size()), longtext.c_str()),
      formatted("%.*s %d", static_cast<int>(longtext.size()) - 2, longtext.c_str(), 12345),
      formatted("%.*s %s", static_cast<int>(longtext.size()) - 2, longtext.c_str(), "beyond"),
  });
  for (const Formatted& c : cases) {
    EXPECT_EQ(c.written, c.printed);
  }
}

#if defined(BRILLOWEN_HAVE_FOPENCOOKIE) || defined(BRILLOWEN_HAVE_FUNOPEN)

// What a stream of the C library's with a read function of the test's own
// does: it hands out text in its first read, which leaves errno at stale,
// then every read fails, setting errno to failure (0: leaving it alone).
struct Failing {
  std::string text;
  int stale;
  int failure;
  bool given = false;
};

long readfailing(void* cookie, char* buffer, std::size_t size) {
  Failing& f = *static_cast<Failing*>(cookie);
  if (!f.given && !f.text.empty()) {
    f.given = true;
    const std::size_t n = std::min(size, f.text.size());
    std::copy_n(f.text.data(), n, buffer);
    errno = f.stale;
    return static_cast<long>(n);
  }
  if (f.failure != 0) {
    errno = f.failure;
  }
  return -1;
}

std::FILE* openfailing(Failing& f) {
#ifdef BRILLOWEN_HAVE_FOPENCOOKIE
  cookie_io_functions_t io{};
  io.read = [](void* cookie, char* buffer, std::size_t size) -> ssize_t {
    return readfailing(cookie, buffer, size);
  };
  return fopencookie(&f, "r", io);
#else
  return funopen(
      &f,
      [](void* cookie, char* buffer, int size) {
        return static_cast<int>(readfailing(cookie, buffer, static_cast<std::size_t>(size)));
      },
      nullptr, nullptr, nullptr);
#endif
}

// What a stream of the C library's with a write function of the test's
// own does: every write fails, the first setting errno to first, the later
// ones to later (0: leaving it alone).
struct Refusing {
  int first;
  int later;
  bool failed = false;
};

long writerefusing(void* cookie) {
  Refusing& r = *static_cast<Refusing*>(cookie);
  const int error = r.failed ? r.later : r.first;
  r.failed = true;
  if (error != 0) {
    errno = error;
  }
  return -1;
}

std::FILE* openrefusing(Refusing& r) {
#ifdef BRILLOWEN_HAVE_FOPENCOOKIE
  cookie_io_functions_t io{};
  io.write = [](void* cookie, const char* /*buffer*/, std::size_t /*size*/) -> ssize_t {
    return writerefusing(cookie);
  };
  return fopencookie(&r, "w", io);
#else
  return funopen(
      &r, nullptr,
      [](void* cookie, const char* /*buffer*/, int /*size*/) {
        return static_cast<int>(writerefusing(cookie));
      },
      nullptr, nullptr);
#endif
}

struct Closer {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, Closer>;

// Everything written to file so far.
std::string contents(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  std::array<char, 4096> buffer{};
  for (std::size_t n = 0; (n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0;) {
    text.append(buffer.data(), n);
  }
  return text;
}

// A failed read of standard input is a failure whatever errno holds: one
// that sets no errno, or leaves the one an earlier call set, is reported
// as an input/output error, never taken for the end of the input.
TEST(StdConsole, AFailedReadEndsPlayWithStatusOneAndItsError) {
  struct Case {
    const char* what;
    std::string text;  // read before the failure
    int stale;         // errno as the earlier calls leave it
    int failure;       // errno as the failed read sets it
    int reported;
  };
  const auto cases = std::to_array<Case>({
      {"a failure at the first read that sets no errno", "", ENOENT, 0, EIO},
      {"a failure that sets no errno after a read that set one", "T\n", ENOENT, 0, EIO},
      {"a failure that sets errno", "T\n", ENOENT, EPERM, EPERM},
  });
  for (const Case& c : cases) {
    Failing f{c.text, c.stale, c.failure};
    const File in(openfailing(f));
    const File out(std::tmpfile());
    const File err(std::tmpfile());
    ASSERT_TRUE(in && out && err) << c.what;
    StdConsole console(in.get(), out.get(), err.get());
    errno = c.stale;
    EXPECT_EQ(play(console, 1), 1) << c.what;
    EXPECT_EQ(contents(err.get()), "brillowen: cannot read standard input: " +
                                       std::string(std::strerror(c.reported)) + "\n")
        << c.what;
    // Up to the failure, a session like any other, on a fresh line at its end.
    EXPECT_EQ(checktranscript(c.text, contents(out.get())), "") << c.what;
  }
}

// A failed write of standard output ends play before it reads an answer,
// with status 1 and the error of the first failure, though later ones set
// no errno: also when a print or a text filled the buffer and failed, and
// the flush found nothing left, and on a stream without a buffer, whose
// failed writes fwrite may not report. A failure that sets no errno is an
// input/output error, whatever an earlier call left in errno.
TEST(StdConsole, AFailedWriteEndsPlayWithStatusOneAndItsError) {
  constexpr int kOwn = -1;  // the C library's own buffering
  struct Case {
    const char* what;
    // How the output stream buffers: kOwn; _IONBF, not at all; or _IOFBF,
    // with a buffer of 16 characters, filled by the welcome's first print,
    // or of 256, which holds the welcome and is filled by the first
    // level's lines, written as they stand.
    int mode;
    std::size_t buffer;
    Refusing refusing;
    int reported;
  };
  const auto cases = std::to_array<Case>({
      {"an error at the first flush", kOwn, 0, {ENOSPC, ENOSPC}, ENOSPC},
      {"no errno at the first flush", kOwn, 0, {0, 0}, EIO},
      {"an error as a print fills the buffer", _IOFBF, 16, {EPIPE, 0}, EPIPE},
      {"no errno as a print fills the buffer", _IOFBF, 16, {0, 0}, EIO},
      {"an error as a text fills the buffer", _IOFBF, 256, {ENOSPC, 0}, ENOSPC},
      {"an error from a stream without a buffer", _IONBF, 0, {ENOSPC, ENOSPC}, ENOSPC},
      {"no errno from a stream without a buffer", _IONBF, 0, {0, 0}, EIO},
  });
  for (Case c : cases) {
    std::array<char, 256> buffer{};  // outlives the stream that uses it
    const File in(std::tmpfile());
    const File out(openrefusing(c.refusing));
    const File err(std::tmpfile());
    ASSERT_TRUE(in && out && err) << c.what;
    std::fputs("T\nT\n", in.get());
    std::rewind(in.get());
    if (c.mode != kOwn) {
      ASSERT_EQ(std::setvbuf(out.get(), c.buffer != 0 ? buffer.data() : nullptr, c.mode, c.buffer),
                0)
          << c.what;
    }
    StdConsole console(in.get(), out.get(), err.get());
    errno = ENOENT;
    EXPECT_EQ(play(console, 1), 1) << c.what;
    EXPECT_EQ(contents(err.get()), dialogue::cannotwrite(c.reported)) << c.what;
    EXPECT_EQ(std::ftell(in.get()), 0) << c.what << ": an answer was read";
  }
}

#endif  // BRILLOWEN_HAVE_FOPENCOOKIE || BRILLOWEN_HAVE_FUNOPEN

}  // namespace
}  // namespace brillowen
