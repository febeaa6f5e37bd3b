#pragma once

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/http/byte_source.h"
#include "platform/http/failures.h"

namespace platform::http {

// Hands out fixed bytes, at most `piece` at a time; then either the close or,
// when `stalls`, a timeout as a silent server would give.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string bytes, std::size_t piece = 1 << 20, bool stalls = false)
      : bytes_(std::move(bytes)), piece_(piece), stalls_(stalls) {}

  std::size_t Receive(char* buffer, std::size_t size, std::chrono::milliseconds wait) override {
    last_wait_ = wait;
    const std::size_t count = std::min({size, piece_, bytes_.size() - at_});
    if (count == 0 && stalls_) throw EIdReadTimeout();
    bytes_.copy(buffer, count, at_);
    at_ += count;
    return count;
  }

  // Returns the wait asked for by the latest receive.
  std::chrono::milliseconds last_wait() const { return last_wait_; }

 private:
  std::string bytes_;
  std::size_t piece_;
  bool stalls_;
  std::size_t at_ = 0;
  std::chrono::milliseconds last_wait_{0};
};

}  // namespace platform::http
