// Test support: sources of raw values for the draws that a test chooses or
// watches, in place of the program's generator.
#ifndef BRILLOWEN_TESTING_SOURCES_H_
#define BRILLOWEN_TESTING_SOURCES_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "glossary/glossary.h"

namespace brillowen {

// Thrown when a ScriptedSource is asked for more values than it holds.
struct SourceRanOut : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Hands out the values it was given, in order, and throws SourceRanOut
// once they are used up: a test that draws more than it scripted fails at
// once, and says so.
class ScriptedSource final : public Source {
 public:
  explicit ScriptedSource(std::vector<std::uint32_t> values) : values_(std::move(values)) {}
  std::uint32_t next() override;

  // The values handed out so far, and how many are left.
  [[nodiscard]] std::span<const std::uint32_t> handedout() const {
    return std::span(values_).first(used_);
  }
  [[nodiscard]] std::size_t left() const { return values_.size() - used_; }

 private:
  std::vector<std::uint32_t> values_;
  std::size_t used_ = 0;
};

// The tests' own pseudo-random stream (xorshift32), the same on every
// platform and whatever generator the program uses, so that a fuzz seed or
// a test session plays the same questions wherever it runs.
class TestStream final : public Source {
 public:
  explicit TestStream(std::uint32_t seed) : state_(seed == 0 ? 1 : seed) {}
  std::uint32_t next() override;

 private:
  std::uint32_t state_;
};

// Passes on the values of another source and keeps every value it handed
// out, for a judge to decide the draws from.
class RecordingSource final : public Source {
 public:
  explicit RecordingSource(Source& from) : from_(from) {}
  std::uint32_t next() override;

  [[nodiscard]] const std::vector<std::uint32_t>& values() const { return values_; }

 private:
  Source& from_;
  std::vector<std::uint32_t> values_;
};

}  // namespace brillowen

#endif  // BRILLOWEN_TESTING_SOURCES_H_
