/*
 * Checks the request helpers against fixed inputs. AddressCopy appends "&" to an address. ItemIdOf
 * reads that copy from its first "id=" up to the next "&". UserIdOf takes the text between the
 * first "userid=" and the following ";". ReviewListAddress joins a service host, both ids and a
 * page number into a review-list address.
 */
#include "collector/requests/review_requests.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace collector::requests {
namespace {

// The search is for the bare text "id=", so it also matches inside "sid=" or in the path. Once
// matched, the id runs to the next "&", even past "?" and a second "id=".
TEST(ItemIdOfTest, TextBehindTheFirstIdUpToTheNextAmpersand) {
  const struct {
    const char* address;
    const char* item_id;
  } cases[] = {
      {"http://item.taobao.com/item.htm?id=123", "123"},
      {"http://item.taobao.com/item.htm?spm=a1&id=123&ns=1", "123"},
      {"http://item.taobao.com/item.htm?x=1&sid=5&id=123", "5"},  // the end of "sid="
      {"http://item.taobao.com/id=7/item.htm?id=8", "7/item.htm?id=8"},
      {"http://item.taobao.com/item.htm?id=", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    // The appended "&" gives an id standing at the end of the address an ampersand to stop at;
    // otherwise the last case could not come out empty.
    const std::string copy = AddressCopy(c.address);
    EXPECT_EQ(copy, std::string(c.address) + "&");
    EXPECT_EQ(ItemIdOf(copy), c.item_id);
  }
}

// Only the first "userid=" counts, and it needs a ";" behind it: with no semicolon, or on empty
// input, the result is empty.
TEST(UserIdOfTest, TextBetweenUseridAndSemicolon) {
  EXPECT_EQ(UserIdOf("<script>var a=1; userid=2207;shop=9;</script>"), "2207");
  EXPECT_EQ(UserIdOf("userid=1;userid=2;"), "1");
  EXPECT_EQ(UserIdOf(""), "");
  EXPECT_EQ(UserIdOf("userid=no end"), "");
}

TEST(ReviewListAddressTest, PiecesJoinedByteForByte) {
  EXPECT_EQ(ReviewListAddress(kRatingService, "12345", "678", 2),
            "http://rate.taobao.com/feedRateList.htm?callback=jsonp_reviews_list&userNumId=12345"
            "&auctionNumId=678&siteID=4&currentPageNum=2&rateType=&orderType=sort_weight"
            "&showContent=1&attribute=");
  // Ids go in as they stand, whatever they hold; no percent-encoding.
  EXPECT_EQ(ReviewListAddress("127.0.0.1:8080", "a b&c", "\xD6\xD0#", 1),
            "http://127.0.0.1:8080/feedRateList.htm?callback=jsonp_reviews_list&userNumId=a b&c"
            "&auctionNumId=\xD6\xD0#&siteID=4&currentPageNum=1&rateType=&orderType=sort_weight"
            "&showContent=1&attribute=");
  // Empty ids leave their parameters empty, and the fixed parameters behind them stay unchanged.
  EXPECT_TRUE(
      ReviewListAddress(kRatingService, "", "", 10)
          .ends_with(
              "userNumId=&auctionNumId=&siteID=4&currentPageNum=10&rateType=&orderType=sort_weight"
              "&showContent=1&attribute="));
  // The largest 32-bit page number is written in full decimal, with no sign change or truncation.
  EXPECT_TRUE(ReviewListAddress(kRatingService, "1", "2", std::numeric_limits<std::int32_t>::max())
                  .find("&currentPageNum=2147483647&") != std::string::npos);
}

}  // namespace
}  // namespace collector::requests
