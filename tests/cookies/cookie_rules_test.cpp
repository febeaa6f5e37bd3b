/*
 * Checks the domain, path and text rules cookies are held to: whether a received Domain attribute
 * fits the host that sent it, whether a stored domain goes to a request's host, path prefix
 * matching, dotted IPv4 recognition and the ASCII trimming and case folding helpers. Each rule is
 * a table of cases or a list of calls, with the input in the failure message.
 */
#include "platform/cookies/cookie_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ascii/ascii_text.h"

namespace platform::cookies {
namespace {

struct DomainCase {
  std::string domain;
  std::string host;
  // The expected result; the same struct serves both the receipt and the sending tables.
  bool fits;  // on receipt
};

// On receipt the domain must match exactly, letter case included; with a leading "." it reaches
// only hosts one label below it, so ".b.x" fits "a.b.x" while ".x" does not.
const DomainCase kReceiveCases[] = {
    {"www.taobao.com", "www.taobao.com", true},
    {"WWW.taobao.com", "www.taobao.com", false},
    {".taobao.com", "www.taobao.com", true},
    {".Taobao.com", "www.taobao.com", false},
    {"taobao.com", "www.taobao.com", false},
    {".com", "www.taobao.com", false},
    {".taobao.com", "a.b.taobao.com", false},
    {".b.taobao.com", "a.b.taobao.com", true},
    {".other.com", "www.taobao.com", false},
    {"", "www.taobao.com", false},
    // A host without "." is compared whole.
    {"localhost", "localhost", true},
    {".localhost", "localhost", false},
    // A dotted IPv4 domain is taken like one with a leading ".".
    {"1.2.3.4", "www.taobao.com", false},
    {"1.2.3.4", "x.1.2.3.4", false},
    // A dotted IPv4 host takes only itself.
    {"10.0.0.1", "10.0.0.1", true},
    {".0.0.1", "10.0.0.1", false},
    {"0.0.1", "10.0.0.1", false},
    // Not dotted IPv4 numbers, so their hosts count as names.
    {".2.3.4.5", "1.2.3.4.5", true},
    {".0.0.256", "10.0.0.256", true},
};

TEST(DomainFitsHostTest, Cases) {
  for (const DomainCase& c : kReceiveCases) {
    EXPECT_EQ(DomainFitsHost(c.domain, c.host), c.fits) << c.domain << " from " << c.host;
  }
}

const DomainCase kSendCases[] = {
    {"www.taobao.com", "www.taobao.com", true},
    {"www.taobao.com", "WWW.TAOBAO.COM", true},
    {"www.taobao.com", "rate.taobao.com", false},
    {".taobao.com", "rate.taobao.com", true},
    {".taobao.com", "Rate.TaoBao.com", true},
    {".taobao.com", "taobao.com", true},
    {".taobao.com", "a.b.taobao.com", true},
    {".taobao.com", "eviltaobao.com", false},
    {"taobao.com", "rate.taobao.com", true},
    {".taobao.com", "taobao.com.cn", false},
    {"10.0.0.1", "10.0.0.1", true},
    {"10.0.0.1", "110.0.0.1", false},
};

TEST(DomainMatchesHostTest, Cases) {
  for (const DomainCase& c : kSendCases) {
    EXPECT_EQ(DomainMatchesHost(c.domain, c.host), c.fits) << c.domain << " to " << c.host;
  }
}

TEST(PathMatchesTest, PrefixByteForByteAndNeverWithoutAPath) {
  EXPECT_TRUE(PathMatches("/", "/"));
  EXPECT_TRUE(PathMatches("/", "/a/b/"));
  // Prefix only, with no regard for segment bounds: "/a" covers "/ab/".
  EXPECT_TRUE(PathMatches("/a", "/ab/"));
  EXPECT_FALSE(PathMatches("/a/", "/"));
  EXPECT_FALSE(PathMatches("/A/", "/a/"));
  // An empty cookie path matches no request path.
  EXPECT_FALSE(PathMatches("", "/"));
}

TEST(IsDottedIpv4Test, Cases) {
  // Four dot-separated parts of at most three digits, each 0 to 255; a leading zero is allowed
  // within three digits, but "0001" is not.
  for (const char* yes : {"0.0.0.0", "127.0.0.1", "255.255.255.255", "010.1.1.1"}) {
    EXPECT_TRUE(ascii::IsDottedIpv4(yes)) << yes;
  }
  for (const char* no : {"", "1.2.3", "1.2.3.4.5", "1.2.3.256", "1.2.3.4.", ".1.2.3.4", "1..2.3",
                         "1.2.3.a", "0001.2.3.4", "1.2.3.-4", "localhost"}) {
    EXPECT_FALSE(ascii::IsDottedIpv4(no)) << no;
  }
}

TEST(CookieTextTest, TrimAndCase) {
  EXPECT_EQ(ascii::TrimBlanks(" \t a b \t "), "a b");
  EXPECT_EQ(ascii::TrimBlanks("   "), "");
  EXPECT_TRUE(ascii::EqualsIgnoringCase("Max-Age", "max-AGE"));
  EXPECT_FALSE(ascii::EqualsIgnoringCase("path", "paths"));
  // Only ASCII letters fold: bytes of a double-byte character stay apart.
  EXPECT_FALSE(ascii::EqualsIgnoringCase("\xC1", "\xE1"));
}

}  // namespace
}  // namespace platform::cookies
