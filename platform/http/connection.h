#pragma once

#include <chrono>
#include <string_view>

#include "platform/http/byte_source.h"

namespace platform::http {

// One TCP connection to a host and port.
class Connection : public ByteSource {
 public:
  // Looks the host up and connects, waiting at most `connect_wait`. Throws
  // EIdSocketError (10060 when the wait runs out, 11001 for an unknown host).
  Connection(std::string_view host, int port, std::chrono::milliseconds connect_wait);
  ~Connection() override;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Sends all the bytes, in one write unless the system takes fewer. Throws
  // EIdSocketError.
  void Send(std::string_view bytes, std::chrono::milliseconds wait);

  std::size_t Receive(char* buffer, std::size_t size, std::chrono::milliseconds wait) override;

  // Returns whether nothing waits to be read: no byte, no close and no error
  // from the server. A connection with anything waiting is not clean for a
  // new request: stray bytes would be taken for the next reply.
  bool Idle();

 private:
  // Returns whether the socket became ready for `events` within the wait.
  bool WaitFor(short events, std::chrono::milliseconds wait);

  int socket_ = -1;
  bool request_just_sent_ = false;  // the next receive waits before it reads
};

}  // namespace platform::http
