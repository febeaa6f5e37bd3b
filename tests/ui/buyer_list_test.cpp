#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <stdexcept>

#include "platform/codepage/codepage.h"
#include "platform/ui/buyer_list_model.h"
#include "platform/ui/buyer_list_view.h"
#include "tests/ui/qt_test_support.h"

namespace platform::ui {
namespace {

using tests::ui::Shown;

const QStringList kTitles = {QStringLiteral(u"用户ID"), QStringLiteral(u"淘宝用户名"),
                             QStringLiteral(u"用户信用")};

void AddBuyer(ports::BuyerList& list, const std::string& id, const std::string& nick,
              const std::string& rank) {
  const std::size_t row = list.Append();
  list.SetCaption(row, id);
  list.AddSubItem(row, nick);
  list.AddSubItem(row, rank);
}

TEST(BuyerListModelTest, ListOperationsKeepTheModelConsistent) {
  BuyerListModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.SetColumnTitles(kTitles);

  EXPECT_EQ(model.Append(), 0u);
  EXPECT_EQ(model.Row(0).caption, "");
  EXPECT_TRUE(model.Row(0).sub_items.empty());
  model.SetCaption(0, "123456");
  model.AddSubItem(0, codepage::Gbk(u"小明"));
  EXPECT_EQ(model.Append(), 1u);
  model.SetCaption(1, "789");  // a row without sub-items shows empty cells

  EXPECT_EQ(model.Count(), 2u);
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.columnCount(), 3);
  EXPECT_EQ(model.index(0, 0).data().toString(), "123456");
  EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral(u"小明"));
  EXPECT_EQ(model.index(0, 2).data().toString(), "");
  EXPECT_EQ(model.index(1, 1).data().toString(), "");
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), kTitles[1]);

  model.Clear();
  EXPECT_EQ(model.Count(), 0u);
  model.Clear();
  EXPECT_EQ(model.Append(), 0u);
}

TEST(BuyerListModelTest, RowPastTheEndThrowsInsteadOfReadingPastTheList) {
  BuyerListModel model;
  EXPECT_THROW(model.Row(0), std::out_of_range);
  EXPECT_THROW(model.SetCaption(0, "1"), std::out_of_range);
  EXPECT_THROW(model.AddSubItem(3, "1"), std::out_of_range);
}

TEST(BuyerListModelTest, OnlyTheFirstColumnIsEditedAndTheEditIsNarrowed) {
  BuyerListModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.SetColumnTitles(kTitles);
  AddBuyer(model, "1", "nick", "5");

  EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);

  EXPECT_FALSE(model.setData(model.index(0, 1), "other"));
  EXPECT_EQ(model.Row(0).sub_items[0], "nick");

  // A character code page 936 lacks becomes "?"; the rest keeps its bytes.
  EXPECT_TRUE(model.setData(model.index(0, 0), QStringLiteral(u"李四\u0E01")));
  EXPECT_EQ(model.Row(0).caption, codepage::Gbk(u"李四") + "?");
  EXPECT_EQ(model.index(0, 0).data().toString(), Shown(u"李四") + "?");
}

TEST(BuyerListModelTest, RowsAppendedTogetherReachTheViewsInOneInsertionFilled) {
  BuyerListModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.SetColumnTitles(kTitles);
  AddBuyer(model, "1", "a", "5");
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

  model.BeginAppending();
  AddBuyer(model, "2", "b", "6");
  EXPECT_EQ(model.Append(), 2u);  // left empty, as after a failed read
  // The list has the rows at once; the views learn of them at the end.
  EXPECT_EQ(model.Count(), 3u);
  EXPECT_EQ(model.Row(1).sub_items, (std::vector<std::string>{"b", "6"}));
  EXPECT_EQ(model.rowCount(), 1);
  model.SetCaption(0, "10");  // a row the views know changes as before
  model.EndAppending();

  ASSERT_EQ(inserted.count(), 1);
  EXPECT_EQ(inserted[0][1].toInt(), 1);
  EXPECT_EQ(inserted[0][2].toInt(), 2);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.index(0, 0).data().toString(), "10");
  EXPECT_EQ(model.index(1, 1).data().toString(), "b");
  EXPECT_EQ(model.index(2, 0).data().toString(), "");

  // Emptied part-way, the list shows only what was appended after.
  model.BeginAppending();
  AddBuyer(model, "3", "c", "7");
  model.Clear();
  AddBuyer(model, "4", "d", "8");
  model.EndAppending();
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.index(0, 0).data().toString(), "4");
}

TEST(BuyerListModelTest, LongTextsAreShownCutWithAnEllipsisAndKeptWhole) {
  constexpr int kMax = BuyerListModel::kMaxShownCharacters;
  const QString ellipsis(QChar(u'\u2026'));
  const std::string chinese = codepage::Gbk(u"买家");
  std::string all_chinese;
  for (int i = 0; i < kMax; ++i) all_chinese += chinese;  // 2 * kMax characters
  const struct {
    std::string text;
    QString shown;
  } cases[] = {
      {"", ""},
      {std::string(kMax, 'a'), QString(kMax, u'a')},
      {std::string(kMax + 1, 'a'), QString(kMax, u'a') + ellipsis},
      {all_chinese, QString::fromStdU16String(codepage::Widen(all_chinese)).left(kMax) + ellipsis},
      // One byte in front puts every later character at an odd offset.
      {"x" + all_chinese,
       "x" + QString::fromStdU16String(codepage::Widen(all_chinese)).left(kMax - 1) + ellipsis},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShownCellText(c.text), c.shown) << c.text.size();
  }

  BuyerListModel model;
  model.SetColumnTitles(kTitles);
  AddBuyer(model, all_chinese, all_chinese, "1");
  EXPECT_EQ(model.index(0, 1).data().toString().size(), kMax + 1);
  // The row, and the editor, have every byte.
  EXPECT_EQ(model.Row(0).sub_items[0], all_chinese);
  EXPECT_EQ(model.index(0, 0).data(Qt::EditRole).toString(),
            QString::fromStdU16String(codepage::Widen(all_chinese)));
  // A changed cell shows its new text.
  model.setData(model.index(0, 0), "7");
  EXPECT_EQ(model.index(0, 0).data().toString(), "7");
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints() const { return paints_; }
  void Reset() { paints_ = 0; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints_;
    return QObject::eventFilter(watched, event);
  }

 private:
  int paints_ = 0;
};

// Lets the view lay out and repaint what is due.
void Settle() { QTest::qWait(20); }

// Settles, then handles whatever is still due until nothing is, however
// slowly the build runs.
void SettleFully() {
  Settle();
  for (int pass = 0; pass < 100; ++pass) {
    if (!QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents)) break;
  }
}

// The list as the window shows it, with three buyers in collection order.
class BuyerListViewTest : public ::testing::Test {
 protected:
  BuyerListViewTest() {
    view_.SetColumnWidths({"80", "120", "100"});
    view_.SetColumnTitles(kTitles);
    view_.setGeometry(0, 0, 313, 321);
    AddBuyer(view_.Items(), "300", "c", "1");
    AddBuyer(view_.Items(), "100", "a", "2");
    AddBuyer(view_.Items(), "200", "b", "3");
    view_.show();
    view_.activateWindow();
    view_.setFocus();
  }

  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (std::size_t row = 0; row < view_.Items().Count(); ++row) {
      captions.push_back(view_.Items().Row(row).caption);
    }
    return captions;
  }

  // The in-place editor that is open, if any.
  QLineEdit* OpenEditor() const {
    for (QLineEdit* editor : view_.findChildren<QLineEdit*>()) {
      if (editor->isVisible()) return editor;
    }
    return nullptr;
  }

  BuyerListView view_;
};

TEST_F(BuyerListViewTest, WidthsGivenBeforeTitlesStillApply) {
  EXPECT_EQ(view_.columnWidth(0), 80);
  EXPECT_EQ(view_.columnWidth(1), 120);
  EXPECT_EQ(view_.columnWidth(2), 100);
}

TEST_F(BuyerListViewTest, HeaderClickKeepsTheOrderAndSelectsNothing) {
  QHeaderView* header = view_.horizontalHeader();
  for (int column = 0; column < 3; ++column) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
  }
  EXPECT_EQ(Captions(), (std::vector<std::string>{"300", "100", "200"}));
  EXPECT_FALSE(view_.selectionModel()->hasSelection());
}

TEST_F(BuyerListViewTest, F2EditsTheCaptionOnly) {
  view_.setCurrentIndex(view_.model()->index(1, 0));
  QTest::keyClick(&view_, Qt::Key_F2);
  QLineEdit* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  editor->setText(QStringLiteral(u"王五"));
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the edit is committed from a queued call
  EXPECT_EQ(view_.Items().Row(1).caption, codepage::Gbk(u"王五"));
  EXPECT_EQ(view_.Items().Row(1).sub_items, (std::vector<std::string>{"a", "2"}));

  // The other columns open no editor.
  for (int column : {1, 2}) {
    view_.edit(view_.model()->index(2, column));
    EXPECT_EQ(OpenEditor(), nullptr) << column;
  }
  EXPECT_EQ(Captions(), (std::vector<std::string>{"300", codepage::Gbk(u"王五"), "200"}));
}

TEST_F(BuyerListViewTest, ClickInAnyColumnChoosesTheRowMarkedInItsFirstColumn) {
  const QModelIndex third = view_.model()->index(2, 2);
  QTest::mouseClick(view_.viewport(), Qt::LeftButton, {}, view_.visualRect(third).center());
  EXPECT_EQ(view_.currentIndex(), view_.model()->index(2, 0));
  EXPECT_EQ(view_.selectionModel()->selectedIndexes(), QModelIndexList{view_.model()->index(2, 0)});
  QTest::keyClick(&view_, Qt::Key_Up);
  EXPECT_EQ(view_.selectionModel()->selectedIndexes(), QModelIndexList{view_.model()->index(1, 0)});
}

TEST_F(BuyerListViewTest, CancelledEditChangesNothing) {
  view_.setCurrentIndex(view_.model()->index(0, 0));
  QTest::keyClick(&view_, Qt::Key_F2);
  QLineEdit* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "999");
  QTest::keyClick(editor, Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_EQ(view_.Items().Row(0).caption, "300");
}

TEST_F(BuyerListViewTest, RowsAppendedOutOfSightMoveTheScrollRangeWithoutRepaintingTheCells) {
  PaintCounter cells(view_.viewport());
  Settle();
  // A row appended under the three in sight is painted.
  cells.Reset();
  AddBuyer(view_.Items(), "4", "d", "0");
  Settle();
  EXPECT_GT(cells.paints(), 0);

  for (int row = 0; row < 40; ++row) AddBuyer(view_.Items(), "4", "d", "0");
  Settle();
  QScrollBar* bar = view_.verticalScrollBar();
  const int maximum = bar->maximum();
  ASSERT_GT(maximum, 0);
  cells.Reset();

  for (int row = 0; row < 20; ++row) AddBuyer(view_.Items(), "5", "e", "0");
  Settle();
  EXPECT_EQ(cells.paints(), 0);
  EXPECT_EQ(bar->maximum(), maximum + 20);
  // A full layout finds the same range.
  view_.doItemsLayout();
  Settle();
  EXPECT_EQ(bar->maximum(), maximum + 20);

  cells.Reset();
  view_.Items().Clear();
  Settle();
  EXPECT_GT(cells.paints(), 0);
  EXPECT_EQ(bar->maximum(), 0);
}

TEST_F(BuyerListViewTest, ScrollBarFollowsTheRowsAppendedOutOfSight) {
  QScrollBar* bar = view_.verticalScrollBar();
  for (int row = 0; row < 40; ++row) AddBuyer(view_.Items(), "4", "d", "0");
  Settle();
  ASSERT_TRUE(bar->isVisible());
  PaintCounter painted(bar);

  // The list doubles: the handle shrinks, and the bar shows it.
  for (int row = 0; row < 40; ++row) AddBuyer(view_.Items(), "5", "e", "0");
  Settle();
  EXPECT_GT(painted.paints(), 0);

  // In a long list, page after page, the range grows by each page, and the
  // shortest handle stays at the start, unpainted.
  for (int row = 0; row < 5000; ++row) AddBuyer(view_.Items(), "6", "f", "0");
  SettleFully();
  const int maximum = bar->maximum();
  painted.Reset();
  for (int page = 1; page <= 3; ++page) {
    for (int row = 0; row < 20; ++row) AddBuyer(view_.Items(), "7", "g", "0");
    Settle();
    EXPECT_EQ(bar->maximum(), maximum + 20 * page);
  }
  EXPECT_EQ(painted.paints(), 0);

  // Scrolled to the end, a longer list moves the handle off the end.
  bar->setValue(bar->maximum());
  Settle();
  painted.Reset();
  AddBuyer(view_.Items(), "8", "h", "0");
  Settle();
  EXPECT_GT(painted.paints(), 0);
  EXPECT_LT(bar->value(), bar->maximum());
}

TEST_F(BuyerListViewTest, PagesAppendedOutOfSightAreLaidOutAtOnceAndLeaveNothingPending) {
  ports::BuyerList& list = view_.Items();
  for (int row = 0; row < 40; ++row) AddBuyer(list, "4", "d", "0");
  // The user is editing the first caption while the pages come in.
  view_.setCurrentIndex(view_.model()->index(0, 0));
  QTest::keyClick(&view_, Qt::Key_F2);
  ASSERT_NE(OpenEditor(), nullptr);
  SettleFully();
  QScrollBar* bar = view_.verticalScrollBar();
  const int maximum = bar->maximum();
  ASSERT_GT(maximum, 0);

  int rows = 43;
  for (const int page_rows : {20, 7, 20}) {
    list.BeginAppending();
    for (int row = 0; row < page_rows; ++row) AddBuyer(list, "5", "e", "0");
    list.EndAppending();
    rows += page_rows;
    // Before any event is handled, the range and the rows' places include
    // the page, and no timer is left for the pending-message step.
    EXPECT_EQ(bar->maximum(), maximum + rows - 43) << rows;
    EXPECT_EQ(view_.verticalHeader()->count(), rows);
    EXPECT_EQ(view_.rowViewportPosition(rows - 1), view_.rowViewportPosition(0) + (rows - 1) * 18);
    auto* dispatcher = QAbstractEventDispatcher::instance();
    EXPECT_TRUE(dispatcher->registeredTimers(&view_).isEmpty()) << rows;
    EXPECT_TRUE(dispatcher->registeredTimers(view_.verticalHeader()).isEmpty()) << rows;
  }
  // A full layout finds the same range.
  view_.doItemsLayout();
  EXPECT_EQ(bar->maximum(), maximum + rows - 43);

  // The edit goes on undisturbed.
  QLineEdit* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  editor->setText("301");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(view_.Items().Row(0).caption, "301");
  // The last row can be scrolled into sight.
  view_.scrollToBottom();
  Settle();
  const QModelIndex last = view_.model()->index(rows - 1, 0);
  EXPECT_TRUE(view_.viewport()->rect().contains(view_.visualRect(last)));
  EXPECT_EQ(last.data().toString(), "5");
}

TEST_F(BuyerListViewTest, RowWithAValueOfMillionsOfCharactersIsShownAndSelected) {
  const std::string nick(25'000'000, 'n');
  AddBuyer(view_.Items(), "400", nick, "9");
  Settle();
  view_.scrollToBottom();
  const QModelIndex caption = view_.model()->index(3, 0);
  QTest::mouseClick(view_.viewport(), Qt::LeftButton, {}, view_.visualRect(caption).center());
  Settle();
  EXPECT_EQ(view_.selectionModel()->selectedIndexes(), QModelIndexList{caption});
  EXPECT_EQ(view_.model()->index(3, 1).data().toString().size(),
            BuyerListModel::kMaxShownCharacters + 1);
  EXPECT_EQ(view_.Items().Row(3).sub_items[0], nick);
}

}  // namespace
}  // namespace platform::ui
