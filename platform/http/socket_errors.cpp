/*
 * Maps POSIX and resolver errors onto Windows-sockets numbers and turns those numbers into the
 * messages that socket failures carry. Every lookup is a linear scan over one of two constant
 * tables: kErrors ties each number to an errno value and a text, and kAliases adds errno values
 * that share a number already listed. SocketErrorOfErrno and SocketErrorOfResolver produce a
 * number, SocketErrorMessage builds the text from it, and the EIdSocketError constructor joins the
 * two.
 */
#include "platform/http/socket_errors.h"

#include <netdb.h>

#include <cerrno>

#include "platform/codepage/codepage.h"
#include "platform/http/failures.h"

namespace platform::http {
namespace {

// One row of kErrors; a posix of 0 keeps the row out of the errno lookup, so the row is found only
// by its number.
struct ErrorEntry {
  int number;
  int posix;  // 0 when no errno value stands for it
  std::string_view text;
};

// The Windows-sockets numbers from 10004 to 10066 that are in use and those
// of the host-name lookup, the errno value that means the same, and the text
// shown for them.
constexpr ErrorEntry kErrors[] = {
    {10004, EINTR, "Interrupted system call."},
    {10009, EBADF, "Bad file number."},
    {10013, EACCES, "Access denied."},
    {10014, EFAULT, "Bad address."},
    {10022, EINVAL, "Invalid argument."},
    {10024, EMFILE, "Too many open files."},
    {10035, EWOULDBLOCK, "Operation would block."},
    {10036, EINPROGRESS, "Operation now in progress."},
    {10037, EALREADY, "Operation already in progress."},
    {10038, ENOTSOCK, "Socket operation on non-socket."},
    {10039, EDESTADDRREQ, "Destination address required."},
    {10040, EMSGSIZE, "Message too long."},
    {10041, EPROTOTYPE, "Protocol wrong type for socket."},
    {10042, ENOPROTOOPT, "Bad protocol option."},
    {10043, EPROTONOSUPPORT, "Protocol not supported."},
    {10044, ESOCKTNOSUPPORT, "Socket type not supported."},
    {10045, EOPNOTSUPP, "Operation not supported on socket."},
    {10046, EPFNOSUPPORT, "Protocol family not supported."},
    {10047, EAFNOSUPPORT, "Address family not supported by protocol family."},
    {10048, EADDRINUSE, "Address already in use."},
    {10049, EADDRNOTAVAIL, "Cannot assign requested address."},
    {10050, ENETDOWN, "Network is down."},
    {10051, ENETUNREACH, "Network is unreachable."},
    {10052, ENETRESET, "Net dropped connection or reset."},
    {10053, ECONNABORTED, "Software caused connection abort."},
    {10054, ECONNRESET, "Connection reset by peer."},
    {10055, ENOBUFS, "No buffer space available."},
    {10056, EISCONN, "Socket is already connected."},
    {10057, ENOTCONN, "Socket is not connected."},
    {10058, ESHUTDOWN, "Cannot send or receive after socket is closed."},
    {10059, ETOOMANYREFS, "Too many references, cannot splice."},
    {10060, ETIMEDOUT, "Connection timed out."},
    {10061, ECONNREFUSED, "Connection refused."},
    {10062, ELOOP, "Too many levels of symbolic links."},
    {10063, ENAMETOOLONG, "File name too long."},
    {10064, EHOSTDOWN, "Host is down."},
    {10065, EHOSTUNREACH, "No route to host."},
    {10066, ENOTEMPTY, "Directory not empty."},
    {kWsaHostNotFound, 0, "Host not found."},
    {kWsaTryAgain, 0, "Nonauthoritative host not found."},
    {kWsaNoRecovery, 0, "This is a nonrecoverable error."},
    {kWsaNoData, 0, "Valid name, no data record of requested type."},
};

// errno values without a number of their own that mean one of the above.
struct ErrnoAlias {
  int posix;
  int number;
};
// Consulted only when no kErrors row matches; EPIPE, for example, becomes the number of the row
// whose text is "Connection reset by peer."
constexpr ErrnoAlias kAliases[] = {
    {EPIPE, kWsaConnectionReset},
    {EAGAIN, 10035},
    {ENOMEM, 10055},
};

}  // namespace

// The first row with the number wins; the empty result is what lets SocketErrorMessage leave the
// text off.
std::string_view SocketErrorText(int number) {
  for (const ErrorEntry& entry : kErrors) {
    if (entry.number == number) return entry.text;
  }
  return {};
}

// A number without text, such as an errno value passed through unmapped, gives just the prefix and
// the number.
std::string SocketErrorMessage(int number) {
  std::string message = "Socket Error # " + codepage::DecimalText(number);
  const std::string_view text = SocketErrorText(number);
  if (!text.empty()) {
    message += "\r\n";
    message += text;
  }
  return message;
}

// An unmapped errno comes back unchanged, so the result is not always a Windows-sockets number and
// may then have no text.
int SocketErrorOfErrno(int error) {
  for (const ErrorEntry& entry : kErrors) {
    if (entry.posix != 0 && entry.posix == error) return entry.number;
  }
  for (const ErrnoAlias& alias : kAliases) {
    if (alias.posix == error) return alias.number;
  }
  return error;
}

// EAI_MEMORY goes through the ENOMEM alias and EAI_SYSTEM through the errno mapping; any result
// not listed here counts as unrecoverable.
int SocketErrorOfResolver(int result, int error) {
  switch (result) {
    case EAI_NONAME:
    case EAI_NODATA:
    case EAI_ADDRFAMILY:
      return kWsaHostNotFound;
    case EAI_AGAIN:
      return kWsaTryAgain;
    case EAI_FAIL:
      return kWsaNoRecovery;
    case EAI_MEMORY:
      return SocketErrorOfErrno(ENOMEM);
    case EAI_SYSTEM:
      return SocketErrorOfErrno(error);
    default:
      return kWsaNoRecovery;
  }
}

EIdSocketError::EIdSocketError(int last_error)
    : EIdException(SocketErrorMessage(last_error)), last_error_(last_error) {}

}  // namespace platform::http
