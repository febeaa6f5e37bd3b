// The collection run with the real HTTP client against the fake marketplace
// on loopback: what the window will do, without the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collector/run/collection_run.h"
#include "collector/window/http_downloader.h"
#include "platform/codepage/codepage.h"
#include "platform/http/failures.h"
#include "tests/support/expect_failure.h"
#include "tests/support/fake_application.h"
#include "tests/support/fake_buyer_list.h"
#include "tests/support/fake_marketplace.h"

namespace collector::run {
namespace {

using tests::support::FakeApplication;
using tests::support::FakeBuyerList;
using tests::support::FakeComment;
using tests::support::FakeItem;
using tests::support::FakeMarketplace;
using tests::support::FakeReply;
using tests::support::ReviewPageReply;

// "买家" and "张三" in code page 936.
const std::string kBuyer = "\xC2\xF2\xBC\xD2";
const std::string kZhangSan = "\xD5\xC5\xC8\xFD";

// Each test drives the real HttpClient through the HttpDownloader against the loopback
// marketplace. The marketplace host goes in as the last argument, so the review-list requests
// reach the fake marketplace as well.
class CollectionOverHttpTest : public ::testing::Test {
 protected:
  void Collect(const std::string& item_id) {
    CollectBuyers(marketplace_.ItemAddress(item_id), list_, app_, downloader_, marketplace_.Host());
  }

  FakeMarketplace marketplace_;
  FakeBuyerList list_;
  FakeApplication app_;
  // client_ must be declared before downloader_, because downloader_ is built from it and members
  // are initialized in declaration order.
  platform::http::HttpClient client_;
  window::HttpDownloader downloader_{client_};
};

// The run follows the latest page count: page 1 says 2, page 2 raises it to 3, so page 3 is asked
// too. Buyer 1001 is kept twice, because rows are not deduplicated. The message counts all four
// rows.
TEST_F(CollectionOverHttpTest, ThreePagesOverOneConnection) {
  const std::vector<FakeComment> page_one = {{"1001", kZhangSan, "5"}, {"1002", "bob", "12"}};
  const std::vector<FakeComment> page_two = {{"1003", kBuyer, "0"}};
  const std::vector<FakeComment> page_three = {{"1001", kZhangSan, "5"}};
  // The page count grows from 2 to 3 on the second reply.
  marketplace_.AddItem(
      {"678",
       "4242",
       {ReviewPageReply(2, page_one), ReviewPageReply(3, page_two), ReviewPageReply(3, page_three)},
       std::nullopt});
  Collect("678");

  EXPECT_EQ(
      list_.rows(),
      (std::vector<platform::ports::BuyerRow>{
          FakeBuyerList::Full("1001", kZhangSan, "5"), FakeBuyerList::Full("1002", "bob", "12"),
          FakeBuyerList::Full("1003", kBuyer, "0"), FakeBuyerList::Full("1001", kZhangSan, "5")}));
  ASSERT_EQ(app_.messages().size(), 1u);
  EXPECT_EQ(app_.messages()[0], platform::codepage::Gbk(u"共为您采集到4个淘宝用户"));
  const std::vector<std::string> targets = marketplace_.Targets();
  ASSERT_EQ(targets.size(), 4u);
  EXPECT_EQ(targets[0], "/item.htm?id=678");
  EXPECT_EQ(targets[3],
            "/feedRateList.htm?callback=jsonp_reviews_list&userNumId=4242&auctionNumId=678"
            "&siteID=4&currentPageNum=3&rateType=&orderType=sort_weight&showContent=1&attribute=");
  // All four requests, including the item page, must share one kept-alive connection.
  EXPECT_EQ(marketplace_.Connections(), 1);
}

// The 404 on page 2 ends the run with a protocol failure whose message is the status line. The two
// rows of page 1 stay, and no count message is shown.
TEST_F(CollectionOverHttpTest, MissingSecondPageEndsTheRunWithTheStatusLine) {
  const std::vector<FakeComment> page_one = {{"1", "a", "1"}, {"2", "b", "2"}};
  marketplace_.AddItem({"9",
                        "77",
                        {ReviewPageReply(3, page_one), FakeReply{404, "Not Found", "gone", false}},
                        std::nullopt});
  tests::support::ExpectFailure<platform::http::EIdHTTPProtocolException>([&] { Collect("9"); },
                                                                          "HTTP/1.1 404 Not Found");
  EXPECT_EQ(list_.rows(),
            (std::vector<platform::ports::BuyerRow>{FakeBuyerList::Full("1", "a", "1"),
                                                    FakeBuyerList::Full("2", "b", "2")}));
  EXPECT_TRUE(app_.messages().empty());
}

}  // namespace
}  // namespace collector::run
