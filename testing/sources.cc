/*
 * Supplies raw draw values from a script, from arithmetic on a state, or from another source while
 * recording them.
 */
#include "testing/sources.h"

#include <string>

namespace brillowen {

std::uint32_t ScriptedSource::next() {
  if (used_ == values_.size()) {
    throw SourceRanOut("the drill drew more than the " + std::to_string(values_.size()) +
                       " values the test scripted");
  }
  return values_[used_++];
}

std::uint32_t TestStream::next() {
  constexpr int kLeft1 = 13;
  constexpr int kRight = 17;
  constexpr int kLeft2 = 5;
  // A zero state would stay zero, hence the constructor's 1 for seed 0. State 1 becomes 8193,
  // 8193, then 270369.
  state_ ^= state_ << kLeft1;
  state_ ^= state_ >> kRight;
  state_ ^= state_ << kLeft2;
  return state_;
}

std::uint32_t RecordingSource::next() {
  const std::uint32_t value = from_.next();
  values_.push_back(value);
  return value;
}

}  // namespace brillowen
