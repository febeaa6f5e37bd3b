// Commands chosen while a run lets pending messages run, and closing the
// window during a run: the real window against the fake marketplace.
#include <QMessageBox>
#include <QTimer>

#include "tests/e2e/window_over_marketplace.h"

namespace collector::window {
namespace {

using tests::ui::Answer;
using tests::ui::BoxAnswerer;
using tests::ui::PopupWatcher;
using tests::ui::Shown;

class ReentranceEndToEndTest : public WindowOverMarketplace {
 protected:
  // Adds an item of `pages` review pages, each saying `pages`, with `per_page`
  // comments named after the item and the page; returns each page's comments.
  std::vector<std::vector<tests::support::FakeComment>> AddItemOfPages(const std::string& item_id,
                                                                       int pages, int per_page) {
    tests::support::FakeItem item{item_id, "u" + item_id, {}, std::nullopt};
    std::vector<std::vector<tests::support::FakeComment>> comments;
    for (int page = 1; page <= pages; ++page) {
      comments.push_back(
          tests::support::NumberedComments(item_id + "p" + std::to_string(page) + "-", per_page));
      item.pages.push_back(tests::support::ReviewPageReply(pages, comments.back()));
    }
    marketplace_.AddItem(std::move(item));
    return comments;
  }

  // Returns whether the target asks for the item's page or one of its review pages.
  static bool IsOf(const std::string& target, const std::string& item_id) {
    return target == "/item.htm?id=" + item_id ||
           target.find("auctionNumId=" + item_id + "&") != std::string::npos;
  }
};

TEST_F(ReentranceEndToEndTest, StartAtAPendingStepRunsTheOtherItemThenTheFirstRunGoesOn) {
  const auto first = AddItemOfPages("11", 3, 2);
  const auto second = AddItemOfPages("22", 2, 3);
  TypeAddressOf("11");
  BoxAnswerer answerer;
  PopupWatcher chooser(Shown(u"开始"));
  // After page 1 of the first item, the user types the other item's address
  // and chooses "开始" again.
  AtPendingStepAfter("11", 1, [this] {
    TypeAddressOf("22");
    tests::ui::RightClick(&form_, kInTheList);
  });
  form_.N1->trigger();

  // Page 1's rows went with the nested run's emptying; pages 2 and 3 of the
  // first item follow the nested run's rows.
  const std::vector<platform::ports::BuyerRow> nested =
      tests::support::Joined(tests::support::RowsOf(second[0]), tests::support::RowsOf(second[1]));
  EXPECT_EQ(Rows(),
            tests::support::Joined(tests::support::Joined(nested, tests::support::RowsOf(first[1])),
                                   tests::support::RowsOf(first[2])));
  const std::vector<std::string> targets = marketplace_.Targets();
  ASSERT_EQ(targets.size(), 7u);
  const bool of_first[] = {true, true, false, false, false, true, true};
  for (std::size_t index = 0; index < targets.size(); ++index) {
    EXPECT_TRUE(IsOf(targets[index], of_first[index] ? "11" : "22")) << targets[index];
  }
  ASSERT_EQ(answerer.boxes().size(), 2u);
  ExpectPlainBox(answerer.boxes()[0], CountMessage(6));
  ExpectPlainBox(answerer.boxes()[1], CountMessage(6 + 2 + 2));
}

TEST_F(ReentranceEndToEndTest, ExportAtAPendingStepWritesTheRowsPresentBeforeTheNextPage) {
  const auto pages = AddItemOfPages("31", 2, 2);
  TypeAddressOf("31");
  BoxAnswerer answerer;
  std::size_t requests_after_export = 0;
  std::string file_after_export;
  int rows_shown_at_step = 0;
  AtPendingStepAfter("31", 1, [&] {
    rows_shown_at_step = form_.ListView1->model()->rowCount();
    form_.N3->trigger();  // returns once its box has been closed
    requests_after_export = marketplace_.Targets().size();
    file_after_export = tests::support::ReadFileBytes(directory_.path() / "kestrova.txt");
  });
  form_.N1->trigger();

  EXPECT_EQ(requests_after_export, 2u);  // the item page and page 1 only
  EXPECT_EQ(rows_shown_at_step, 2);      // page 1's rows are in sight
  EXPECT_EQ(file_after_export, "31p1-1|31p1-nick1|1\r\n31p1-2|31p1-nick2|2\r\n");
  EXPECT_EQ(Rows(), tests::support::Joined(tests::support::RowsOf(pages[0]),
                                           tests::support::RowsOf(pages[1])));
  EXPECT_EQ(marketplace_.Targets().size(), 3u);
  ASSERT_EQ(answerer.boxes().size(), 2u);
  ExpectPlainBox(answerer.boxes()[0], Shown(u"保存完毕，请到kestrova.txt查看"));
  ExpectPlainBox(answerer.boxes()[1], CountMessage(4));
}

TEST_F(ReentranceEndToEndTest, ClosingTheWindowDuringPageOneStillFetchesEveryPageThenExits) {
  const auto pages = AddItemOfPages("41", 3, 2);
  TypeAddressOf("41");
  // Nobody answers: the count box has to close by itself.
  BoxAnswerer answerer(Answer::kWhenLate);
  AtPendingStepAfter("41", 1, [this] { form_.close(); });
  // The program's own message loop, with the run started from it.
  QTimer::singleShot(0, form_.N1, &QAction::trigger);
  EXPECT_EQ(application_.Run(), 0);

  EXPECT_TRUE(application_.terminating());
  EXPECT_EQ(marketplace_.Targets().size(), 4u);
  EXPECT_EQ(Rows(), tests::support::Joined(tests::support::Joined(tests::support::RowsOf(pages[0]),
                                                                  tests::support::RowsOf(pages[1])),
                                           tests::support::RowsOf(pages[2])));
  ASSERT_EQ(answerer.boxes().size(), 1u);
  ExpectPlainBox(answerer.boxes()[0], CountMessage(6));
  EXPECT_FALSE(answerer.boxes()[0].answered);
  // The window stays until the program ends.
  EXPECT_TRUE(form_.isVisible());
}

}  // namespace
}  // namespace collector::window
