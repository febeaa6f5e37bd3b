#pragma once

#include <cstdint>

// Listening sockets on 127.0.0.1 for the test servers.
namespace tests::support {

// Returns a socket listening on 127.0.0.1 at `port` (0: any free port), with
// SO_REUSEADDR so that a fixed port can be taken again at once; `flags` are
// added to the socket type (SOCK_CLOEXEC, SOCK_NONBLOCK). Returns -1 when the
// port cannot be bound or listened on.
int Listen(std::uint16_t port, int backlog, int flags = 0);

// Returns the port the socket is bound to.
std::uint16_t PortOf(int socket);

// Returns a loopback port that nothing listened on a moment ago.
std::uint16_t FreePort();

}  // namespace tests::support
