#include "reply/review_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "codepage/codepage.h"

namespace collector {
namespace {

using codepage::Gbk;

// A reply body: the JSONP call around the object.
std::string Reply(const std::string& object) { return "jsonp_reviews_list(" + object + ")"; }

// A review whose user has these three member texts (JSON values as written).
std::string Review(const std::string& user_id, const std::string& nick, const std::string& rank) {
  return "{\"content\":\"ok\",\"user\":{\"userId\":" + user_id + ",\"nick\":" + nick +
         ",\"rank\":" + rank + "}}";
}

const std::string kFirst = Review("\"77\"", "\"abc\"", "45");
const std::string kSecond = Review("\"88\"", "\"" + Gbk(u"买家") + "\"", "\"12\"");

// A well-formed page with the page count written as `max_page`.
std::string PageWith(const std::string& max_page) {
  return Reply("{\"maxPage\":" + max_page + ",\"comments\":[" + kFirst + "]}");
}

const std::string kNoReadableJson = Gbk(u"评价页里没有可读的 JSON 数据");
const std::string kNoObject = Gbk(u"评价页里没有 JSON 对象");
const std::string kNoPageCount = Gbk(u"评价页缺少页数 \"maxPage\"");
const std::string kPageCountTooLarge = Gbk(u"评价页的页数 \"maxPage\" 超出整数范围");
const std::string kNoComments = Gbk(u"评价页缺少评价列表 \"comments\"");
const std::string kCommentsNoList = Gbk(u"评价页的 \"comments\" 不是评价列表");

// Runs `read` and expects a ReplyFailure with exactly this message.
void ExpectReplyFailure(const std::function<void()>& read, const std::string& message) {
  try {
    read();
    ADD_FAILURE() << "no failure";
  } catch (const ReplyFailure& failure) {
    EXPECT_EQ(failure.message(), message);
    EXPECT_STREQ(failure.kind(), "EReviewReply");
  }
}

void ExpectUnusable(const std::string& body, const std::string& message) {
  ExpectReplyFailure([&body] { ReviewPage::Read(body); }, message);
}

void ExpectBuyer(const BuyerValues& values, const std::string& user_id, const std::string& nick,
                 const std::string& rank) {
  EXPECT_EQ(values.user_id, user_id);
  EXPECT_EQ(values.nick, nick);
  EXPECT_EQ(values.rank, rank);
}

TEST(ReviewPageTest, ReadsPageCountAndBuyersInReplyOrder) {
  const ReviewPage page = ReviewPage::Read(
      "/**/ " + Reply("{\"maxPage\":3,\"comments\":[" + kFirst + "," + kSecond + "]}") + ";");
  EXPECT_EQ(page.page_count(), 3);
  ASSERT_EQ(page.element_count(), 2u);
  ExpectBuyer(page.Buyer(0), "77", "abc", "45");
  ExpectBuyer(page.Buyer(1), "88", Gbk(u"买家"), "12");
  EXPECT_THROW(page.Buyer(2), std::out_of_range);
}

TEST(ReviewPageTest, NicknamesWithUserDefinedCharactersKeepEveryRowIntact) {
  // Characters of 936's user-defined areas whose second byte is ASCII: a
  // backslash in front of the closing quote, and "}" in front of "]})", which
  // the cut passes over as it lies inside a character.
  const std::string nicks[] = {
      "\xA1\x5C",
      "\xAA\xA1\xD6\xD0",
      "\xA1}]})x",
      "\xFE\xFE\xA7\xA0"
      "ab",
      "\xA1\x5C\xA1\x5C",
  };
  std::string comments;
  for (std::size_t i = 0; i < std::size(nicks); ++i) {
    if (i > 0) comments += ",";
    const std::string n = std::to_string(i);
    comments += Review("\"" + n + "\"", "\"" + nicks[i] + "\"", "\"rank" + n + "\"");
  }
  const ReviewPage page =
      ReviewPage::Read(Reply("{\"maxPage\":4,\"comments\":[" + comments + "]}"));
  EXPECT_EQ(page.page_count(), 4);
  ASSERT_EQ(page.element_count(), std::size(nicks));
  for (std::size_t i = 0; i < std::size(nicks); ++i) {
    const std::string n = std::to_string(i);
    ExpectBuyer(page.Buyer(i), n, nicks[i], "rank" + n);
  }
}

TEST(ReviewPageTest, PageCountIsTheLow32BitsOfMaxPageReadAsInteger) {
  const std::pair<std::string, std::int32_t> cases[] = {
      {"5", 5},
      {"\"5\"", 5},
      {"\"  7\"", 7},
      {"\"7 \"", 0},
      {"5.0", 5},
      {"2.5", 2},
      {"3.5", 4},
      {"2.5e0", 2},
      {"true", 1},
      {"false", 0},
      {"null", 0},
      {"{\"a\":9}", 0},
      {"[9]", 0},
      {"\"0x10\"", 16},
      {"\"many\"", 0},
      {"-1", -1},
      {"4294967301", 5},
      {"2147483648", INT32_MIN},
      {"9223372036854775807", -1},
  };
  for (const auto& [max_page, page_count] : cases) {
    SCOPED_TRACE(max_page);
    EXPECT_EQ(ReviewPage::Read(PageWith(max_page)).page_count(), page_count);
  }
}

TEST(ReviewPageTest, FloatingMaxPageOutsideTheIntegerRangeFails) {
  for (const char* max_page : {"1e19", "-1e300", "9223372036854775808", "1e400"}) {
    SCOPED_TRACE(max_page);
    ExpectUnusable(PageWith(max_page), kPageCountTooLarge);
  }
  EXPECT_EQ(ReviewPage::Read(PageWith("-9223372036854775808")).page_count(), 0);
  EXPECT_EQ(ReviewPage::Read(PageWith("4.294967301e9")).page_count(), 5);
}

TEST(ReviewPageTest, EveryKindOfValueReadsAsText) {
  const std::pair<std::string, std::string> cases[] = {
      {"-12", "-12"},
      {"12.50", "12.5"},
      {"3.0", "3"},
      {"1e20", "1E20"},
      {"0.000015", "1.5E-5"},
      {"1.234567", "1.234567"},
      {"null", "null"},
      {"true", "true"},
      {"[1, \"a\"]", "[1,\"a\"]"},
      // An object as compact JSON: the Chinese character as it is, the quote escaped.
      {"{ \"k\" : \"" + Gbk(u"中") + "\\\"\" }", "{\"k\":\"" + Gbk(u"中") + "\\\"\"}"},
      // Escapes: two Chinese characters, a slash, a byte escape.
      {"\"\\u4e2d\\u6587\\/\\x41\"", Gbk(u"中文") + "/A"},
      // A character code page 936 lacks is replaced.
      {"\"a\\u00e9b\\ud83d\\ude00c\"", "a" + codepage::Narrow(u"é") + "b?c"},
  };
  for (const auto& [rank, text] : cases) {
    SCOPED_TRACE(rank);
    const ReviewPage page = ReviewPage::Read(
        Reply("{\"maxPage\":1,\"comments\":[" + Review("1", "\"n\"", rank) + "]}"));
    ExpectBuyer(page.Buyer(0), "1", "n", text);
  }
}

TEST(ReviewPageTest, LaterDuplicateNickWins) {
  const ReviewPage page = ReviewPage::Read(
      Reply("{\"maxPage\":1,\"comments\":[{\"user\":{\"userId\":1,\"nick\":\"old\",\"rank\":2,"
            "\"nick\":\"new\"}}]}"));
  ExpectBuyer(page.Buyer(0), "1", "new", "2");
}

TEST(ReviewPageTest, LenientRepliesReadAsWithoutTheirExtras) {
  const std::string lenient =
      Reply(" // the page\n /* as sent */ {maxPage:2, /* members */ 'comments':[" + kFirst + ",\n" +
            "{'user':{'userId':'88','nick':'" + Gbk(u"买家") + "',rank:'12'}},],\n" +
            // A trailing comma right in front of the end would hide the end marker.
            "tags:[{t:1}]}");
  const ReviewPage page = ReviewPage::Read(lenient);
  EXPECT_EQ(page.page_count(), 2);
  ASSERT_EQ(page.element_count(), 2u);
  ExpectBuyer(page.Buyer(0), "77", "abc", "45");
  ExpectBuyer(page.Buyer(1), "88", Gbk(u"买家"), "12");
}

TEST(ReviewPageTest, WhatTheCutMakesOfReplies) {
  // Usable: "comments" not last but the last member ends in an object.
  ReviewPage page = ReviewPage::Read(Reply("{\"comments\":[],\"maxPage\":2,\"tags\":[{\"t\":1}]}"));
  EXPECT_EQ(page.page_count(), 2);
  EXPECT_EQ(page.element_count(), 0u);
  // Usable: a call prefix of 18 bytes stands where the start marker would end.
  page = ReviewPage::Read("jsonpReviewsList2({\"maxPage\":4,\"comments\":[" + kFirst + "]})");
  EXPECT_EQ(page.page_count(), 4);
  // Usable: the start marker again inside a string, text behind the ")".
  page = ReviewPage::Read(
      Reply("{\"maxPage\":6,\"x\":\"jsonp_reviews_list(\",\"comments\":[" + kFirst + "]}") +
      "\njsonp_reviews_list({\"maxPage\":9,\"comments\":[" + kSecond + "]})");
  EXPECT_EQ(page.page_count(), 6);
  ExpectBuyer(page.Buyer(0), "77", "abc", "45");

  const std::string user = "{\"user\":{\"userId\":1,\"nick\":2,\"rank\":3}}";
  // Unusable: no end marker, so the JSON text is "}]}", a string.
  for (const std::string& body : {
           Reply("{\"maxPage\":1,\"comments\":[]}"),
           Reply("{\"comments\":[" + user + "],\"maxPage\":1}"),
           Reply("{\"comments\":[" + user + "],\"x\":\"s\"}"),
           Reply("{\"comments\":[" + user + "],\"x\":{\"a\":1}}"),
           Reply("{\"comments\":[" + user + "],\"x\":[]}"),
           Reply("{\"comments\":[" + user + "],\"x\":[1]}"),
           Reply("{\"maxPage\":1,\"comments\":[" + user + "] }"),
           Reply("{\"maxPage\":1,\"comments\":[" + user + "\n]}"),
           Reply("{\"maxPage\":1,\"comments\":[" + user + "]}\n"),
           "{\"maxPage\":1,\"comments\":[" + user + "]}",
           std::string(),
       }) {
    SCOPED_TRACE(body);
    ExpectUnusable(body, kNoObject);
  }
  // Unusable: the top object behind a later call; the cut begins with a bare word.
  ExpectUnusable("jsonp_reviews_list(x);\n" + Reply("{\"maxPage\":1,\"comments\":[" + user + "]}"),
                 kNoObject);
  // Unusable: "}]})" inside a string before the end leaves the string open.
  ExpectUnusable(Reply("{\"maxPage\":1,\"comments\":[" +
                       Review("1", "\"}]})" + Gbk(u"买家") + "\"", "3") + "]}"),
                 kNoReadableJson);
}

TEST(ReviewPageTest, PageLevelFailures) {
  const std::string comments = "\"comments\":[" + kFirst + "]";
  ExpectUnusable(Reply("{\"MaxPage\":1," + comments + "}"), kNoPageCount);
  ExpectUnusable(Reply("{\"maxpage\":1," + comments + "}"), kNoPageCount);
  ExpectUnusable(Reply("{\"maxPage\":1,\"Comments\":[" + kFirst + "]}"), kNoComments);
  ExpectUnusable(Reply("{\"maxPage\":1,\"comments\":{\"a\":1},\"x\":[" + kFirst + "]}"),
                 kCommentsNoList);
  ExpectUnusable(Reply("{\"maxPage\":1,\"comments\":\"[]\",\"x\":[" + kFirst + "]}"),
                 kCommentsNoList);
  ExpectUnusable(Reply("{\"maxPage\":1 " + comments + "}"), kNoReadableJson);
  // "maxPage" is read before "comments".
  ExpectUnusable(Reply("{\"maxPage\":1e30,\"x\":[" + kFirst + "]}"), kPageCountTooLarge);
}

TEST(ReviewPageTest, LevelThirtyTwoAnywhereMakesThePageUnusable) {
  // The top object is level 0, so 31 more brackets put the innermost "{}" at level 32.
  const std::string deep = std::string(31, '[') + "{}" + std::string(31, ']');
  const std::string shallow = std::string(30, '[') + "{}" + std::string(30, ']');
  const std::string tail = ",\"comments\":[" + kFirst + "]}";
  ExpectUnusable(Reply("{\"maxPage\":1,\"unread\":" + deep + tail), kNoReadableJson);
  EXPECT_EQ(ReviewPage::Read(Reply("{\"maxPage\":1,\"unread\":" + shallow + tail)).page_count(), 1);
}

std::string ReviewNumber(int n, std::u16string_view what) {
  return Gbk(u"第") + std::to_string(n) + Gbk(u"条评价") + Gbk(what);
}

TEST(ReviewPageTest, ElementLevelFailuresNameTheReviewAndWhatItLacks) {
  const std::pair<std::string, std::string> cases[] = {
      {"\"text\"", ReviewNumber(3, u"不是 JSON 对象")},
      {"12", ReviewNumber(3, u"不是 JSON 对象")},
      {"true", ReviewNumber(3, u"不是 JSON 对象")},
      {"null", ReviewNumber(3, u"不是 JSON 对象")},
      {"[" + kFirst + "]", ReviewNumber(3, u"不是 JSON 对象")},
      {"{\"content\":\"x\"}", ReviewNumber(3, u"缺少 \"user\"")},
      {"{\"User\":{\"userId\":1,\"nick\":2,\"rank\":3}}", ReviewNumber(3, u"缺少 \"user\"")},
      {"{\"user\":\"abc\"}", ReviewNumber(3, u"的 \"user\" 不是 JSON 对象")},
      {"{\"user\":null}", ReviewNumber(3, u"的 \"user\" 不是 JSON 对象")},
      {"{\"user\":{\"nick\":2,\"rank\":3}}", ReviewNumber(3, u"的 \"user\" 缺少 \"userId\"")},
      // Read in the order user id, nickname, credit rank: the first missing one is named.
      {"{\"user\":{\"userId\":1}}", ReviewNumber(3, u"的 \"user\" 缺少 \"nick\"")},
      {"{\"user\":{\"userId\":1,\"nick\":2}}", ReviewNumber(3, u"的 \"user\" 缺少 \"rank\"")},
  };
  for (const auto& [third, message] : cases) {
    SCOPED_TRACE(third);
    const ReviewPage page = ReviewPage::Read(Reply("{\"maxPage\":1,\"comments\":[" + kFirst + "," +
                                                   kSecond + "," + third + "," + kFirst + "]}"));
    ASSERT_EQ(page.element_count(), 4u);
    ExpectBuyer(page.Buyer(0), "77", "abc", "45");
    ExpectBuyer(page.Buyer(1), "88", Gbk(u"买家"), "12");
    ExpectReplyFailure([&page] { page.Buyer(2); }, message);
    ExpectBuyer(page.Buyer(3), "77", "abc", "45");
  }
}

TEST(ReviewPageTest, MovedPagesKeepTheirComments) {
  static_assert(std::is_nothrow_move_constructible_v<ReviewPage>);
  static_assert(std::is_nothrow_move_assignable_v<ReviewPage>);
  ReviewPage page = ReviewPage::Read(PageWith("1"));
  ReviewPage moved = std::move(page);
  ExpectBuyer(moved.Buyer(0), "77", "abc", "45");
  moved = ReviewPage::Read(Reply("{\"maxPage\":2,\"comments\":[" + kSecond + "]}"));
  EXPECT_EQ(moved.page_count(), 2);
  ExpectBuyer(moved.Buyer(0), "88", Gbk(u"买家"), "12");
}

}  // namespace
}  // namespace collector
