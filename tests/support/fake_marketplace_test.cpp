/*
 * Checks the fake marketplace over real loopback sockets with a small blocking client, and checks
 * the shape of the review and item page bodies it serves. The client sends one GET at a time on a
 * single connection and reads exactly one reply per call, so several calls on one Client exercise
 * the server's kept-alive path. The tests then compare status lines, bodies, the request log and
 * the count of accepted connections.
 */
#include "tests/support/fake_marketplace.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace tests::support {
namespace {

// A plain loopback client that reads one reply by its Content-Length.
class Client {
 public:
  explicit Client(std::uint16_t port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // A five-second receive timeout, so Get or ClosedByPeer returns instead of hanging when the
    // server sends nothing.
    const timeval timeout{5, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  }
  ~Client() { ::close(fd_); }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  bool connected() const { return connected_; }

  // Sends a GET of the target; returns the whole reply, head and body.
  std::string Get(const std::string& target) {
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    if (::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) < 0) return "";
    std::string reply;
    std::size_t wanted = std::string::npos;
    // wanted stays npos until the head is complete and carries Content-Length; it then becomes the
    // head end plus 4 plus that length. For a reply with Content-Length 0, reading stops as soon
    // as the head is in.
    while (reply.size() < wanted) {
      char block[4096];
      const ssize_t received = ::recv(fd_, block, sizeof block, 0);
      if (received <= 0) break;
      reply.append(block, static_cast<std::size_t>(received));
      const std::size_t head_end = reply.find("\r\n\r\n");
      const std::size_t length_at = reply.find("Content-Length: ");
      if (head_end != std::string::npos && length_at < head_end) {
        // 16 is the length of "Content-Length: "; stoul stops at the CR after the digits.
        wanted = head_end + 4 + std::stoul(reply.substr(length_at + 16));
      }
    }
    return reply;
  }

  // Returns whether the server has closed the connection.
  bool ClosedByPeer() {
    char byte;
    // recv returns 0 only on an orderly close by the server; received data or an error gives
    // false.
    return ::recv(fd_, &byte, 1, 0) == 0;
  }

 private:
  int fd_;
  bool connected_ = false;
};

std::string BodyOf(const std::string& reply) { return reply.substr(reply.find("\r\n\r\n") + 4); }
std::string StatusLineOf(const std::string& reply) { return reply.substr(0, reply.find("\r\n")); }

std::string ReviewTarget(const std::string& user_id, const std::string& item_id, int page) {
  // The marketplace reads only userNumId, auctionNumId and currentPageNum; the other keys are
  // carried along and ignored.
  return "/feedRateList.htm?callback=jsonp_reviews_list&userNumId=" + user_id +
         "&auctionNumId=" + item_id + "&siteID=4&currentPageNum=" + std::to_string(page) +
         "&rateType=&orderType=sort_weight&showContent=1&attribute=";
}

TEST(ReviewPageBodiesTest, BodiesHaveTheShapeOfTheRatingServiceReply) {
  // "张" is D5 C5; 81 5C is a character whose second byte is "\".
  const std::vector<FakeComment> comments = {{"77", "\xD5\xC5\x81\x5C", "45"},
                                             {"78", "a\"b", "vip"}};
  // Rank "45" comes out as a bare number while "vip" stays quoted, and the nick bytes go out
  // unchanged with only the double quote escaped, so the 5C trail byte is not turned into an
  // escape.
  EXPECT_EQ(
      ReviewPageBody(3, comments),
      R"(jsonp_reviews_list({"maxPage":3,"comments":[)"
      R"({"content":"good","user":{"userId":"77","nick":")"
      "\xD5\xC5\x81\x5C"
      R"(","rank":45}},{"content":"good","user":{"userId":"78","nick":"a\"b","rank":"vip"}}]}))");
  // Without comments the object still ends in "}]}", as the reader needs it.
  EXPECT_EQ(ReviewPageBody("\"x\"", {}),
            R"(jsonp_reviews_list({"comments":[],"maxPage":"x","tags":[{"id":1}]}))");
  EXPECT_NE(ItemPageBody("2001").find("userid=2001;"), std::string::npos);
}

TEST(FakeMarketplaceTest, ServesItemAndReviewPagesOverOneKeptConnection) {
  FakeMarketplace marketplace;
  const std::string page_one = ReviewPageBody(2, NumberedComments("a", 2));
  marketplace.AddItem({"678",
                       "12345",
                       {{200, "OK", page_one, false}, {404, "Not Found", "gone", false}},
                       std::nullopt});
  Client client(marketplace.port());
  ASSERT_TRUE(client.connected());

  // All calls below share this one connection, which the check on Connections later confirms.
  const std::string item = client.Get("/item.htm?id=678");
  EXPECT_EQ(StatusLineOf(item), "HTTP/1.1 200 OK");
  EXPECT_NE(BodyOf(item).find("userid=12345;"), std::string::npos);
  EXPECT_EQ(BodyOf(client.Get(ReviewTarget("12345", "678", 1))), page_one);
  // Page 2 is scripted as a 404 with body "gone", so the scripted reply is served as given rather
  // than the generic 404 page.
  const std::string failing = client.Get(ReviewTarget("12345", "678", 2));
  EXPECT_EQ(StatusLineOf(failing), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(BodyOf(failing), "gone");
  // Past the scripted pages, for another user id and for another path: 404.
  for (const std::string& target :
       {ReviewTarget("12345", "678", 3), ReviewTarget("12345", "678", 0),
        ReviewTarget("999", "678", 1), ReviewTarget("12345", "1", 1), std::string("/")}) {
    EXPECT_EQ(StatusLineOf(client.Get(target)), "HTTP/1.1 404 Not Found") << target;
  }

  EXPECT_EQ(marketplace.Connections(), 1);
  const std::vector<std::string> targets = marketplace.Targets();
  // Eight targets: the item page, review pages 1 and 2, and the five 404 targets, since every
  // request is logged whether it is found or not.
  ASSERT_EQ(targets.size(), 8u);
  EXPECT_EQ(targets[0], "/item.htm?id=678");
  EXPECT_EQ(targets[1], ReviewTarget("12345", "678", 1));
  EXPECT_NE(marketplace.Requests()[0].head.find("Host: 127.0.0.1\r\n"), std::string::npos);
}

TEST(FakeMarketplaceTest, ScriptedItemPageAndClosingReply) {
  FakeMarketplace marketplace;
  // The scripted item_page replaces the generated body and carries close, so the server sends
  // "Connection: close" and then shuts the connection.
  marketplace.AddItem({"5", "1", {}, FakeReply{500, "Internal Server Error", "", true}});
  Client client(marketplace.port());
  ASSERT_TRUE(client.connected());
  EXPECT_EQ(client.Get("/item.htm?id=5"),
            "HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/html; charset=GBK\r\n"
            "Content-Length: 0\r\nConnection: close\r\n\r\n");
  EXPECT_TRUE(client.ClosedByPeer());
  EXPECT_EQ(marketplace.ItemAddress("5"), "http://" + marketplace.Host() + "/item.htm?id=5");
}

}  // namespace
}  // namespace tests::support
