// The client against servers that misbehave on purpose: each test plays one
// on loopback and checks that the download ends, soon and with memory
// bounded, and that the client serves the next download.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "collector/requests/review_requests.h"
#include "platform/http/failures.h"
#include "platform/http/http_client.h"
#include "platform/http/limits.h"
#include "tests/http/allocation_meter.h"
#include "tests/http/scripted_exchange.h"
#include "tests/http/scripted_server.h"
#include "tests/support/expect_failure.h"
#include "tests/support/loopback.h"

namespace platform::http {
namespace {

using tests::support::ExpectFailure;

using std::chrono::milliseconds;

// Waits long enough never to end a test's download, and a deadline short
// enough to end a drip quickly.
constexpr Waits kShortDeadline{milliseconds(5000), milliseconds(5000), milliseconds(300)};
// Pause between the pieces of a drip: far below each wait, so only the
// deadline can end it.
constexpr milliseconds kDripPause{20};
// Pieces a drip sends at most, should the client never close.
constexpr int kDripPieces = 500;

// Returns a step that sends `head`, then `piece` again and again with a pause
// between, until the client goes.
Step Drip(const std::string& head, const std::string& piece) {
  return {head, After::kClose, [piece](const Send& send) {
            for (int i = 0; i < kDripPieces && send(piece); ++i) {
              std::this_thread::sleep_for(kDripPause);
            }
          }};
}

// Returns a step that sends `head`, then `piece` again and again, until
// `most` bytes are out or the client goes.
Step Flood(const std::string& head, const std::string& piece, std::size_t most) {
  return {head, After::kClose, [piece, most](const Send& send) {
            for (std::size_t sent = 0; sent < most && send(piece); sent += piece.size()) {
            }
          }};
}

// Returns `unit` repeated until it is at least `size` bytes long.
std::string Repeated(const std::string& unit, std::size_t size) {
  std::string text;
  text.reserve(size + unit.size());
  while (text.size() < size) text += unit;
  return text;
}

TEST(HostilePeerTest, SplitRequestIsRefusedAndNothingIsSent) {
  // The item page holds a user id that would end the request line and add a
  // header and a request of its own.
  const std::string page = "var userid=1 HTTP/1.1\r\nX-Injected: yes\r\n\r\nGET /smuggled;";
  ScriptedServer server({{Ok(page)}, {Ok("after")}});
  HttpClient client;
  const std::string rating_service = "127.0.0.1:" + std::to_string(server.port());
  const std::string user_id =
      collector::requests::UserIdOf(client.Get(server.Address("/item.htm?id=7")));
  ExpectFailure<EUnsafeRequest>(
      [&] { client.Get(collector::requests::ReviewListAddress(rating_service, user_id, "7", 1)); },
      "Request not sent: the request target holds a CR byte.");
  // The kept connection carried nothing of it and serves the next download.
  EXPECT_EQ(client.Get(server.Address("/next")), "after");
  const std::vector<Received> requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(ConnectionsOf(requests), (std::vector<int>{0, 0}));
  EXPECT_TRUE(requests[1].bytes.starts_with("GET /next HTTP/1.1\r\n"));
  EXPECT_EQ(requests[1].bytes.find("X-Injected"), std::string::npos);
}

TEST(HostilePeerTest, RefusedRequestsMakeNoConnection) {
  const int listener = tests::support::Listen(0, 1, SOCK_NONBLOCK);
  ASSERT_GE(listener, 0);
  const std::string authority = "127.0.0.1:" + std::to_string(tests::support::PortOf(listener));
  const struct {
    std::string address;
    std::string message;
  } cases[] = {
      {"http://" + authority + "/a\nb", "Request not sent: the request target holds a LF byte."},
      {"http://" + authority + std::string("/a\0b", 4),
       "Request not sent: the request target holds a NUL byte."},
      {"http://" + authority + "\r\nX: 1/", "Request not sent: the Host value holds a CR byte."},
  };
  HttpClient client;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ExpectFailure<EUnsafeRequest>([&] { client.Get(c.address); }, c.message);
  }
  EXPECT_LT(::accept(listener, nullptr, nullptr), 0);  // no connection was made
  ::close(listener);
}

TEST(HostilePeerTest, CookieWithALineBreakIsNotKept) {
  ScriptedServer server({
      {Ok("", "Set-Cookie: bad=x\ry; path=/\r\nSet-Cookie: nul=x" + std::string(1, '\0') +
                  "; path=/\r\nSet-Cookie: good=1; path=/\r\n")},
      {Ok("sent")},
  });
  HttpClient client;
  client.Get(server.Address("/"));
  EXPECT_EQ(client.Get(server.Address("/")), "sent");
  EXPECT_TRUE(server.Requests()[1].bytes.ends_with("\r\nCookie: good=1\r\n\r\n"));
}

// A flood that must end as too large, with the memory the client took for it.
struct FloodCase {
  const char* what;
  Step step;
  std::string message;
  std::size_t limit;
};

// Plays each flood against a new client and checks its failure, the memory
// it cost, and that the client serves the next download.
void ExpectFloodsBounded(std::vector<FloodCase> cases) {
  for (FloodCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedServer server({std::move(c.step), {Ok("next")}});
    HttpClient client;
    const std::string address = server.Address("/");
    {
      const AllocationMeter meter;
      ExpectFailure<EReplyTooLarge>([&] { client.Get(address); }, c.message);
      EXPECT_LT(meter.peak(), 2 * c.limit);
    }
    EXPECT_EQ(client.Get(address), "next");
    EXPECT_EQ(ConnectionsOf(server.Requests()), (std::vector<int>{0, 1}));
  }
}

TEST(HostilePeerTest, HeadFloodsFailWithMemoryBounded) {
  const std::string status = "HTTP/1.1 200 OK\r\n";
  const std::size_t most = 4 * kMaxHeadSize;
  const std::string message = "Reply head too large: over 256 KiB.";
  std::vector<FloodCase> cases;
  cases.push_back(
      {"shortest lines", Flood(status, Repeated("X\n", 4096), most), message, kMaxHeadSize});
  cases.push_back({"short header lines",
                   Flood(status, Repeated("X-Flood: 0123456789\r\n", 4096), most), message,
                   kMaxHeadSize});
  cases.push_back({"names just too long to stay inline",
                   Flood(status, Repeated("ABCDEFGHIJKLMNOP\r\n", 4096), most), message,
                   kMaxHeadSize});
  cases.push_back({"longest lines",
                   Flood(status, "X: " + std::string(kMaxLineLength - 3, 'x') + "\r\n", most),
                   message, kMaxHeadSize});
  cases.push_back({"continuation lines",
                   Flood(status + "X: 1\r\n", Repeated("\tcontinued\r\n", 4096), most), message,
                   kMaxHeadSize});
  cases.push_back({"code 100 heads",
                   Flood("", Repeated("HTTP/1.1 100 Continue\r\nX: 1\r\n\r\n", 4096), most),
                   message, kMaxHeadSize});
  ExpectFloodsBounded(std::move(cases));
}

TEST(HostilePeerTest, BodyFloodsFailWithMemoryBounded) {
  const std::size_t most = kMaxBodySize + 8 * kReceiveBlockSize;
  const std::string message = "Reply body too large: over 64 MiB.";
  const std::string block(kReceiveBlockSize, 'b');
  std::vector<FloodCase> cases;
  cases.push_back({"length of 2^63-1",
                   Flood("HTTP/1.1 200 OK\r\nContent-Length: 9223372036854775807\r\n\r\n",
                         Repeated(block, 1 << 20), most),
                   message, kMaxBodySize});
  cases.push_back({"chunks",
                   Flood("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n",
                         Repeated("8000\r\n" + block + "\r\n", 1 << 20), most),
                   message, kMaxBodySize});
  cases.push_back({"up to the close",
                   Flood("HTTP/1.1 200 OK\r\n\r\n", Repeated(block, 1 << 20), most), message,
                   kMaxBodySize});
  cases.push_back({"failure reply",
                   Flood("HTTP/1.1 404 Not Found\r\n\r\n", Repeated(block, 1 << 20), most), message,
                   kMaxBodySize});
  ExpectFloodsBounded(std::move(cases));
}

TEST(HostilePeerTest, DripsEndAtTheDeadline) {
  const struct {
    const char* what;
    Step step;
  } cases[] = {
      {"body", Drip("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n", "b")},
      {"header lines", Drip("HTTP/1.1 200 OK\r\n", "X: 1\r\n")},
      {"code 100 heads", Drip("", "HTTP/1.1 100 Continue\r\n\r\n")},
      {"failure body", Drip("HTTP/1.1 404 Not Found\r\nContent-Length: 1000\r\n\r\n", "b")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedServer server({c.step, {Ok("next")}});
    HttpClient client(kShortDeadline);
    const std::string address = server.Address("/");
    ExpectFailure<EIdReadTimeout>([&] { client.Get(address); }, "Read Timeout");
    // The connection was closed: the next download comes on a new one.
    EXPECT_EQ(client.Get(address), "next");
    EXPECT_EQ(ConnectionsOf(server.Requests()), (std::vector<int>{0, 1}));
  }
}

TEST(HostilePeerTest, ManyCookiesAreTakenQuicklyAndHeldToTheLimit) {
  // 80,000 cookies for one host, as many to a head as the head limit lets
  // through; the store keeps the newest of them.
  constexpr int kCookies = 80'000;
  // Each line is under 40 bytes of its own.
  constexpr int kPerHead = static_cast<int>(kMaxHeadSize / (40 + kHeadLineCost));
  std::vector<Step> steps;
  for (int first = 0; first < kCookies; first += kPerHead) {
    std::string head;
    for (int n = first; n < std::min(first + kPerHead, kCookies); ++n) {
      head += "Set-Cookie: c" + std::to_string(n) + "=v; path=/\r\n";
    }
    steps.push_back({Ok("", head)});
  }
  steps.push_back({Ok("")});
  ScriptedServer server(steps);
  HttpClient client;
  for (std::size_t i = 0; i < steps.size(); ++i) client.Get(server.Address("/"));

  const std::string last = server.Requests().back().bytes;
  std::string expected;
  for (int n = kCookies - static_cast<int>(cookies::kMaxCookiesPerDomain); n < kCookies; ++n) {
    expected += (expected.empty() ? "c" : "; c") + std::to_string(n) + "=v";
  }
  // The "Cookie" line holds exactly the newest cookies, oldest first.
  EXPECT_EQ(CookieOf(last), expected);
}

TEST(HostilePeerTest, ConnectionWithStrayBytesIsReplaced) {
  // Each server sends stray bytes behind its first reply: with it, a moment
  // later, or a moment later and then closes.
  const std::string stray = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nstray";
  const auto later = [stray](const Send& send) {
    std::this_thread::sleep_for(milliseconds(50));
    send(stray);
  };
  const struct {
    const char* what;
    Step first;
  } cases[] = {
      {"with the reply", {Ok("first") + stray}},
      {"later", {Ok("first"), After::kKeep, later}},
      {"later, then closed", {Ok("first"), After::kClose, later}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedServer server({c.first, {Ok("second")}});
    HttpClient client;
    EXPECT_EQ(client.Get(server.Address("/")), "first");
    server.WaitForSteps(1);
    EXPECT_EQ(client.Get(server.Address("/")), "second");
    EXPECT_EQ(ConnectionsOf(server.Requests()), (std::vector<int>{0, 1}));
  }
}

TEST(HostilePeerTest, UnknownSchemeStillBecomesThePreviousRequest) {
  ScriptedServer server({{Ok("first")}});
  HttpClient client;
  EXPECT_EQ(client.Get(server.Address("/a/b")), "first");
  ExpectFailure<EIdUnknownProtocol>([&] { client.Get("ftp://no-such-host.invalid/dir/f"); }, "");
  // A relative address now goes to the failed download's host, not to the
  // server before it.
  ExpectFailure<EIdSocketError>([&] { client.Get("x"); },
                                "Socket Error # 11001\r\nHost not found.");
  EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
}  // namespace platform::http
