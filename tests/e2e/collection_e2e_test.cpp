// A collection run and the export as the user makes them: the real window,
// its pop-up menu, the real HTTP client and the fake marketplace.
#include <QAbstractItemModel>

#include "tests/e2e/window_over_marketplace.h"

namespace collector::window {
namespace {

using tests::ui::BoxAnswerer;
using tests::ui::Shown;

class CollectionEndToEndTest : public WindowOverMarketplace {};

TEST_F(CollectionEndToEndTest, ThreePagesFillTheListInOrderThenTheExportWritesThem) {
  // The page count grows from 2 to 3 on the second reply; one buyer reviewed twice.
  marketplace_.AddItem(
      {"678",
       "4242",
       {tests::support::ReviewPageReply(2, {{"1001", kZhangSan, "5"}, {"1002", "bob", "12"}}),
        tests::support::ReviewPageReply(3, {{"1003", kBuyer, "0"}}),
        tests::support::ReviewPageReply(3, {{"1001", kZhangSan, "5"}})},
       std::nullopt});
  TypeAddressOf("678");
  BoxAnswerer answerer;
  Choose(u"开始");

  EXPECT_EQ(Rows(), (std::vector<platform::ports::BuyerRow>{
                        tests::support::FakeBuyerList::Full("1001", kZhangSan, "5"),
                        tests::support::FakeBuyerList::Full("1002", "bob", "12"),
                        tests::support::FakeBuyerList::Full("1003", kBuyer, "0"),
                        tests::support::FakeBuyerList::Full("1001", kZhangSan, "5")}));
  // The list shows the nicknames as Chinese characters.
  const QAbstractItemModel* model = form_.ListView1->model();
  EXPECT_EQ(model->data(model->index(0, 1)).toString(), QStringLiteral(u"张三"));
  EXPECT_EQ(model->data(model->index(2, 1)).toString(), QStringLiteral(u"买家"));
  EXPECT_EQ(marketplace_.Targets().size(), 4u);  // the item page and three review pages
  ASSERT_EQ(answerer.boxes().size(), 1u);
  ExpectPlainBox(answerer.boxes()[0], CountMessage(4));

  Choose(u"导出");
  ASSERT_EQ(answerer.boxes().size(), 2u);
  ExpectPlainBox(answerer.boxes()[1], Shown(u"保存完毕，请到kestrova.txt查看"));
  EXPECT_EQ(tests::support::ReadFileBytes(directory_.path() / "kestrova.txt"),
            "1001|\xD5\xC5\xC8\xFD|5\r\n"
            "1002|bob|12\r\n"
            "1003|\xC2\xF2\xBC\xD2|0\r\n"
            "1001|\xD5\xC5\xC8\xFD|5\r\n");
}

TEST_F(CollectionEndToEndTest, FailingSecondPageKeepsTheFirstPagesRowsAndShowsTheError) {
  const std::vector<tests::support::FakeComment> page_one =
      tests::support::NumberedComments("a", 3);
  marketplace_.AddItem({"9",
                        "77",
                        {tests::support::ReviewPageReply(3, page_one),
                         tests::support::FakeReply{404, "Not Found", "gone", false}},
                        std::nullopt});
  TypeAddressOf("9");
  BoxAnswerer answerer;
  form_.N1->trigger();

  EXPECT_EQ(Rows(), tests::support::RowsOf(page_one));
  ASSERT_EQ(answerer.boxes().size(), 1u);  // no count message
  ExpectErrorBox(answerer.boxes()[0], "HTTP/1.1 404 Not Found.");

  // The window goes on: a new run empties the list and collects afresh.
  const std::vector<tests::support::FakeComment> again = tests::support::NumberedComments("b", 2);
  marketplace_.AddItem({"9", "77", {tests::support::ReviewPageReply(1, again)}, std::nullopt});
  form_.N1->trigger();
  EXPECT_EQ(Rows(), tests::support::RowsOf(again));
  ASSERT_EQ(answerer.boxes().size(), 2u);
  ExpectPlainBox(answerer.boxes()[1], CountMessage(2));
}

TEST_F(CollectionEndToEndTest, BadFourthReviewLeavesAnEmptyRowThatTheExportRefuses) {
  const std::vector<tests::support::FakeComment> comments =
      tests::support::NumberedComments("e", 5);
  // The fourth review has no "user".
  std::string body = tests::support::ReviewPageBody(1, comments);
  const std::size_t fourth = body.find(R"("user":{"userId":"e4")");
  ASSERT_NE(fourth, std::string::npos);
  body.replace(fourth, 7, R"("resu":)");
  marketplace_.AddItem(
      {"5", "55", {tests::support::FakeReply{200, "OK", body, false}}, std::nullopt});
  const std::string old_file = "old|file|1\r\nkept|as|it was\r\n";
  tests::support::WriteFileBytes(directory_.path() / "kestrova.txt", old_file);
  TypeAddressOf("5");
  BoxAnswerer answerer;
  form_.N1->trigger();

  std::vector<platform::ports::BuyerRow> rows = tests::support::RowsOf(comments);
  rows.resize(3);
  rows.push_back(platform::ports::BuyerRow{});
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(form_.ListView1->model()->rowCount(), 4);  // the empty row is shown too
  ASSERT_EQ(answerer.boxes().size(), 1u);
  // The message ends in '"', which sorts before '.': nothing is added.
  ExpectErrorBox(answerer.boxes()[0], Shown(u"第4条评价缺少 \"user\""));

  form_.N3->trigger();
  ASSERT_EQ(answerer.boxes().size(), 2u);
  ExpectErrorBox(answerer.boxes()[1], "List index out of bounds (0)");
  EXPECT_EQ(tests::support::ReadFileBytes(directory_.path() / "kestrova.txt"), old_file);
}

}  // namespace
}  // namespace collector::window
