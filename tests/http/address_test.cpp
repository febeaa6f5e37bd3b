/*
 * Checks how request addresses are split into scheme, host, port and request target, and how a
 * relative address takes its host and port from the previous place. Absolute addresses run through
 * a table, and each row is checked field by field. A scheme other than http or https without a
 * port fails in SplitAddress, while PlaceOfAddress turns it into a place without a port.
 * CookiePath is checked on targets whose query holds slashes.
 */
#include "platform/http/address.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/codepage/codepage.h"
#include "platform/http/failures.h"

namespace platform::http {
namespace {

struct SplitCase {
  std::string address;
  std::string host;
  std::string port_text;
  // The port as a number; -1 where its text is zero, over 65535 or not all digits, while port_text
  // keeps the text as written.
  int port;
  std::string target;
};

// The rows show scheme names matched in any case, the user part before "@" dropped, the fragment
// cut off, backslashes read as slashes, https defaulting to 443 and a missing path becoming "/".
const SplitCase kSplitCases[] = {
    {"http://item.taobao.com/item.htm?id=5", "item.taobao.com", "80", 80, "/item.htm?id=5"},
    {"HTTP://Host.Example", "Host.Example", "80", 80, "/"},
    {"http://h:8080/a?b#frag", "h", "8080", 8080, "/a?b"},
    {"http://h/#only-fragment", "h", "80", 80, "/"},
    {"http://user:secret@h:81/p", "h", "81", 81, "/p"},
    {"http://h:80/p", "h", "80", 80, "/p"},
    {"http://h:080/p", "h", "080", 80, "/p"},
    {"http://h:0/p", "h", "0", -1, "/p"},
    {"http://h:99999/p", "h", "99999", -1, "/p"},
    {"http://h:x1/p", "h", "x1", -1, "/p"},
    {"https://h/p", "h", "443", 443, "/p"},
    {"ftp://h:21/p", "h", "21", 21, "/p"},
    {"http:\\\\h\\a\\b", "h", "80", 80, "/a/b"},
    {"http://h/a?q=1/2", "h", "80", 80, "/a?q=1/2"},
};

TEST(SplitAddressTest, AbsoluteAddresses) {
  for (const SplitCase& c : kSplitCases) {
    SCOPED_TRACE(c.address);
    const RequestPlace place = SplitAddress(c.address, std::nullopt);
    EXPECT_EQ(place.host, c.host);
    EXPECT_EQ(place.port_text, c.port_text);
    EXPECT_EQ(place.port, c.port);
    EXPECT_EQ(place.target, c.target);
  }
}

TEST(SplitAddressTest, BackslashOnASecondByteStays) {
  // 0x81 0x5C is one character of code page 936; the 0x5C is not a "\".
  const RequestPlace place = SplitAddress("http://h/\x81\\\\x", std::nullopt);
  // The first backslash stays as the second byte of the 0x81 character, and only the one after it
  // turns into a slash.
  EXPECT_EQ(place.target, "/\x81\\/x");
}

TEST(SplitAddressTest, OtherSchemeWithoutPortFailsWithEmptyMessage) {
  try {
    SplitAddress("ftp://h/p", std::nullopt);
    FAIL() << "no failure";
  } catch (const EIdUnknownProtocol& failure) {
    EXPECT_EQ(failure.message(), "");
    EXPECT_STREQ(failure.kind(), "EIdUnknownProtocol");
  }
}

TEST(SplitAddressTest, RelativeAddressesGoToThePreviousHostAndPort) {
  // The slash inside the query "x=/y" does not count, so relative names resolve against the folder
  // "/dir/".
  const RequestPlace previous = SplitAddress("http://Prev:8080/dir/page.htm?x=/y", std::nullopt);
  struct Case {
    std::string address;
    std::string target;
  } cases[] = {{"/abs?q", "/abs?q"}, {"rel.htm?a#f", "/dir/rel.htm?a"}, {"", "/dir/"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const RequestPlace place = SplitAddress(c.address, previous);
    EXPECT_EQ(place.host, "Prev");
    EXPECT_EQ(place.port, 8080);
    EXPECT_EQ(place.port_text, "8080");
    EXPECT_EQ(place.target, c.target);
  }
  // The host and port carry over but not the scheme, so a relative address after an https place
  // goes out as http on port 80.
  const RequestPlace after_https = SplitAddress("/x", SplitAddress("https://s/", std::nullopt));
  EXPECT_EQ(after_https.port, 80);
  EXPECT_EQ(after_https.port_text, "80");
  EXPECT_FALSE(IsHttps(after_https.scheme));

  // With no previous place the host stays empty and the name gets a leading "/".
  const RequestPlace first = SplitAddress("page", std::nullopt);
  EXPECT_EQ(first.host, "");
  EXPECT_EQ(first.target, "/page");
}

TEST(PlaceOfAddressTest, OtherSchemeWithoutPortIsAPlaceWithoutPort) {
  const RequestPlace unknown = PlaceOfAddress("ftp://Files/dir/f.txt", std::nullopt);
  EXPECT_FALSE(HasPort(unknown));
  EXPECT_EQ(unknown.host, "Files");
  EXPECT_EQ(unknown.target, "/dir/f.txt");
  // A relative address goes to its host as http, on port 80.
  const RequestPlace next = PlaceOfAddress("g.htm", unknown);
  EXPECT_TRUE(HasPort(next));
  EXPECT_EQ(next.host, "Files");
  EXPECT_EQ(next.port, 80);
  EXPECT_EQ(next.port_text, "80");
  EXPECT_EQ(next.target, "/dir/g.htm");
}

TEST(CookiePathTest, EndsAtTheLastSlashInFrontOfTheQuery) {
  // Only the part before "?" is searched, so the slashes in the query leave just "/".
  EXPECT_EQ(CookiePath("/feedRateList.htm?callback=x&a=/b/"), "/");
  EXPECT_EQ(CookiePath("/a/b/c.htm"), "/a/b/");
  EXPECT_EQ(CookiePath("/a/b/"), "/a/b/");
}

}  // namespace
}  // namespace platform::http
