/*
 * Checks HttpClient end to end against ScriptedServer instances, which play back scripted replies
 * and record each request's bytes and the connection it arrived on. Each test makes Get calls,
 * then compares the recorded requests with RequestBytes and the per-request connection indices
 * from ConnectionsOf. Together these show what the client sends and when it keeps, reuses or
 * reopens a connection. Cookie handling, connection failures, refused schemes, broken replies and
 * timeouts are checked through ExpectFailure, which matches the exception type and message. One
 * test runs inside a private network namespace so that a server can take port 80.
 */
#include "platform/http/http_client.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "collector/requests/review_requests.h"
#include "platform/http/failures.h"
#include "tests/http/private_network.h"
#include "tests/http/scripted_exchange.h"
#include "tests/http/scripted_server.h"
#include "tests/support/expect_failure.h"
#include "tests/support/loopback.h"

namespace platform::http {
namespace {

using tests::support::ExpectFailure;

// The port the review addresses reach when they name none, so the review server must listen on it.
constexpr std::uint16_t kDefaultHttpPort = 80;

// Returns the request the client sends for the target, host and cookies.
std::string RequestBytes(const std::string& target, const std::string& host,
                         const std::string& cookie = "") {
  // Requests are compared byte for byte, so header order and values here must match the client
  // exactly. The Host value is passed in as each test expects it, with or without a port.
  std::string request = "GET " + target +
                        " HTTP/1.1\r\n"
                        "Content-Type: text/html\r\n"
                        "Host: " +
                        host +
                        "\r\n"
                        "Accept: text/html, */*\r\n"
                        "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n";
  // An empty cookie string means the Cookie header is left out, not sent empty; the final blank
  // line ends the head.
  if (!cookie.empty()) request += "Cookie: " + cookie + "\r\n";
  return request + "\r\n";
}

TEST(HttpClientTest, ExactRequestsOverOneKeptConnection) {
  // Each of the three replies leaves the connection open, so all three requests should share
  // connection 0.
  ScriptedServer server({{Ok("first")}, {Ok("")}, {Ok("third")}});
  HttpClient client;
  // The upper-case host is expected back unchanged in the Host header, and the lower-case host in
  // the next Get still reuses the same connection.
  const std::string host = "LOCALHOST:" + std::to_string(server.port());
  // The fragment "#reviews" is not sent: the request target is "/item.htm?id=1".
  EXPECT_EQ(client.Get("http://" + host + "/item.htm?id=1#reviews"), "first");
  // The backslash is sent as a slash, giving the target "/a/b".
  EXPECT_EQ(client.Get("http://localhost:" + std::to_string(server.port()) + "/a\\b"), "");
  EXPECT_EQ(client.Get("next.htm?x"), "third");  // taken against the previous request's folder

  const std::vector<Received> requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  // ConnectionsOf gives, for each request, the index of the connection it came on; all zeros means
  // one kept connection.
  EXPECT_EQ(ConnectionsOf(requests), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(requests[0].bytes, RequestBytes("/item.htm?id=1", host));
  EXPECT_EQ(requests[1].bytes, RequestBytes("/a/b", "localhost:" + std::to_string(server.port())));
  // The previous target "/a/b" has the folder "/a/", so "next.htm?x" becomes "/a/next.htm?x" and
  // keeps the previous host.
  EXPECT_EQ(requests[2].bytes,
            RequestBytes("/a/next.htm?x", "localhost:" + std::to_string(server.port())));
}

TEST(HttpClientTest, ReconnectsWhenTheReplyOrTheServerEndsTheConnection) {
  // In order: close by header; close by the proxy header with other letter case and blanks; an
  // HTTP/1.0 reply without a length, read until the close; a reply after which the server closes
  // silently; explicit keep-alive; then a reply on the same connection.
  ScriptedServer server({
      {Ok("a", "Connection: close\r\n")},
      {Ok("b", "Proxy-Connection:  CLOSE \r\n")},
      {"HTTP/1.0 200 OK\r\n\r\nto the close", After::kClose},
      {Ok("d"), After::kClose},
      {Ok("e", "Connection: keep-alive\r\n")},
      {Ok("f")},
  });
  HttpClient client;
  const std::string address = server.Address("/");
  EXPECT_EQ(client.Get(address), "a");
  EXPECT_EQ(client.Get(address), "b");
  EXPECT_EQ(client.Get(address), "to the close");
  EXPECT_EQ(client.Get(address), "d");
  // The client must then find the kept connection dead on the next Get and open a new one.
  server.WaitForSteps(4);  // the server has closed without saying so
  EXPECT_EQ(client.Get(address), "e");
  EXPECT_EQ(client.Get(address), "f");
  // The first three replies each end their connection, and the server closed after d, so e opens
  // connection 4; e says keep-alive, so f reuses it.
  EXPECT_EQ(ConnectionsOf(server.Requests()), (std::vector<int>{0, 1, 2, 3, 4, 4}));
}

TEST(HttpClientTest, ItemPageOnAnotherPortThenReviewPagesOnPort80) {
  // Review pages go to the default port, which is bound in a network namespace
  // of the test's own: it needs no rights and clashes with nothing else.
  RunInPrivateNetwork([] {
    // The page text is what UserIdOf reads the user id from; the expected review target shows it
    // as userNumId=42.
    ScriptedServer item_server({{Ok("var userid=42;")}});
    // Bound to the default port, which only works inside the namespace RunInPrivateNetwork
    // provides.
    ScriptedServer review_server({{Ok("page 1")}, {Ok("page 2")}}, kDefaultHttpPort);
    HttpClient client;
    const std::string address = item_server.Address("/item.htm?spm=1&id=678");
    const std::string copy = collector::requests::AddressCopy(address);
    const std::string page = client.Get(address);
    const std::string user_id = collector::requests::UserIdOf(page);
    const std::string item_id = collector::requests::ItemIdOf(copy);
    for (std::int32_t n = 1; n <= 2; ++n) {
      EXPECT_EQ(
          client.Get(collector::requests::ReviewListAddress("127.0.0.1", user_id, item_id, n)),
          "page " + std::to_string(n));
    }

    const std::vector<Received> item_requests = item_server.Requests();
    ASSERT_EQ(item_requests.size(), 1u);
    EXPECT_EQ(
        item_requests[0].bytes,
        RequestBytes("/item.htm?spm=1&id=678", "127.0.0.1:" + std::to_string(item_server.port())));
    const std::vector<Received> review_requests = review_server.Requests();
    ASSERT_EQ(review_requests.size(), 2u);
    // Both review pages share one connection, which is separate from the item server's.
    EXPECT_EQ(ConnectionsOf(review_requests), (std::vector<int>{0, 0}));
    // For the default port the Host header carries no ":80", unlike the item request, which names
    // its port.
    EXPECT_EQ(review_requests[1].bytes,
              RequestBytes("/feedRateList.htm?callback=jsonp_reviews_list&userNumId=42"
                           "&auctionNumId=678&siteID=4&currentPageNum=2&rateType="
                           "&orderType=sort_weight&showContent=1&attribute=",
                           "127.0.0.1"));
  });
}

// A 302 and a 404 both throw EIdHTTPProtocolException, yet the connection stays usable and the
// 302's Set-Cookie is kept.
TEST(HttpClientTest, FailureRepliesKeepTheConnectionAndTheirCookies) {
  ScriptedServer server({
      {"HTTP/1.1 302 Found\r\nLocation: http://elsewhere/\r\nSet-Cookie: r=1; path=/\r\n"
       "Content-Length: 0\r\n\r\n"},
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot here!"},
      {Ok("fine")},
  });
  HttpClient client;
  // The redirect is not followed; the failure message is the status line.
  ExpectFailure<EIdHTTPProtocolException>([&] { client.Get(server.Address("/a")); },
                                          "HTTP/1.1 302 Found");
  try {
    client.Get(server.Address("/b"));
    ADD_FAILURE() << "no failure";
  } catch (const EIdHTTPProtocolException& failure) {
    EXPECT_EQ(failure.message(), "HTTP/1.1 404 Not Found");
    // error_code comes from the status line and error_message is the failure reply's body.
    EXPECT_EQ(failure.error_code(), 404);
    EXPECT_EQ(failure.error_message(), "not here!");
  }
  EXPECT_EQ(client.Get(server.Address("/c")), "fine");
  const std::vector<Received> requests = server.Requests();
  EXPECT_EQ(ConnectionsOf(requests), (std::vector<int>{0, 0, 0}));
  // The request for /b carries the cookie set by the 302 reply to /a.
  EXPECT_EQ(CookieOf(requests[1].bytes), "r=1");
}

TEST(HttpClientTest, CookiesAreStoredAndSentForTheLifeOfTheClient) {
  const std::string first_head =
      "Set-Cookie: a=1; path=/\r\n"
      "Set-Cookie: nopath=1\r\n"
      "Set-Cookie: sec=1; path=/; secure\r\n"
      "Set-Cookie: empty=; path=/\r\n"
      "Set-Cookie: gone=1; path=/; max-age=0\r\n"
      "Set-Cookie: dup=1; path=/\r\n"
      "set-cookie: DUP=2; path=/\r\n"
      "Set-Cookie: deep=1; path=/x/\r\n"
      "Set-Cookie: other=1; path=/; domain=example.com\r\n"
      "Set-Cookie2: two=\"2\"; Path=\"/\"\r\n";
  ScriptedServer server(
      {{Ok("run 1", first_head)},
       {Ok("", "Set-Cookie: late=3; path=/; expires=Wed, 01 Jan 2098 00:00:00 GMT\r\n")},
       {Ok("")},
       {Ok("run 2")}});
  HttpClient client;
  client.Get(server.Address("/item.htm"));
  client.Get(server.Address("/list.htm?a=1"));
  client.Get(server.Address("/x/y.htm"));
  client.Get(server.Address("/item.htm"));

  const std::vector<Received> requests = server.Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(CookieOf(requests[0].bytes), "");
  // At /list.htm: a=1 is sent. Cookies without a path, secure, with an empty value, with max-age=0
  // or for another domain are not. The lower-case "set-cookie" header is honoured, and DUP=2
  // replaces dup=1 under the first spelling. The quoted Set-Cookie2 value is kept as written.
  // deep=1 is held back until the path is under /x/.
  EXPECT_EQ(CookieOf(requests[1].bytes), "a=1; dup=2; two=\"2\"");
  // Under /x/ the longer-path cookie deep=1 comes first; late=3 from the second reply comes last.
  EXPECT_EQ(CookieOf(requests[2].bytes), "deep=1; a=1; dup=2; two=\"2\"; late=3");
  // Back at /item.htm deep=1 is left out; all the others persist for the client's life.
  EXPECT_EQ(CookieOf(requests[3].bytes), "a=1; dup=2; two=\"2\"; late=3");
}

TEST(HttpClientTest, LongCookieLineIsFolded) {
  std::string head;
  std::string expected;
  for (int i = 0; i < 40; ++i) {
    // With 43 or 44 bytes per pair and "; " between them, the joined cookie value is about 1,830
    // bytes, well over 1024.
    const std::string pair = "c" + std::to_string(i) + "=" + std::string(40, 'v');
    head += "Set-Cookie: " + pair + "; path=/\r\n";
    expected += (i ? "; " : "") + pair;
  }
  ScriptedServer server({{Ok("", head)}, {Ok("")}});
  HttpClient client;
  client.Get(server.Address("/"));
  client.Get(server.Address("/"));
  const std::string request = server.Requests()[1].bytes;
  // CookieOf must read back the whole value even though the line is folded.
  EXPECT_EQ(CookieOf(request), expected);
  const std::size_t cookie = request.find("Cookie: ");
  const std::size_t first_end = request.find("\r\n", cookie);
  EXPECT_LE(first_end - cookie, 1024u);
  // The first physical line, from "Cookie: " to its CRLF, is at most 1024 bytes, and the next line
  // begins with a space, which marks it as a continuation.
  EXPECT_EQ(request.compare(first_end, 3, "\r\n "), 0);
}

TEST(HttpClientTest, FailuresOfTheConnection) {
  // An address without a host before any download has nowhere to go.
  ExpectFailure<EIdSocketError>([] { HttpClient().Get("item.htm?id=1"); },
                                "Socket Error # 11001\r\nHost not found.");
  // A fresh client each time, so no earlier host or connection plays a part.
  HttpClient client;
  ExpectFailure<EIdSocketError>([&] { client.Get("http://no-such-host.invalid/"); },
                                "Socket Error # 11001\r\nHost not found.");
  ExpectFailure<EIdSocketError>(
      [&] { client.Get("http://127.0.0.1:" + std::to_string(tests::support::FreePort()) + "/"); },
      "Socket Error # 10061\r\nConnection refused.");
  // An unknown scheme fails with an empty message.
  ExpectFailure<EIdUnknownProtocol>([&] { client.Get("ftp://127.0.0.1/"); }, "");
}

TEST(HttpClientTest, HttpsIsRefusedBeforeAnythingIsSent) {
  // The listener is non-blocking, so the accept below fails at once instead of waiting when
  // nothing has connected.
  const int listener = tests::support::Listen(0, 1, SOCK_NONBLOCK);
  ASSERT_GE(listener, 0);

  HttpClient client;
  ExpectFailure<EIdIOHandlerPropInvalid>(
      [&] {
        client.Get("HTTPS://127.0.0.1:" + std::to_string(tests::support::PortOf(listener)) + "/");
      },
      "IOHandler value is not valid");
  EXPECT_LT(::accept(listener, nullptr, nullptr), 0);  // no connection was made
  ::close(listener);
}

TEST(HttpClientTest, BrokenRepliesFailAndTheNextDownloadStartsClean) {
  // In order: a close with no bytes; a header line over the line limit; a head cut off without its
  // blank line; a chunk cut off by the close; then a good reply. Each broken step should cost its
  // own connection.
  ScriptedServer server({
      {"", After::kClose},
      {"HTTP/1.1 200 OK\r\nX: " + std::string(16385, 'x') + "\r\n\r\n"},
      {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n", After::kClose},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab", After::kClose},
      {Ok("fine")},
  });
  HttpClient client;
  const std::string address = server.Address("/");
  ExpectFailure<EIdConnClosedGracefully>([&] { client.Get(address); },
                                         "Connection Closed Gracefully.");
  ExpectFailure<EIdReadLnMaxLineLengthExceeded>([&] { client.Get(address); },
                                                "Max line length exceeded.");
  ExpectFailure<EIdException>([&] { client.Get(address); }, "Undefined situation");
  ExpectFailure<EIdConnClosedGracefully>([&] { client.Get(address); },
                                         "Connection Closed Gracefully.");
  EXPECT_EQ(client.Get(address), "fine");
  // Each failure drops its connection, so five replies use connections 0 to 4.
  EXPECT_EQ(ConnectionsOf(server.Requests()), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(HttpClientTest, SilentServerEndsInATimeout) {
  constexpr Waits kShortWaits{std::chrono::milliseconds(2000), std::chrono::milliseconds(200)};
  // The server sends only the status line and then goes silent, so the read must end when the
  // client's waits run out.
  ScriptedServer server({{"HTTP/1.1 200 OK\r\n", After::kGoSilent}, {Ok("back")}});
  HttpClient client(kShortWaits);
  ExpectFailure<EIdReadTimeout>([&] { client.Get(server.Address("/")); }, "Read Timeout");
  EXPECT_EQ(client.Get(server.Address("/")), "back");
  // After the timeout the client reconnects rather than reusing the stalled connection.
  EXPECT_EQ(ConnectionsOf(server.Requests()), (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace platform::http
