/*
 * Checks the exact bytes of GET requests built from split addresses, the refusal of CR, LF and NUL
 * in the target, Host and Cookie values, and how long header lines fold at 1024 bytes. LinesOf and
 * Unfolded split a folded header at each CRLF and join it back, so tests can check each line's
 * length and that unfolding restores the value.
 */
#include "platform/http/request_writer.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/http/failures.h"
#include "tests/support/expect_failure.h"

namespace platform::http {
namespace {

// Returns the lines of a folded header line.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  // Each CRLF ends a piece and the search restarts two bytes past it; the tail after the last CRLF
  // is pushed below, so text with no CRLF gives one line.
  for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2) {
    lines.push_back(text.substr(from, at - from));
  }
  lines.push_back(text.substr(from));
  return lines;
}

// Returns the text as a receiver reads it back: every fold becomes one blank.
std::string Unfolded(const std::string& text) {
  std::string result;
  // Each fold line keeps the original blank as its first byte, so joining with nothing between
  // gives back one blank per fold.
  for (const std::string& line : LinesOf(text)) result += line;
  return result;
}

TEST(GetRequestTest, ExactBytesWithAndWithoutCookie) {
  // The expected bytes show the fragment "#x" dropped and the host's letter case kept in Host.
  const RequestPlace place = SplitAddress("http://Rate.Taobao.com/list.htm?a=1#x", std::nullopt);
  EXPECT_EQ(GetRequest(place, ""),
            "GET /list.htm?a=1 HTTP/1.1\r\n"
            "Content-Type: text/html\r\n"
            "Host: Rate.Taobao.com\r\n"
            "Accept: text/html, */*\r\n"
            "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"
            "\r\n");
  // The user info "u:p@" is left out of Host, the port 8080 stays in it, and a non-empty cookie
  // adds a Cookie line before the empty line.
  const RequestPlace with_port = SplitAddress("http://u:p@h:8080", std::nullopt);
  EXPECT_EQ(GetRequest(with_port, "a=1; b=2"),
            "GET / HTTP/1.1\r\n"
            "Content-Type: text/html\r\n"
            "Host: h:8080\r\n"
            "Accept: text/html, */*\r\n"
            "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"
            "Cookie: a=1; b=2\r\n"
            "\r\n");
}

TEST(GetRequestTest, LineBreaksInTheTargetOrAHeaderValueAreRefused) {
  using namespace std::string_literals;
  const struct {
    std::string address;
    std::string cookie;
    std::string message;
  } cases[] = {
      {"http://h/a\rb", "", "Request not sent: the request target holds a CR byte."},
      {"http://h/?id=1\n", "", "Request not sent: the request target holds a LF byte."},
      {"http://h/a\0b"s, "", "Request not sent: the request target holds a NUL byte."},
      {"http://h:80\r\nX: 1/", "", "Request not sent: the Host value holds a CR byte."},
      {"http://h/", "a=1\nX: 1", "Request not sent: the Cookie value holds a LF byte."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    tests::support::ExpectFailure<EUnsafeRequest>(
        [&] { GetRequest(SplitAddress(c.address, std::nullopt), c.cookie); }, c.message);
  }
  // Any other byte goes out as it stands, blanks and high bytes included.
  EXPECT_TRUE(GetRequest(SplitAddress("http://h/?u=1 2\t\x81\x40", std::nullopt), "")
                  .starts_with("GET /?u=1 2\t\x81\x40 HTTP/1.1\r\n"));
}

TEST(HeaderLineTest, LinesUpToTheLimitStayWhole) {
  const std::string value(1024 - 8, 'v');  // "Cookie: " takes 8
  EXPECT_EQ(HeaderLine("Cookie", value), "Cookie: " + value);
  // Here the only blank lies past byte 1024, so the first line is 1025 bytes: "Cookie: " plus 1016
  // v plus "w".
  EXPECT_EQ(HeaderLine("Cookie", value + "w b"), "Cookie: " + value + "w\r\n b");
}

TEST(HeaderLineTest, LongCookieLineFoldsAtBlanksIntoLinesWithinTheLimit) {
  std::string value;
  // About 300 members of some 12 bytes each give a value several times the limit, so it must fold
  // more than once.
  for (int i = 0; i < 300; ++i) value += (i ? "; c" : "c") + std::to_string(i) + "=value";
  const std::string folded = HeaderLine("Cookie", value);
  const std::vector<std::string> lines = LinesOf(folded);
  ASSERT_GT(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("Cookie: c0=value;"));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(lines[i].size(), 1024u);
    EXPECT_NE(lines[i].back(), ' ');
    if (i > 0) {
      // Every continuation starts with " c", so folds fall only at the blank behind a ';'.
      EXPECT_TRUE(lines[i].starts_with(" c")) << lines[i].substr(0, 10);
    }
  }
  EXPECT_EQ(Unfolded(folded), "Cookie: " + value);
}

TEST(HeaderLineTest, FoldsBehindACommaAndLeavesUnbreakableTextWhole) {
  const std::string part(600, 'x');
  // Whole, the line would be 1204 bytes; the fold after the comma leaves 604 and 601 byte lines,
  // and the bare comma gains a blank once unfolded.
  EXPECT_EQ(HeaderLine("X", part + "," + part), "X: " + part + ",\r\n " + part);
  EXPECT_EQ(HeaderLine("X", part + ", " + part), "X: " + part + ",\r\n " + part);
  const std::string unbreakable(2000, 'y');
  // 2003 bytes with no blank or comma stay on one line.
  EXPECT_EQ(HeaderLine("X", unbreakable), "X: " + unbreakable);
  // With no break within the limit, the first one behind it is taken.
  EXPECT_EQ(HeaderLine("X", unbreakable + " z"), "X: " + unbreakable + "\r\n z");
}

}  // namespace
}  // namespace platform::http
