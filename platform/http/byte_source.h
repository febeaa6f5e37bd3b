#pragma once

#include <chrono>
#include <cstddef>

namespace platform::http {

// Where the bytes of a reply come from: a connection, or a buffer in tests
// and fuzzing.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // Receives at most `size` bytes into `buffer` and returns how many came;
  // 0 when the peer has closed. Waits at most `wait` for the first byte, then
  // throws EIdReadTimeout; throws EIdSocketError on an error.
  virtual std::size_t Receive(char* buffer, std::size_t size, std::chrono::milliseconds wait) = 0;
};

}  // namespace platform::http
