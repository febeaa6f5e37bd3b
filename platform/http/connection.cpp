/*
 * Opens a non-blocking IPv4 TCP socket, connects it within a bounded wait, and sends and receives
 * on it through poll. Each blocking step tries the system call, waits in WaitFor on EAGAIN or
 * EINPROGRESS, and retries after EINTR, so no step blocks longer than the caller's wait. System
 * errors become EIdSocketError with a Windows-sockets number; running out of time becomes the
 * timed-out socket error on connect and send, or EIdReadTimeout on receive. Send marks the socket
 * so that the next Receive polls before its first recv.
 */
#include "platform/http/connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "platform/ascii/ascii_text.h"
#include "platform/http/failures.h"
#include "platform/http/limits.h"
#include "platform/http/socket_errors.h"

namespace platform::http {
namespace {

constexpr char kLoopbackName[] = "LOCALHOST";
constexpr char kLoopbackAddress[] = "127.0.0.1";

// Throws the socket error of the errno value in force.
[[noreturn]] void ThrowErrno() { throw EIdSocketError(SocketErrorOfErrno(errno)); }

// Returns the IPv4 address of a host: "LOCALHOST" is the loopback address, a
// dotted number stands for itself, any other name is looked up.
in_addr AddressOf(std::string_view host) {
  in_addr address{};
  const std::string name = ascii::EqualsIgnoringCase(host, kLoopbackName)
                               ? std::string(kLoopbackAddress)
                               : std::string(host);
  // A name that looks dotted but that inet_pton refuses falls through to the lookup.
  if (ascii::IsDottedIpv4(name) && inet_pton(AF_INET, name.c_str(), &address) == 1) return address;

  addrinfo hints{};
  // Only IPv4 results are asked for, because the socket is AF_INET.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int result = getaddrinfo(name.c_str(), nullptr, &hints, &found);
  if (result != 0) throw EIdSocketError(SocketErrorOfResolver(result, errno));
  // Frees the lookup list on every way out, the final throw included.
  const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owner(found, freeaddrinfo);
  for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
    // The size check keeps memcpy from reading past a shorter address; the first IPv4 entry wins.
    if (entry->ai_family == AF_INET && entry->ai_addrlen >= sizeof(sockaddr_in)) {
      sockaddr_in ipv4{};
      std::memcpy(&ipv4, entry->ai_addr, sizeof ipv4);
      return ipv4.sin_addr;
    }
  }
  throw EIdSocketError(kWsaHostNotFound);
}

// Returns the wait as poll's milliseconds.
int PollMilliseconds(std::chrono::milliseconds wait) {
  // poll takes int milliseconds; capping at 1,000,000,000 keeps the cast within int.
  constexpr std::chrono::milliseconds kLongest{1'000'000'000};
  return static_cast<int>(std::min(wait, kLongest).count());
}

}  // namespace

Connection::Connection(std::string_view host, int port, std::chrono::milliseconds connect_wait) {
  const in_addr address = AddressOf(host);
  // Checked after the lookup, so an unknown host is reported first; a written port that PortNumber
  // refused arrives here as -1.
  if (port < 1) throw EIdSocketError(kWsaAddressNotAvailable);

  // Non-blocking so connect returns at once and poll enforces the wait; CLOEXEC keeps the socket
  // out of child processes.
  socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (socket_ < 0) ThrowErrno();
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(static_cast<std::uint16_t>(port));
  peer.sin_addr = address;

  try {
    if (::connect(socket_, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
      if (errno != EINPROGRESS) ThrowErrno();
      if (!WaitFor(POLLOUT, connect_wait)) throw EIdSocketError(kWsaTimedOut);
      int error = 0;
      socklen_t length = sizeof error;
      // Writability only says the connect ended; SO_ERROR tells whether it succeeded, showing a
      // refused connection.
      if (getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) ThrowErrno();
      if (error != 0) throw EIdSocketError(SocketErrorOfErrno(error));
    }
  } catch (...) {
    ::close(socket_);
    // A throwing constructor runs no destructor, so the socket is closed here.
    throw;
  }
}

Connection::~Connection() {
  if (socket_ >= 0) ::close(socket_);
}

bool Connection::WaitFor(short events, std::chrono::milliseconds wait) {
  pollfd entry{socket_, events, 0};
  for (;;) {
    // After EINTR the full wait starts again.
    const int ready = ::poll(&entry, 1, PollMilliseconds(wait));
    if (ready > 0) return true;
    if (ready == 0) return false;
    if (errno != EINTR) ThrowErrno();
  }
}

void Connection::Send(std::string_view bytes, std::chrono::milliseconds wait) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL makes a closed peer give an EPIPE error instead of a signal that would end the
    // process.
    const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // The wait bounds each stall, not the whole send.
      if (!WaitFor(POLLOUT, wait)) throw EIdSocketError(kWsaTimedOut);
    } else if (errno != EINTR) {
      ThrowErrno();
    }
  }
  request_just_sent_ = true;
}

std::size_t Connection::Receive(char* buffer, std::size_t size, std::chrono::milliseconds wait) {
  // The reply to a request just sent cannot be there yet: waiting first saves
  // a read that would only find nothing.
  if (std::exchange(request_just_sent_, false) && !WaitFor(POLLIN, wait)) throw EIdReadTimeout();
  for (;;) {
    const ssize_t got = ::recv(socket_, buffer, size, 0);
    // A return of 0 is passed on as the peer's close.
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!WaitFor(POLLIN, wait)) throw EIdReadTimeout();
    } else if (errno != EINTR) {
      ThrowErrno();
    }
  }
}

// A close or an error also makes poll report readiness, so any readiness counts as not idle.
bool Connection::Idle() { return !WaitFor(POLLIN, kIdleCheckWait); }

}  // namespace platform::http
