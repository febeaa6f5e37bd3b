/*
 * Checks that EIdSocketError builds "Socket Error # N", followed by CRLF and a text only for
 * numbers that have one, and that POSIX errno values and resolver codes map onto Windows-style
 * socket error numbers.
 */
#include "platform/http/socket_errors.h"

#include <gtest/gtest.h>
#include <netdb.h>

#include <cerrno>

#include "platform/http/failures.h"

namespace platform::http {
namespace {

// Numbers in the gaps of the table, past its end or negative give the bare form with no CRLF.
TEST(SocketErrorMessageTest, NumbersWithAndWithoutText) {
  const struct {
    int number;
    const char* message;
  } cases[] = {
      {11001, "Socket Error # 11001\r\nHost not found."},
      {10061, "Socket Error # 10061\r\nConnection refused."},
      {10060, "Socket Error # 10060\r\nConnection timed out."},
      {10054, "Socket Error # 10054\r\nConnection reset by peer."},
      {10051, "Socket Error # 10051\r\nNetwork is unreachable."},
      {10004, "Socket Error # 10004\r\nInterrupted system call."},
      {10066, "Socket Error # 10066\r\nDirectory not empty."},
      {10005, "Socket Error # 10005"},
      {10067, "Socket Error # 10067"},
      {11002, "Socket Error # 11002\r\nNonauthoritative host not found."},
      {11003, "Socket Error # 11003\r\nThis is a nonrecoverable error."},
      {11004, "Socket Error # 11004\r\nValid name, no data record of requested type."},
      {11005, "Socket Error # 11005"},
      {-3, "Socket Error # -3"},
  };
  for (const auto& c : cases) {
    const EIdSocketError failure(c.number);
    EXPECT_EQ(failure.message(), c.message);
    // The number given comes back unchanged, including -3, which has no text.
    EXPECT_EQ(failure.last_error(), c.number);
    EXPECT_STREQ(failure.kind(), "EIdSocketError");
  }
}

TEST(SocketErrorOfTest, PosixAndResolverErrorsMapOntoWindowsNumbers) {
  EXPECT_EQ(SocketErrorOfErrno(ECONNREFUSED), 10061);
  EXPECT_EQ(SocketErrorOfErrno(ETIMEDOUT), 10060);
  EXPECT_EQ(SocketErrorOfErrno(ECONNRESET), 10054);
  // A broken pipe and a reset by the peer both read as 10054.
  EXPECT_EQ(SocketErrorOfErrno(EPIPE), 10054);
  EXPECT_EQ(SocketErrorOfErrno(ENETUNREACH), 10051);
  EXPECT_EQ(SocketErrorOfErrno(EHOSTUNREACH), 10065);
  EXPECT_EQ(SocketErrorOfResolver(EAI_NONAME, 0), 11001);
  EXPECT_EQ(SocketErrorOfResolver(EAI_AGAIN, 0), 11002);
  // For EAI_SYSTEM the second argument, the errno, decides, so it maps as ECONNREFUSED does above.
  EXPECT_EQ(SocketErrorOfResolver(EAI_SYSTEM, ECONNREFUSED), 10061);
}

}  // namespace
}  // namespace platform::http
