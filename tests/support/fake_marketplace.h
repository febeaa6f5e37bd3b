#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/review_page_bodies.h"

namespace tests::support {

// One reply of the fake marketplace.
struct FakeReply {
  int status = 200;
  std::string reason = "OK";
  std::string body;
  bool close = false;  // answers with "Connection: close" and closes
};

// An item of the fake marketplace: its item page and its review pages.
struct FakeItem {
  std::string item_id;
  std::string user_id;
  std::vector<FakeReply> pages;        // review page n is pages[n - 1]; others are 404
  std::optional<FakeReply> item_page;  // an ItemPageBody(user_id) when unset
};

// Returns a 200 reply with the review-page body.
FakeReply ReviewPageReply(std::int32_t max_page, const std::vector<FakeComment>& comments);

// One request as the fake marketplace received it.
struct FakeRequest {
  std::string target;  // as on the request line
  std::string head;    // request line and header lines, CR LF kept
};

// A marketplace on 127.0.0.1 that speaks HTTP/1.1 with kept-alive
// connections, on one thread of its own. "/item.htm?id=I" is the item page of
// item I; "/feedRateList.htm?...&userNumId=U&auctionNumId=I&...&currentPageNum=N"
// is review page N of item I when U is its user id. Anything else is a 404.
// It serves from construction until destruction, and stops by itself after
// kLifetime in any case, so a test that hangs cannot keep it alive.
class FakeMarketplace {
 public:
  static constexpr int kLifetimeSeconds = 600;

  FakeMarketplace();
  ~FakeMarketplace();
  FakeMarketplace(const FakeMarketplace&) = delete;
  FakeMarketplace& operator=(const FakeMarketplace&) = delete;

  // Adds the item, or replaces the one with the same item id.
  void AddItem(FakeItem item);

  // Called on the marketplace's own thread when it serves review page `page`
  // of an item, before the reply goes out: whatever it posts to the
  // window thread is waiting there when that page's reply has been read.
  using ReviewPageHook = std::function<void(const std::string& item_id, std::size_t page)>;
  void OnReviewPage(ReviewPageHook hook);

  // Returns the port it listens on.
  std::uint16_t port() const;
  // Returns "127.0.0.1:port", the host to use in place of the rating service.
  std::string Host() const;
  // Returns the address of the item's page.
  std::string ItemAddress(std::string_view item_id) const;

  // Returns every request received so far, in order.
  std::vector<FakeRequest> Requests() const;
  // Returns the request targets received so far, in order.
  std::vector<std::string> Targets() const;
  // Forgets the requests received so far, so that a long benchmark does not
  // grow with them.
  void ForgetRequests();
  // Returns the number of connections accepted so far.
  int Connections() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tests::support
