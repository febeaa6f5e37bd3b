#pragma once

#include <chrono>

namespace platform::http {

// The time by which a whole download must have ended, and what it leaves of
// each wait.
class Deadline {
 public:
  using Clock = std::chrono::steady_clock;

  // A deadline that never comes.
  Deadline() = default;
  // The deadline `span` from now.
  explicit Deadline(std::chrono::milliseconds span);

  // Returns whether the deadline has come.
  bool Passed() const { return Clock::now() >= at_; }

  // Returns `wait`, shortened to the time left before the deadline (rounded
  // up to whole milliseconds); zero once it has come.
  std::chrono::milliseconds Cap(std::chrono::milliseconds wait) const;

 private:
  Clock::time_point at_ = Clock::time_point::max();
};

}  // namespace platform::http
