#include "quiz/memory_console.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "quiz/console.h"
#include "quiz/quiz_flow.h"

namespace brillowen {
namespace {

struct Closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, Closer>;

// An output stream collecting into memory.
class Sink {
 public:
  Sink() : file_(open_memstream(&data_, &size_)) {
    if (!file_) {
      throw std::runtime_error("open_memstream failed");
    }
  }
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;
  ~Sink() {
    file_.reset();
    std::free(data_);  // open_memstream allocated it with malloc
  }

  [[nodiscard]] std::FILE* file() const { return file_.get(); }

  std::string text() {
    std::fflush(file_.get());
    return {data_, size_};
  }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  File file_;
};

// An input stream reading the bytes of text, which must outlive it.
File source(std::string_view text) {
  // fmemopen wants a writable buffer even for reading; it is never written.
  File file(fmemopen(const_cast<char*>(text.data()), text.size(), "r"));
  if (!file) {
    throw std::runtime_error("fmemopen failed");
  }
  return file;
}

// Points the console at in and out for its lifetime, then back at the
// process's standard streams.
class Redirect {
 public:
  Redirect(std::FILE* in, std::FILE* out) { console = {in, out}; }
  Redirect(const Redirect&) = delete;
  Redirect& operator=(const Redirect&) = delete;
  ~Redirect() { console = {stdin, stdout}; }
};

}  // namespace

Played playsession(std::string_view input, std::uint32_t seed) {
  const std::string bytes(input);
  const File in = source(bytes);
  Sink out;
  Sink err;
  const Redirect redirect(in.get(), out.file());
  const int status = play(in.get(), out.file(), err.file(), seed);
  return {out.text(), err.text(), status};
}

std::string withconsole(std::string_view input, const std::function<void()>& body) {
  const std::string bytes(input);
  const File in = source(bytes);
  Sink out;
  const Redirect redirect(in.get(), out.file());
  try {
    body();
  } catch (const InputEnded&) {
    // The input ran out: the run is over.
  }
  return out.text();
}

}  // namespace brillowen
