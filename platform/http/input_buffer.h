#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "http/byte_source.h"
#include "http/limits.h"

namespace http {

// The reading side of one connection: bytes received but not yet used, and
// the reads a reply needs. Every line of a reply is read here, so the line
// limit is enforced in this one place.
class InputBuffer {
 public:
  explicit InputBuffer(ByteSource& source) : source_(&source) {}

  // Sets the longest wait for each receive from now on.
  void SetWait(std::chrono::milliseconds wait) { wait_ = wait; }

  // Returns the next line without its LF and without a CR in front of it.
  // A line cut short by the peer's close comes back as it stands; nothing
  // when the peer has closed and no byte is left. Throws
  // EIdReadLnMaxLineLengthExceeded for a line longer than the limit.
  std::optional<std::string> ReadLine();

  // Appends up to `count` bytes to `out`; fewer only when the peer closes
  // first. Memory grows with what arrives, never with `count` alone.
  // Returns how many were appended.
  std::size_t ReadInto(std::string& out, std::size_t count);

  // Appends every byte up to the peer's close to `out`.
  void ReadToClose(std::string& out);

  // Returns whether the peer has closed the connection.
  bool closed() const { return closed_; }

  // Returns whether bytes have been received that no read has taken yet.
  bool HasPending() const { return start_ < end_; }

 private:
  // Receives one block behind the pending bytes; returns false at the close.
  bool Fill();
  // Appends at most `most` received bytes to `out`, straight from the source;
  // returns how many came (0 at the close).
  std::size_t ReceiveOnto(std::string& out, std::size_t most);

  ByteSource* source_;
  std::chrono::milliseconds wait_ = kReadWait;
  std::string buffer_;  // bytes from start_ to end_ are pending
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  std::size_t scanned_ = 0;  // pending bytes from start_ known to hold no LF
  bool closed_ = false;
};

}  // namespace http
