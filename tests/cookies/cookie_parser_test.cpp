/*
 * Feeds a table of Set-Cookie strings to ParseSetCookie with a fixed host and receipt time, and
 * checks every parsed field of each against the expected one. The cases pin down how blanks,
 * quotes, repeated or unknown attributes and the two expiry attributes are read.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/cookies/cookie.h"

namespace platform::cookies {
namespace {

using Clock = std::chrono::system_clock;

// The receipt time: max-age counts from here, so max-age=60 expects kNow plus 60 seconds.
const Clock::time_point kNow = Clock::time_point(std::chrono::seconds(1797411600));
// Fills the domain whenever no Domain attribute is given.
constexpr std::string_view kHost = "www.taobao.com";

struct Case {
  std::string set_cookie;
  std::string name;
  std::string value;
  // The Domain attribute as written, or kHost without one; an empty Domain attribute stays empty.
  std::string domain;
  // Empty when no path attribute is given or when quote removal leaves nothing.
  std::string path;
  bool secure;
  // nullopt when neither attribute gives a usable value; time_point::min() for a cookie already
  // expired, including an unreadable expires and a zero or negative max-age; time_point::max()
  // when max-age overflows.
  std::optional<Clock::time_point> expiry;
};

// In "  a = 1  " only the item's outer blanks go, and the split at the first "=" then leaves the
// name "a " and the value " 1". A max-age that is not all digits, like "1e3", is ignored, while
// any expires wins over max-age even when it is unreadable.
const Case kCases[] = {
    {"a=1", "a", "1", "www.taobao.com", "", false, std::nullopt},
    // The pair's value stays as sent: quotes, inner "=" and blanks.
    {R"(a="x y")", "a", R"("x y")", "www.taobao.com", "", false, std::nullopt},
    {"a=b=c", "a", "b=c", "www.taobao.com", "", false, std::nullopt},
    {"  a = 1  ; path=/", "a ", " 1", "www.taobao.com", "/", false, std::nullopt},
    {"flag", "flag", "", "www.taobao.com", "", false, std::nullopt},
    {"a=", "a", "", "www.taobao.com", "", false, std::nullopt},
    {"", "", "", "www.taobao.com", "", false, std::nullopt},
    // Attributes: names in any letter case; unknown ones and empty items pass.
    {"a=1; PATH=/x/; Secure; HttpOnly; ; comment=z", "a", "1", "www.taobao.com", "/x/", true,
     std::nullopt},
    {"a=1;path = /x/ ;secure=no", "a", "1", "www.taobao.com", "/x/", true, std::nullopt},
    {"a=1; path=/a; path=/b", "a", "1", "www.taobao.com", "/b", false, std::nullopt},
    // One quote is taken off each end of a path, no more.
    {R"(a=1; path="/x/")", "a", "1", "www.taobao.com", "/x/", false, std::nullopt},
    {R"(a=1; path=""/x/"")", "a", "1", "www.taobao.com", R"("/x/")", false, std::nullopt},
    {R"(a=1; path="/x/)", "a", "1", "www.taobao.com", "/x/", false, std::nullopt},
    {R"(a=1; path=")", "a", "1", "www.taobao.com", "", false, std::nullopt},
    // The domain as written.
    {"a=1; Domain=.Taobao.com", "a", "1", ".Taobao.com", "", false, std::nullopt},
    {"a=1; domain=", "a", "1", "", "", false, std::nullopt},
    // Expiry: "expires" first, else "max-age" from the time of receipt.
    {"a=1; expires=Sun, 06 Nov 1994 08:49:37 GMT", "a", "1", "www.taobao.com", "", false,
     Clock::time_point(std::chrono::seconds(784111777))},
    {"a=1; expires=soon", "a", "1", "www.taobao.com", "", false, Clock::time_point::min()},
    {"a=1; expires=", "a", "1", "www.taobao.com", "", false, Clock::time_point::min()},
    {"a=1; max-age=60", "a", "1", "www.taobao.com", "", false, kNow + std::chrono::seconds(60)},
    {"a=1; Max-Age=0", "a", "1", "www.taobao.com", "", false, Clock::time_point::min()},
    {"a=1; max-age=-1", "a", "1", "www.taobao.com", "", false, Clock::time_point::min()},
    {"a=1; max-age=99999999999999999999999", "a", "1", "www.taobao.com", "", false,
     Clock::time_point::max()},
    {"a=1; max-age=1e3", "a", "1", "www.taobao.com", "", false, std::nullopt},
    {"a=1; max-age=", "a", "1", "www.taobao.com", "", false, std::nullopt},
    {"a=1; max-age=60; expires=Sun, 06 Nov 1994 08:49:37 GMT", "a", "1", "www.taobao.com", "",
     false, Clock::time_point(std::chrono::seconds(784111777))},
    {"a=1; max-age=60; expires=never", "a", "1", "www.taobao.com", "", false,
     Clock::time_point::min()},
};

TEST(ParseSetCookieTest, Cases) {
  for (const Case& c : kCases) {
    const Cookie cookie = ParseSetCookie(c.set_cookie, kHost, kNow);
    EXPECT_EQ(cookie.name, c.name) << c.set_cookie;
    EXPECT_EQ(cookie.value, c.value) << c.set_cookie;
    EXPECT_EQ(cookie.domain, c.domain) << c.set_cookie;
    EXPECT_EQ(cookie.path, c.path) << c.set_cookie;
    EXPECT_EQ(cookie.secure, c.secure) << c.set_cookie;
    EXPECT_EQ(cookie.expiry, c.expiry) << c.set_cookie;
  }
}

}  // namespace
}  // namespace platform::cookies
