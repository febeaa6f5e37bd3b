#include "platform/http/deadline.h"

#include <algorithm>

namespace platform::http {

Deadline::Deadline(std::chrono::milliseconds span) {
  const Clock::time_point now = Clock::now();
  // A span beyond what the clock can count from now is no deadline at all.
  if (span < std::chrono::ceil<std::chrono::milliseconds>(Clock::time_point::max() - now)) {
    at_ = now + span;
  }
}

std::chrono::milliseconds Deadline::Cap(std::chrono::milliseconds wait) const {
  if (at_ == Clock::time_point::max()) return wait;
  const Clock::time_point now = Clock::now();
  if (now >= at_) return std::chrono::milliseconds::zero();
  return std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(at_ - now));
}

}  // namespace platform::http
