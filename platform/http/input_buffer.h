#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/http/byte_source.h"
#include "platform/http/deadline.h"
#include "platform/http/limits.h"

namespace platform::http {

// The reading side of one connection: bytes received but not yet used, and
// the reads a reply needs. Every line of a reply is read here, so the line
// limit is enforced in this one place.
class InputBuffer {
 public:
  explicit InputBuffer(ByteSource& source) : source_(&source) {}

  // Sets the longest wait for each receive from now on.
  void SetWait(std::chrono::milliseconds wait) { wait_ = wait; }

  // Sets the time by which every receive must have ended; each wait is cut
  // to it, and a receive asked for once it has come throws EIdReadTimeout.
  void SetDeadline(Deadline deadline) { deadline_ = deadline; }

  // Returns the next line without its LF and without a CR in front of it.
  // A line cut short by the peer's close comes back as it stands; nothing
  // when the peer has closed and no byte is left. Throws
  // EIdReadLnMaxLineLengthExceeded for a line longer than the limit.
  std::optional<std::string> ReadLine();

  // Appends up to `count` bytes to `out`; fewer only when the peer closes
  // first. `most_size` is the most `out` will ever hold, over this and later
  // reads. Memory grows with what arrives, never with `count` alone: the room
  // of `out` grows by doubling, but never past `most_size`. Returns how many
  // were appended.
  std::size_t ReadInto(std::string& out, std::size_t count, std::size_t most_size);

  // Returns whether the peer has closed the connection.
  bool closed() const { return closed_; }

  // Returns whether bytes have been received that no read has taken yet.
  bool HasPending() const { return start_ < end_; }

 private:
  // Receives one block behind the pending bytes; returns false at the close.
  bool Fill();
  // Appends at most `most` received bytes to `out`, straight from the source,
  // its room held to `ceiling`; returns how many came (0 at the close).
  std::size_t ReceiveOnto(std::string& out, std::size_t most, std::size_t ceiling);
  // Returns the wait for the next receive. Throws EIdReadTimeout once the
  // deadline has come.
  std::chrono::milliseconds NextWait() const;

  ByteSource* source_;
  std::chrono::milliseconds wait_ = kReadWait;
  Deadline deadline_;
  std::string buffer_;  // bytes from start_ to end_ are pending
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  std::size_t scanned_ = 0;  // pending bytes from start_ known to hold no LF
  bool closed_ = false;
};

}  // namespace platform::http
