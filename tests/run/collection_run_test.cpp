/*
 * Tests CollectBuyers against a scripted downloader that answers fixed addresses. A run empties
 * the buyer list and asks for the item page to get the user id. It then asks review pages 1, 2 and
 * so on in order, appends each page's rows and takes one application step after each page. It
 * stops once the page number reaches the page count of the latest reply, and finally posts one
 * message with the number of rows in the list. The tests also cover download and reply failures,
 * and a second run or an export started from a step callback.
 */
#include "collector/run/collection_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collector/export_file/export_file.h"
#include "collector/reply/review_page.h"
#include "tests/support/fake_application.h"
#include "tests/support/fake_buyer_list.h"
#include "tests/support/file_bytes.h"
#include "tests/support/review_page_bodies.h"
#include "tests/support/scoped_working_directory.h"
#include "tests/support/scripted_downloader.h"

namespace collector::run {
namespace {

using tests::support::DownloadFailure;
using tests::support::FakeApplication;
using tests::support::FakeBuyerList;
using tests::support::FakeComment;
using tests::support::ItemPageBody;
using tests::support::Joined;
using tests::support::NumberedComments;
using tests::support::ReviewPageBody;
using tests::support::RowsOf;
using tests::support::ScriptedDownloader;

const std::string kItemAddress = "http://item.taobao.com/item.htm?id=678";
const std::string kUserId = "12345";
const std::string kItemId = "678";

// "共为您采集到" and "个淘宝用户" in code page 936.
const std::string kCountStart = "\xB9\xB2\xCE\xAA\xC4\xFA\xB2\xC9\xBC\xAF\xB5\xBD";
const std::string kCountEnd = "\xB8\xF6\xCC\xD4\xB1\xA6\xD3\xC3\xBB\xA7";

// The exact count message, with the digits between the two fixed parts.
std::string CountMessage(const std::string& digits) { return kCountStart + digits + kCountEnd; }

// The review-list address the run is expected to ask for when no service host is passed to
// CollectBuyers.
std::string ReviewAddress(const std::string& user_id, const std::string& item_id, int page) {
  return requests::ReviewListAddress(requests::kRatingService, user_id, item_id, page);
}

class CollectionRunTest : public ::testing::Test {
 protected:
  // Scripts an item page carrying the user id, and review page n answering
  // bodies[n - 1].
  void ScriptItem(const std::string& address, const std::string& user_id,
                  const std::string& item_id, const std::vector<std::string>& bodies) {
    // The item page only needs to carry the user id. Review pages are numbered from 1, so
    // bodies[0] answers page 1.
    downloader_.Answer(address, ItemPageBody(user_id));
    for (std::size_t index = 0; index < bodies.size(); ++index) {
      downloader_.Answer(ReviewAddress(user_id, item_id, static_cast<int>(index) + 1),
                         bodies[index]);
    }
  }
  void ScriptItem(const std::vector<std::string>& bodies) {
    ScriptItem(kItemAddress, kUserId, kItemId, bodies);
  }

  // Returns the item page and review pages 1 to `pages` of the item.
  static std::vector<std::string> AddressesOf(const std::string& address,
                                              const std::string& user_id,
                                              const std::string& item_id, int pages) {
    std::vector<std::string> addresses{address};
    for (int page = 1; page <= pages; ++page) {
      addresses.push_back(ReviewAddress(user_id, item_id, page));
    }
    return addresses;
  }

  void Collect(const std::string& address = kItemAddress) {
    CollectBuyers(address, list_, app_, downloader_);
  }

  // Runs the collection, expecting it to fail with `Kind`; returns the message.
  template <typename Kind>
  std::string FailureOf(const std::string& address = kItemAddress) {
    try {
      Collect(address);
    } catch (const Kind& failure) {
      return failure.message();
    }
    return "(no failure of the expected kind)";
  }

  FakeBuyerList list_;
  FakeApplication app_;
  ScriptedDownloader downloader_;
};

// Traces: "5 then 2" stops after page 2 because 2 reaches the new count 2; "2 then 4" goes on to
// page 4; "5, 5, then 2" stops at page 3. Zero, negative and non-numeric counts still read page 1.
TEST_F(CollectionRunTest, PageCountOfEachReplyDecidesTheEnd) {
  struct Case {
    std::string name;
    std::vector<std::string> page_counts;  // "maxPage" of each reply, as JSON
    int pages_requested;
  };
  const std::vector<Case> cases = {
      {"every reply says 3", {"3", "3", "3"}, 3},
      {"first reply says 1", {"1"}, 1},
      {"zero", {"0"}, 1},
      {"negative", {"-4"}, 1},
      {"not a number reads as 0", {"\"many\""}, 1},
      {"5 then 2", {"5", "2"}, 2},
      {"2 then 4", {"2", "4", "4", "4"}, 4},
      {"5, 5, then 2", {"5", "5", "2"}, 3},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.name);
    FakeBuyerList list;
    FakeApplication app;
    ScriptedDownloader downloader;
    std::vector<std::string> bodies;
    std::vector<platform::ports::BuyerRow> rows;
    for (std::size_t page = 0; page < one.page_counts.size(); ++page) {
      // Comment ids carry the page number, so rows of different pages never compare equal by
      // accident.
      const auto comments = NumberedComments("p" + std::to_string(page + 1) + "-", 2);
      bodies.push_back(ReviewPageBody(one.page_counts[page], comments));
      rows = Joined(rows, RowsOf(comments));
    }
    downloader.Answer(kItemAddress, ItemPageBody(kUserId));
    for (std::size_t page = 0; page < bodies.size(); ++page) {
      downloader.Answer(ReviewAddress(kUserId, kItemId, static_cast<int>(page) + 1), bodies[page]);
    }
    // A page past the end would be answered, so the run must stop on its own.
    downloader.Answer(ReviewAddress(kUserId, kItemId, one.pages_requested + 1),
                      ReviewPageBody(9, NumberedComments("late", 1)));

    CollectBuyers(kItemAddress, list, app, downloader);

    EXPECT_EQ(downloader.asked(), AddressesOf(kItemAddress, kUserId, kItemId, one.pages_requested));
    // One step per page read, whether or not the run goes on afterwards.
    EXPECT_EQ(app.steps(), one.pages_requested);
    // Two rows per requested page; the late page past the end must add none.
    rows.resize(static_cast<std::size_t>(one.pages_requested) * 2);
    EXPECT_EQ(list.rows(), rows);
    EXPECT_EQ(app.messages(),
              std::vector<std::string>{CountMessage(std::to_string(one.pages_requested * 2))});
  }
}

// The list is not deduplicated: buyer 901 appears twice, and a "|" in the nick or a word as rank
// is stored as it stands.
TEST_F(CollectionRunTest, RowsFollowThePagesAndTheCommentOrder) {
  // "张三" in code page 936; the same buyer reviewed twice on page 1.
  const std::vector<FakeComment> page_one = {
      {"901", "\xD5\xC5\xC8\xFD", "12"}, {"902", "bob", "-3"}, {"901", "\xD5\xC5\xC8\xFD", "12"}};
  const std::vector<FakeComment> page_two = {{"903", "a|b", "vip"}};
  ScriptItem({ReviewPageBody(2, page_one), ReviewPageBody(2, page_two)});
  // The run empties the list first, so this earlier row must not appear in the result.
  list_.Append();  // a row of an earlier run

  Collect();

  EXPECT_EQ(list_.rows(), Joined(RowsOf(page_one), RowsOf(page_two)));
  EXPECT_EQ(app_.messages(), std::vector<std::string>{CountMessage("4")});
  // The review-list address carries both ids and the page number as they stand.
  EXPECT_EQ(downloader_.asked().at(2),
            "http://rate.taobao.com/feedRateList.htm?callback=jsonp_reviews_list&userNumId=12345"
            "&auctionNumId=678&siteID=4&currentPageNum=2&rateType=&orderType=sort_weight"
            "&showContent=1&attribute=");
}

// Two empty pages still count as steps, and the page count of 3 keeps the run going to the page
// that holds the one comment.
TEST_F(CollectionRunTest, PageWithoutCommentsStillTakesItsStepAndEndTest) {
  const auto comments = NumberedComments("x", 1);
  ScriptItem({ReviewPageBody(3, {}), ReviewPageBody(3, {}), ReviewPageBody(3, comments)});
  Collect();
  EXPECT_EQ(app_.steps(), 3);
  EXPECT_EQ(list_.rows(), RowsOf(comments));
  EXPECT_EQ(app_.messages(), std::vector<std::string>{CountMessage("1")});
}

TEST_F(CollectionRunTest, CountMessageIsPlainDecimal) {
  ScriptItem({ReviewPageBody(1, NumberedComments("c", 125))});
  Collect();
  EXPECT_EQ(app_.messages(), std::vector<std::string>{CountMessage("125")});

  // The item page is still scripted from the first run. The later answer for review page 1 takes
  // the place of the earlier one. The run empties the 125 rows, so the count is 0, not 125.
  FakeApplication app;
  downloader_.Answer(ReviewAddress(kUserId, kItemId, 1), ReviewPageBody(1, {}));
  CollectBuyers(kItemAddress, list_, app, downloader_);
  EXPECT_EQ(list_.Count(), 0u);
  EXPECT_EQ(app.messages(), std::vector<std::string>{CountMessage("0")});
}

// The list is emptied even though the very first request fails. No step is taken and no message is
// posted.
TEST_F(CollectionRunTest, ItemPageFailureLeavesAnEmptyList) {
  downloader_.Fail(kItemAddress, "HTTP/1.1 404 Not Found");
  list_.Append();  // rows of an earlier run are gone all the same
  EXPECT_EQ(FailureOf<DownloadFailure>(), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(list_.Count(), 0u);
  EXPECT_EQ(downloader_.asked(), std::vector<std::string>{kItemAddress});
  EXPECT_TRUE(app_.messages().empty());
  EXPECT_EQ(app_.steps(), 0);
}

// Page 1 is stored and its step is taken before page 2 fails, so its twenty rows stay.
TEST_F(CollectionRunTest, ReviewPageFailureKeepsTheRowsOfEarlierPages) {
  const auto comments = NumberedComments("r", 20);
  ScriptItem({ReviewPageBody(3, comments)});
  downloader_.Fail(ReviewAddress(kUserId, kItemId, 2), "Connection Closed Gracefully.");
  EXPECT_EQ(FailureOf<DownloadFailure>(), "Connection Closed Gracefully.");
  EXPECT_EQ(list_.rows(), RowsOf(comments));
  EXPECT_EQ(app_.steps(), 1);
  EXPECT_TRUE(app_.messages().empty());
}

TEST_F(CollectionRunTest, UnusableReplyAppendsNoRowOfItsPage) {
  const auto comments = NumberedComments("u", 2);
  // An empty "comments" standing last leaves the reply without its end marker.
  const std::string unusable = R"(jsonp_reviews_list({"maxPage":3,"comments":[]}))";
  ScriptItem({ReviewPageBody(3, comments), unusable});
  // The message is taken from ReviewPage itself, so the test does not depend on its exact wording.
  std::string expected;
  try {
    reply::ReviewPage::Read(unusable);
  } catch (const reply::ReplyFailure& failure) {
    expected = failure.message();
  }
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(FailureOf<reply::ReplyFailure>(), expected);
  EXPECT_EQ(list_.rows(), RowsOf(comments));
  EXPECT_TRUE(app_.messages().empty());
}

TEST_F(CollectionRunTest, FailingElementLeavesItsRowEmpty) {
  const auto comments = NumberedComments("e", 5);
  // The fourth element has no "user".
  std::string body = ReviewPageBody(1, comments);
  const std::size_t fourth = body.find(R"("user":{"userId":"e4")");
  ASSERT_NE(fourth, std::string::npos);
  // Seven bytes are replaced by seven, so "user" becomes "resu" and the fourth element lacks its
  // "user" without any other change to the body.
  body.replace(fourth, 7, R"("resu":)");
  ScriptItem({body});
  std::string expected;
  try {
    reply::ReviewPage::Read(body).Buyer(3);
  } catch (const reply::ReplyFailure& failure) {
    expected = failure.message();
  }
  ASSERT_FALSE(expected.empty());

  EXPECT_EQ(FailureOf<reply::ReplyFailure>(), expected);
  std::vector<platform::ports::BuyerRow> rows = RowsOf(comments);
  // The failing element's row is appended empty before its values are read; rows behind it are
  // never appended. The failure comes before the page's step, so steps stay at 0.
  rows.resize(3);
  rows.push_back(platform::ports::BuyerRow{});
  EXPECT_EQ(list_.rows(), rows);
  EXPECT_EQ(app_.steps(), 0);
  EXPECT_TRUE(app_.messages().empty());
}

TEST_F(CollectionRunTest, AddressAsTypedForTheItemPageAndItsCopyForTheItemId) {
  struct Case {
    std::string address;
    std::string item_id;
  };
  // The item page is asked as typed, fragment included, while the item id comes from the copy with
  // "&" appended.
  const std::vector<Case> cases = {
      // The first "id=" is the end of "sid=".
      {"http://item.taobao.com/item.htm?sid=5&id=123", "5"},
      // The appended "&" ends an id that ends the address.
      {"http://item.taobao.com/item.htm?spm=a1&id=123", "123"},
      // The item page goes with its fragment; the client drops it on the wire.
      {"http://item.taobao.com/item.htm?id=77&ns=1#detail", "77"},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.address);
    ScriptedDownloader downloader;
    FakeApplication app;
    downloader.Answer(one.address, ItemPageBody("u1"));
    downloader.Answer(ReviewAddress("u1", one.item_id, 1), ReviewPageBody(1, {}));
    CollectBuyers(one.address, list_, app, downloader);
    EXPECT_EQ(downloader.asked(), AddressesOf(one.address, "u1", one.item_id, 1));
  }
}

// The nested run empties the list, so the rows of outer pages 1 to 3 are lost. It reads its own
// two pages and reports 3. The outer run then keeps its count of 5 and appends pages 4 and 5. Its
// message reports 7, the rows in the list, not the 10 it read.
TEST_F(CollectionRunTest, NestedRunAtAStepEmptiesTheListAndTheOuterRunGoesOn) {
  const std::string other_address = "http://item.taobao.com/item.htm?id=555";
  std::vector<std::vector<FakeComment>> outer_pages;
  std::vector<std::string> outer_bodies;
  for (int page = 1; page <= 5; ++page) {
    outer_pages.push_back(NumberedComments("a" + std::to_string(page) + "-", 2));
    outer_bodies.push_back(ReviewPageBody(5, outer_pages.back()));
  }
  ScriptItem(outer_bodies);
  const auto nested_rows = NumberedComments("b", 3);
  ScriptItem(other_address, "999", "555", {ReviewPageBody(2, nested_rows), ReviewPageBody(2, {})});
  // "开始" chosen at the step after page 3, with another address in the box.
  app_.AtStep(3, [&] { CollectBuyers(other_address, list_, app_, downloader_); });

  Collect();

  std::vector<std::string> asked = AddressesOf(kItemAddress, kUserId, kItemId, 3);
  for (const std::string& address : AddressesOf(other_address, "999", "555", 2)) {
    asked.push_back(address);
  }
  asked.push_back(ReviewAddress(kUserId, kItemId, 4));
  asked.push_back(ReviewAddress(kUserId, kItemId, 5));
  EXPECT_EQ(downloader_.asked(), asked);
  EXPECT_EQ(list_.rows(),
            Joined(Joined(RowsOf(nested_rows), RowsOf(outer_pages[3])), RowsOf(outer_pages[4])));
  EXPECT_EQ(app_.messages(), (std::vector<std::string>{CountMessage("3"), CountMessage("7")}));
}

// The nested run empties the list before its item page fails, so page one's rows are gone. Its
// failure stays inside the step callback, and the outer run goes on to page 2 and reports 2.
TEST_F(CollectionRunTest, FailedNestedRunEndsAloneAndTheOuterRunResumes) {
  const std::string other_address = "http://item.taobao.com/item.htm?id=555";
  const auto page_one = NumberedComments("a1-", 2);
  const auto page_two = NumberedComments("a2-", 2);
  ScriptItem({ReviewPageBody(2, page_one), ReviewPageBody(2, page_two)});
  downloader_.Fail(other_address, "Socket Error # 10061\r\nConnection refused.");
  std::vector<std::string> error_boxes;
  app_.AtStep(1, [&] {
    // The dispatcher of the window shows a failed command in the error box.
    try {
      CollectBuyers(other_address, list_, app_, downloader_);
    } catch (const platform::failure::Failure& failure) {
      error_boxes.push_back(failure.message());
    }
  });

  Collect();

  EXPECT_EQ(error_boxes, std::vector<std::string>{"Socket Error # 10061\r\nConnection refused."});
  EXPECT_EQ(list_.rows(), RowsOf(page_two));
  EXPECT_EQ(app_.messages(), std::vector<std::string>{CountMessage("2")});
}

// The export runs inside the step after page 1, so only page one's rows are written. Fields are
// joined by "|" and rows end in CRLF; an empty nick leaves an empty field.
TEST_F(CollectionRunTest, ExportAtAStepWritesTheRowsPresentBeforeTheNextPage) {
  const tests::support::ScopedWorkingDirectory directory;
  const std::vector<FakeComment> page_one = {{"101", "tom", "3"}, {"102", "", "0"}};
  ScriptItem({ReviewPageBody(2, page_one), ReviewPageBody(2, NumberedComments("z", 1))});
  std::size_t asked_at_export = 0;
  app_.AtStep(1, [&] {
    export_file::ExportBuyers(list_, app_);
    asked_at_export = downloader_.asked().size();
  });

  Collect();

  const std::string written = tests::support::ReadFileBytes("kestrova.txt");

  EXPECT_EQ(written, "101|tom|3\r\n102||0\r\n");
  EXPECT_EQ(asked_at_export, 2u) << "page 2 is asked only after the export has ended";
  // The count message comes second, after the run has gone on past the export.
  ASSERT_EQ(app_.messages().size(), 2u);
  EXPECT_EQ(app_.messages()[1], CountMessage("3"));
}

}  // namespace
}  // namespace collector::run
