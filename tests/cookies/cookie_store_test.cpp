/*
 * Drives CookieStore through Receive or ReceiveOne from one host, then CookieHeader for a request
 * host, path and time, and checks the header text and the stored list. A table covers single reply
 * heads. Separate tests follow expiry removal, replacement, cookies shared between hosts, and the
 * per-domain and whole-store limits, where the store's order shows which cookie was evicted.
 */
#include "platform/cookies/cookie_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::cookies {
namespace {

using Clock = std::chrono::system_clock;
using std::chrono::seconds;

// 2026-12-16 09:00:00 UTC.
const Clock::time_point kNow = Clock::time_point(seconds(1797411600));
// kPast lies before kNow and kFuture after it, written in the dashed date form.
constexpr char kPast[] = "Tue, 15 Dec 2026 09:00:00 GMT";
constexpr char kFuture[] = "Fri, 17-Dec-2027 09:00:00 GMT";

// One reply head's cookies from `receive_host`, then one request.
struct Case {
  // Label printed when the case fails.
  const char* what;
  std::vector<std::string> set_cookies;
  std::string receive_host;
  std::string request_host;
  std::string request_path;
  // Expected header text; empty when nothing is sent.
  std::string cookie_header;
};

const std::string kWww = "www.taobao.com";
const std::string kRate = "rate.taobao.com";

// Every cookie needs path=/ to be sent, since a missing or empty path matches nothing. Names are
// compared without letter case on replacement: the stored cookie keeps its place and first name
// but takes the new value, path, secure flag and expiry. The same name in another domain is kept
// apart. Longer paths go first, with ties in receipt order. Secure and empty-valued cookies are
// kept but never sent here; values with CR, LF or NUL are dropped and replace nothing.
const Case kCases[] = {
    {"with a path", {"a=1; path=/"}, kWww, kWww, "/", "a=1"},
    {"without a path", {"a=1"}, kWww, kWww, "/", ""},
    {"with an empty path", {"a=1; path="}, kWww, kWww, "/", ""},
    {"secure", {"a=1; path=/; secure"}, kWww, kWww, "/", ""},
    {"empty value", {"a=; path=/", "b=2; path=/"}, kWww, kWww, "/", "b=2"},
    {"value with quotes", {R"(a="x=y z"; path=/)"}, kWww, kWww, "/", R"(a="x=y z")"},
    {"path with quotes", {R"(a=1; path="/")"}, kWww, kWww, "/", "a=1"},
    {"path with two quotes each side", {R"(a=1; path=""/"")"}, kWww, kWww, "/", ""},
    {"max-age 0", {"a=1; path=/; max-age=0"}, kWww, kWww, "/", ""},
    {"max-age in the future", {"a=1; path=/; max-age=60"}, kWww, kWww, "/", "a=1"},
    {"negative max-age", {"a=1; path=/; max-age=-5"}, kWww, kWww, "/", ""},
    {"expires in the past", {std::string("a=1; path=/; expires=") + kPast}, kWww, kWww, "/", ""},
    {"expires in the future",
     {std::string("a=1; path=/; expires=") + kFuture},
     kWww,
     kWww,
     "/",
     "a=1"},
    {"expires unreadable", {"a=1; path=/; expires=next week"}, kWww, kWww, "/", ""},
    {"expires before max-age",
     {std::string("a=1; path=/; max-age=60; expires=") + kPast},
     kWww,
     kWww,
     "/",
     ""},
    {"same name, later wins", {"a=1; path=/", "a=2; path=/"}, kWww, kWww, "/", "a=2"},
    {"same name in another letter case",
     {"SID=1; path=/", "sid=2; path=/"},
     kWww,
     kWww,
     "/",
     "SID=2"},
    {"replaced cookie keeps its place",
     {"a=1; path=/", "b=2; path=/", "A=3; path=/"},
     kWww,
     kWww,
     "/",
     "a=3; b=2"},
    {"replacement takes the new path", {"a=1; path=/", "a=2; path=/x/"}, kWww, kWww, "/", ""},
    {"replacement takes the secure flag",
     {"a=1; path=/; secure", "a=2; path=/"},
     kWww,
     kWww,
     "/",
     "a=2"},
    {"same name, other domain",
     {"a=1; path=/", "a=2; path=/; domain=.taobao.com"},
     kWww,
     kWww,
     "/",
     "a=1; a=2"},
    {"longer path first",
     {"a=1; path=/", "b=2; path=/x/y/", "c=3; path=/x/", "d=4; path=/"},
     kWww,
     kWww,
     "/x/y/",
     "b=2; c=3; a=1; d=4"},
    {"path not in front of the request's", {"a=1; path=/x/"}, kWww, kWww, "/", ""},
    {"path compared in letter case", {"a=1; path=/X/"}, kWww, kWww, "/x/", ""},
    // Domains on receipt: exact, letter case included.
    {"leading dot reaches a sibling", {"a=1; path=/; domain=.taobao.com"}, kWww, kRate, "/", "a=1"},
    {"no domain stays with its host", {"a=1; path=/"}, kWww, kRate, "/", ""},
    {"domain without the dot", {"a=1; path=/; domain=taobao.com"}, kWww, kWww, "/", ""},
    {"domain in another letter case", {"a=1; path=/; domain=.TAOBAO.com"}, kWww, kWww, "/", ""},
    {"domain two levels up", {"a=1; path=/; domain=.taobao.com"}, "a.b.taobao.com", kWww, "/", ""},
    {"domain of another site", {"a=1; path=/; domain=.tmall.com"}, kWww, "www.tmall.com", "/", ""},
    {"dotted IPv4 host, own domain",
     {"a=1; path=/; domain=10.0.0.1"},
     "10.0.0.1",
     "10.0.0.1",
     "/",
     "a=1"},
    {"dotted IPv4 host, dotted domain",
     {"a=1; path=/; domain=.0.0.1"},
     "10.0.0.1",
     "10.0.0.1",
     "/",
     ""},
    {"dotted IPv4 domain from a name", {"a=1; path=/; domain=10.0.0.1"}, kWww, "10.0.0.1", "/", ""},
    // Hosts on sending: any letter case.
    {"host in another letter case", {"a=1; path=/"}, "WWW.TaoBao.com", kWww, "/", "a=1"},
    {"line break in the value",
     {"a=x\ry; path=/", "b=x\ny; path=/", "c=1; path=/"},
     kWww,
     kWww,
     "/",
     "c=1"},
    {"NUL in the name", {std::string("a\0b=1; path=/", 13), "c=1; path=/"}, kWww, kWww, "/", "c=1"},
    {"dropped cookie does not replace",
     {"a=1; path=/", "a=2; path=/; domain=.tmall.com"},
     kWww,
     kWww,
     "/",
     "a=1"},
};

TEST(CookieStoreTest, ReceiveThenSend) {
  for (const Case& c : kCases) {
    // A fresh store per case, so no cookie carries over from one case into the next.
    CookieStore store;
    store.Receive(c.set_cookies, c.receive_host, kNow);
    EXPECT_EQ(store.CookieHeader(c.request_host, c.request_path, kNow), c.cookie_header) << c.what;
  }
}

// Neither an empty store nor an empty receipt list sends anything, not even a separator.
TEST(CookieStoreTest, EmptyStoreSendsNothing) {
  CookieStore store;
  EXPECT_EQ(store.CookieHeader(kWww, "/", kNow), "");
  store.Receive({}, kWww, kNow);
  EXPECT_EQ(store.CookieHeader(kWww, "/", kNow), "");
}

TEST(CookieStoreTest, CookiesNeverSentAreStillKept) {
  CookieStore store;
  // Nothing is sent: "a" has no path, "b" has an empty value and "c" is secure, yet all three are
  // stored.
  store.Receive({"a=1", "b=; path=/", "c=3; path=/; secure"}, kWww, kNow);
  EXPECT_EQ(store.CookieHeader(kWww, "/", kNow), "");
  EXPECT_EQ(store.cookies().size(), 3u);
}

TEST(CookieStoreTest, ExpiredCookiesAreRemovedBeforeSending) {
  CookieStore store;
  // max-age=0 gives b an expiry of min(), so the next CookieHeader removes it.
  store.Receive({"a=1; path=/; max-age=60", "b=2; path=/; max-age=0", "c=3; path=/"}, kWww, kNow);
  // Removed also when it would not go to this host.
  store.Receive({"d=4; path=/; max-age=0"}, kRate, kNow);
  EXPECT_EQ(store.CookieHeader(kWww, "/", kNow), "a=1; c=3");
  EXPECT_EQ(store.cookies().size(), 2u);
  EXPECT_EQ(store.CookieHeader(kWww, "/", kNow + seconds(59)), "a=1; c=3");
  // Expired once its expiry lies before the current time, not at it.
  EXPECT_EQ(store.CookieHeader(kWww, "/", kNow + seconds(60)), "a=1; c=3");
  EXPECT_EQ(store.CookieHeader(kWww, "/", kNow + seconds(60) + std::chrono::nanoseconds(1)), "c=3");
  // Removal happens inside CookieHeader, so the size drops to one only after that call.
  EXPECT_EQ(store.cookies().size(), 1u);
}

TEST(CookieStoreTest, ReplacementTakesTheNewExpiry) {
  CookieStore store;
  // A cookie sent again without an expiry lives on.
  store.Receive({"a=1; path=/; max-age=60"}, kWww, kNow);
  // Received at kNow+10s with no expiry, so at kNow+3600s, past the first max-age, "a=2" is still
  // sent.
  store.Receive({"a=2; path=/"}, kWww, kNow + seconds(10));
  EXPECT_EQ(store.CookieHeader(kWww, "/", kNow + seconds(3600)), "a=2");
  // A cookie sent again already expired is gone before the next request.
  store.Receive({"A=3; path=/; expires=" + std::string(kPast)}, kWww, kNow);
  // "A=3" replaced "a" despite the letter case, and its past expiry then removed it during this
  // call, leaving the store empty.
  EXPECT_EQ(store.CookieHeader(kWww, "/", kNow), "");
  EXPECT_TRUE(store.cookies().empty());
}

TEST(CookieStoreTest, CookiesOfOneRequestGoWithLaterOnes) {
  CookieStore store;
  // t is set for the parent domain from one host, so the other host gets it too; received first
  // with the same path, it comes before cna.
  store.Receive({"t=1; path=/; domain=.taobao.com"}, kWww, kNow);
  store.Receive({"cna=x; path=/"}, kRate, kNow + seconds(1));
  EXPECT_EQ(store.CookieHeader(kRate, "/", kNow + seconds(2)), "t=1; cna=x");
  EXPECT_EQ(store.CookieHeader(kWww, "/", kNow + seconds(3)), "t=1");
}

TEST(CookieStoreTest, EachDomainAndTheStoreKeepTheNewestUpToTheirLimits) {
  CookieStore store;
  // One cookie of the parent domain, then one more than a domain may hold.
  store.Receive({"parent=1; path=/; domain=.taobao.com"}, kWww, kNow);
  // Adds c0 through cN with N = kMaxCookiesPerDomain, one more than the host's domain may hold, so
  // c0 is evicted; the parent-domain cookie is counted apart and stays.
  for (std::size_t n = 0; n <= kMaxCookiesPerDomain; ++n) {
    store.ReceiveOne("c" + std::to_string(n) + "=1; path=/", kWww, kNow);
  }
  // Replacing a kept cookie makes no room and keeps its place.
  store.ReceiveOne("C1=2; path=/", kWww, kNow);
  std::vector<Cookie> cookies = store.cookies();
  // The domain's full share plus the parent-domain cookie.
  ASSERT_EQ(cookies.size(), kMaxCookiesPerDomain + 1);
  EXPECT_EQ(cookies[0].name, "parent");
  EXPECT_EQ(cookies[1].name, "c1");  // c0 was the domain's oldest
  EXPECT_EQ(cookies[1].value, "2");
  EXPECT_EQ(cookies.back().name, "c" + std::to_string(kMaxCookiesPerDomain));

  // Past the store's limit, the oldest of all goes first, whatever its
  // domain: here the parent domain's cookie.
  for (std::size_t n = cookies.size(); n < kMaxCookies; ++n) {
    store.ReceiveOne("d=1; path=/", "h" + std::to_string(n) + ".example", kNow);
  }
  ASSERT_EQ(store.cookies().size(), kMaxCookies);
  // One more than the store holds evicts "parent", the oldest, so c1 now leads.
  store.ReceiveOne("last=1; path=/", "last.example", kNow);
  cookies = store.cookies();
  ASSERT_EQ(cookies.size(), kMaxCookies);
  EXPECT_EQ(cookies[0].name, "c1");
  EXPECT_EQ(cookies.back().name, "last");
  // With the parent-domain cookie gone, the other host gets nothing.
  EXPECT_EQ(store.CookieHeader("rate.taobao.com", "/", kNow), "");
}

}  // namespace
}  // namespace platform::cookies
