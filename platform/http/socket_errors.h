#pragma once

#include <string>
#include <string_view>

// The Windows-sockets error numbers the failures carry, and the POSIX and
// resolver errors mapped onto them.
namespace platform::http {

inline constexpr int kWsaHostNotFound = 11001;
inline constexpr int kWsaTryAgain = 11002;
inline constexpr int kWsaNoRecovery = 11003;
inline constexpr int kWsaNoData = 11004;
inline constexpr int kWsaAddressNotAvailable = 10049;
inline constexpr int kWsaConnectionReset = 10054;
inline constexpr int kWsaTimedOut = 10060;

// Returns the text of a Windows-sockets error number; empty for a number the
// client has no text for (any outside 10004 to 10066 and 11001 to 11004, and
// the gaps).
std::string_view SocketErrorText(int number);

// Returns the message of a socket error: "Socket Error # ", the number, and
// CR LF and the text when the number has one.
std::string SocketErrorMessage(int number);

// Returns the Windows-sockets number of a POSIX errno value; the errno value
// itself when it has no counterpart.
int SocketErrorOfErrno(int error);

// Returns the Windows-sockets number of a getaddrinfo result; `error` is the
// errno value in force when the result is EAI_SYSTEM.
int SocketErrorOfResolver(int result, int error);

}  // namespace platform::http
