#include "platform/http/input_buffer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/http/failures.h"

namespace platform::http {
namespace {

// Room for the longest line with its CR, and one whole receive block behind it.
constexpr std::size_t kBufferSize = kMaxLineLength + 2 + kReceiveBlockSize;

// Returns a + b, or the largest size when that does not fit.
std::size_t SaturatingSum(std::size_t a, std::size_t b) {
  return b > std::numeric_limits<std::size_t>::max() - a ? std::numeric_limits<std::size_t>::max()
                                                         : a + b;
}

// Makes room in `out` for at least `needed` bytes: twice its room, as a
// string grows, but never more than `ceiling`, and `ceiling` at once when the
// doubling after this one would pass it, so that the room ends at the
// ceiling instead of near twice it. A string's own growth always doubles, so
// the room is taken in a new string of exactly that size.
void MakeRoom(std::string& out, std::size_t needed, std::size_t ceiling) {
  if (needed <= out.capacity()) return;
  std::size_t room = std::max(SaturatingSum(out.capacity(), out.capacity()), needed);
  if (room > ceiling / 2) room = std::max(ceiling, needed);
  std::string bigger;
  bigger.reserve(room);
  bigger.append(out);
  out.swap(bigger);
}

}  // namespace

bool InputBuffer::Fill() {
  if (closed_) return false;
  if (buffer_.empty()) buffer_.resize(kBufferSize);
  if (start_ == end_) {
    start_ = end_ = 0;
  } else if (buffer_.size() - end_ < kReceiveBlockSize) {
    std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
  }
  const std::size_t got = source_->Receive(
      buffer_.data() + end_, std::min(buffer_.size() - end_, kReceiveBlockSize), NextWait());
  if (got == 0) closed_ = true;
  end_ += got;
  return got > 0;
}

std::optional<std::string> InputBuffer::ReadLine() {
  for (;;) {
    const char* pending = buffer_.data() + start_;
    const std::size_t size = end_ - start_;
    const void* lf =
        size > scanned_ ? std::memchr(pending + scanned_, '\n', size - scanned_) : nullptr;
    if (lf != nullptr) {
      std::size_t length = static_cast<std::size_t>(static_cast<const char*>(lf) - pending);
      start_ += length + 1;
      scanned_ = 0;
      if (length > 0 && pending[length - 1] == '\r') --length;
      if (length > kMaxLineLength) throw EIdReadLnMaxLineLengthExceeded();
      return std::string(pending, length);
    }
    scanned_ = size;
    // Past the limit even if the next byte is the LF behind a CR.
    if (size > kMaxLineLength + 1) throw EIdReadLnMaxLineLengthExceeded();
    if (!Fill()) {
      if (size == 0) return std::nullopt;
      std::string rest(buffer_.data() + start_, size);
      start_ = end_;
      scanned_ = 0;
      return rest;
    }
  }
}

std::chrono::milliseconds InputBuffer::NextWait() const {
  if (deadline_.Passed()) throw EIdReadTimeout();
  return deadline_.Cap(wait_);
}

std::size_t InputBuffer::ReceiveOnto(std::string& out, std::size_t most, std::size_t ceiling) {
  const std::size_t used = out.size();
  const std::size_t block = std::min(most, kReceiveBlockSize);
  const std::chrono::milliseconds wait = NextWait();
  MakeRoom(out, used + block, ceiling);
  out.resize(used + block);
  std::size_t got = 0;
  try {
    got = source_->Receive(out.data() + used, block, wait);
  } catch (...) {
    out.resize(used);
    throw;
  }
  out.resize(used + got);
  if (got == 0) closed_ = true;
  return got;
}

std::size_t InputBuffer::ReadInto(std::string& out, std::size_t count, std::size_t most_size) {
  const std::size_t from_buffer = std::min(count, end_ - start_);
  // Room for what the claim allows and what can arrive in the next block,
  // so a length far beyond what the server sends costs nothing.
  MakeRoom(out, out.size() + std::min(count, from_buffer + kReceiveBlockSize), most_size);
  out.append(buffer_.data() + start_, from_buffer);
  start_ += from_buffer;
  scanned_ = 0;
  std::size_t done = from_buffer;
  while (done < count && !closed_) {
    done += ReceiveOnto(out, count - done, most_size);
  }
  return done;
}

}  // namespace platform::http
