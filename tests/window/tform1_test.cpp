/*
 * Tests the main collector window by building it inside a real application, showing and activating
 * it, and then checking the widgets it exposes as public members: geometry, texts, menus, message
 * boxes, focus order and drawing. The fixture owns both the application and the window, and the
 * window is built from the application. A PopupWatcher records each popup menu opened while it
 * lives. When given a line's text, it is used to pick that line from the menu a right-click opens.
 * A BoxAnswerer records the message boxes shown while it lives, so commands run without anyone at
 * the screen.
 */
#include "collector/window/tform1.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>

#include "platform/failure/failure.h"
#include "platform/ui/application.h"
#include "platform/ui/buyer_list_view.h"
#include "tests/ui/qt_test_support.h"

namespace collector::window {
namespace {

using tests::ui::BoxAnswerer;
using tests::ui::PopupWatcher;
using tests::ui::Shown;

constexpr char kTitle[] = "Vormelis V2.0";
// How long RightClickAt waits, in milliseconds, before deciding that no menu opened; every click
// that opens no menu costs this much.
constexpr int kNoMenuWait = 100;

// The main window as the program shows it.
class TForm1Test : public ::testing::Test {
 protected:
  // application_ is declared before form_, so it is built first and can be handed to the window.
  // Waiting for activation lets the focus and keyboard tests start from an active window.
  TForm1Test() : application_(kTitle), form_(application_) {
    application_.SetMainWindow(&form_);
    form_.show();
    form_.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form_));
  }

  // The contact number is read from a dynamic property, so the tests compare against whatever the
  // window holds rather than a fixed number.
  QString ContactNumber() const { return form_.property("contactNumber").toString(); }

  // The lines of the menu a right-click at `at` (window coordinates) opens,
  // and the menu itself; no lines when none opens.
  PopupWatcher::SeenMenu RightClickAt(QPoint at) {
    // The watcher must exist before the click so that it sees the menu as it opens.
    PopupWatcher watcher;
    tests::ui::RightClick(&form_, at);
    // Some menus open without blocking; give them a moment to appear.
    (void)QTest::qWaitFor([&] { return !watcher.menus().empty(); }, kNoMenuWait);
    // Only the first menu seen is returned; an empty SeenMenu stands for no menu, which callers
    // detect through its empty lines.
    return watcher.menus().empty() ? PopupWatcher::SeenMenu{} : watcher.menus().front();
  }

  // Where a widget lies in the window's client area.
  QRect InForm(const QWidget* widget) const {
    // mapTo with the form as ancestor gives window coordinates. For example, Edit1 at (8,21)
    // inside GroupBox1 at (8,8) comes out at (16,29).
    return QRect(widget->mapTo(&form_, QPoint(0, 0)), widget->size());
  }

  platform::ui::Application application_;
  TForm1 form_;
};

TEST_F(TForm1Test, WindowHasItsCaptionPlaceAndFixedSize) {
  EXPECT_EQ(form_.windowTitle(), kTitle);
  EXPECT_EQ(form_.pos(), QPoint(254, 148));
  EXPECT_EQ(form_.size(), QSize(332, 416));
  EXPECT_EQ(form_.minimumSize(), QSize(332, 416));
  EXPECT_EQ(form_.maximumSize(), QSize(332, 416));
  // The size must not change, because the minimum and maximum sizes are equal.
  form_.resize(500, 600);
  EXPECT_EQ(form_.size(), QSize(332, 416));
}

TEST_F(TForm1Test, ControlsLieWhereTheDescriptionPutsThem) {
  struct Placed {
    const char* name;
    const QWidget* widget;
    QRect in_form;
  };
  const Placed controls[] = {
      {"ListView1", form_.ListView1, QRect(8, 72, 313, 321)},
      {"StatusBar1", form_.StatusBar1, QRect(0, 397, 332, 19)},
      {"GroupBox1", form_.GroupBox1, QRect(8, 8, 313, 57)},
      {"Edit1", form_.Edit1, QRect(16, 29, 297, 21)},
  };
  for (const Placed& control : controls) {
    EXPECT_EQ(InForm(control.widget), control.in_form) << control.name;
  }
  EXPECT_EQ(form_.Edit1->parentWidget(), form_.GroupBox1);
  // This geometry is relative to the group box; adding the box's offset gives the window position
  // checked above.
  EXPECT_EQ(form_.Edit1->geometry(), QRect(8, 21, 297, 21));
}

TEST_F(TForm1Test, TextsComeFromTheDescription) {
  EXPECT_EQ(form_.GroupBox1->title(), QStringLiteral(u"宝贝地址"));
  const QStringList titles = {QStringLiteral(u"用户ID"), QStringLiteral(u"淘宝用户名"),
                              QStringLiteral(u"用户信用")};
  const int widths[] = {80, 120, 100};
  for (int column = 0; column < 3; ++column) {
    EXPECT_EQ(form_.ListView1->model()->headerData(column, Qt::Horizontal).toString(),
              titles[column]);
    EXPECT_EQ(form_.ListView1->columnWidth(column), widths[column]);
  }
  EXPECT_TRUE(form_.ListView1->showGrid());
  EXPECT_EQ(form_.ListView1->Items().Count(), 0u);

  // The address only has to have the shape of an item page link with one spm value and a numeric
  // id, not an exact value.
  EXPECT_TRUE(QRegularExpression(R"(^http://item\.taobao\.com/item\.htm\?spm=[^&]+&id=\d+$)")
                  .match(form_.Edit1->text())
                  .hasMatch())
      << form_.Edit1->text().toStdString();
}

TEST_F(TForm1Test, StatusPanelSpansTheBarAndEndsWithTheContactNumber) {
  const QList<QLabel*> panels = form_.StatusBar1->findChildren<QLabel*>();
  // Exactly one label lives in the status bar, so its whole text is one panel.
  ASSERT_EQ(panels.size(), 1);
  EXPECT_TRUE(QRegularExpression(R"(^\d{5,}$)").match(ContactNumber()).hasMatch());
  EXPECT_EQ(panels[0]->text(),
            QStringLiteral(u"  欢迎使用Vormelis---Orvanne软件 QQ ") + ContactNumber());
  // The panel may be at most 8 pixels narrower than the bar.
  EXPECT_GE(panels[0]->width(), form_.StatusBar1->width() - 8);
}

TEST_F(TForm1Test, RightClickOpensTheMenuInTheListOnly) {
  // The point (100,200) lies inside the list's rows.
  const PopupWatcher::SeenMenu in_list = RightClickAt(QPoint(100, 200));
  EXPECT_EQ(in_list.menu, form_.PopupMenu1);
  EXPECT_EQ(in_list.lines, (QStringList{QStringLiteral(u"开始"), "-", QStringLiteral(u"导出"), "-",
                                        QStringLiteral(u"联系软件作者")}));
  EXPECT_EQ(in_list.position, form_.mapToGlobal(QPoint(100, 200)));
  // The lines and actions match one to one, so N2 and N5 are the two separator lines, and the menu
  // order is N1, N2, N3, N5, N4.
  const QList<QAction*> items = {form_.N1, form_.N2, form_.N3, form_.N5, form_.N4};
  EXPECT_EQ(form_.PopupMenu1->actions(), items);

  // The group box's frame, the status bar, and the client area beside the list.
  for (QPoint elsewhere : {QPoint(12, 12), QPoint(100, 405), QPoint(326, 200), QPoint(3, 68)}) {
    // Each of these points opens no menu, so each one costs the full kNoMenuWait.
    EXPECT_TRUE(RightClickAt(elsewhere).lines.isEmpty()) << elsewhere.x() << "," << elsewhere.y();
  }
  // The address box has the platform's own edit menu.
  const PopupWatcher::SeenMenu in_edit = RightClickAt(QPoint(100, 38));
  EXPECT_FALSE(in_edit.lines.isEmpty());
  // The menus are compared by object name to show that the edit menu is not the list's menu.
  EXPECT_NE(in_edit.name, form_.PopupMenu1->objectName());
}

TEST_F(TForm1Test, RightClickOnTheColumnHeaderOpensTheListsMenuAtThePointer) {
  const QRect header = InForm(form_.ListView1->horizontalHeader());
  ASSERT_TRUE(form_.ListView1->horizontalHeader()->isVisible());
  // Both the header's center and a point just inside its top-left corner must open the list's menu
  // at exactly the pointer's position.
  for (QPoint at : {header.center(), header.topLeft() + QPoint(3, 3)}) {
    const PopupWatcher::SeenMenu seen = RightClickAt(at);
    EXPECT_EQ(seen.menu, form_.PopupMenu1) << at.x() << "," << at.y();
    EXPECT_EQ(seen.position, form_.mapToGlobal(at));
  }
}

TEST_F(TForm1Test, QtsOwnMenusSpeakChinese) {
  // The address box's edit menu.
  const QStringList edit_menu = RightClickAt(QPoint(100, 38)).lines;
  for (const char16_t* english :
       {u"Undo", u"Redo", u"Cut", u"Copy", u"Paste", u"Delete", u"Select All"}) {
    // Joining the lines with '|' lets one contains check cover every line; no English label may
    // remain.
    EXPECT_FALSE(edit_menu.join('|').contains(QString::fromUtf16(english)))
        << edit_menu.join('|').toStdString();
  }
  EXPECT_TRUE(edit_menu.join('|').contains(QStringLiteral(u"撤消")))
      << edit_menu.join('|').toStdString();
  EXPECT_TRUE(edit_menu.join('|').contains(QStringLiteral(u"粘贴")))
      << edit_menu.join('|').toStdString();

  // The list's scroll bar keeps a menu of its own, in Chinese too.
  for (int row = 0; row < 40; ++row) form_.ListView1->Items().Append();
  QScrollBar* bar = form_.ListView1->verticalScrollBar();
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }, tests::ui::kWaitMilliseconds));
  const PopupWatcher::SeenMenu scroll_menu = RightClickAt(InForm(bar).center());
  EXPECT_NE(scroll_menu.menu, form_.PopupMenu1);
  ASSERT_FALSE(scroll_menu.lines.isEmpty());
  EXPECT_TRUE(scroll_menu.lines.join('|').contains(QStringLiteral(u"滚动")))
      << scroll_menu.lines.join('|').toStdString();
}

TEST_F(TForm1Test, ContactBoxShowsTheMakerAnyNumberOfTimes) {
  BoxAnswerer answerer;
  // In each round, a watcher picks the contact line and the list is right-clicked. The watcher
  // lives only for one loop body, so each round gets a fresh one.
  for (int time = 0; time < 2; ++time) {
    PopupWatcher chooser(QStringLiteral(u"联系软件作者"));
    tests::ui::RightClick(&form_, QPoint(100, 200));
  }
  // Two boxes show that the command still works the second time.
  ASSERT_EQ(answerer.boxes().size(), 2u);
  for (const tests::ui::SeenBox& box : answerer.boxes()) {
    EXPECT_EQ(box.title, Shown(u"联系软件作者"));
    EXPECT_EQ(box.text, Shown(u"网名:Orvanne QQ:") + ContactNumber());
    EXPECT_EQ(box.icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.button_count, 1);
    EXPECT_TRUE(box.ok_is_default);
    EXPECT_EQ(box.parent, &form_);
    // The box is window-modal to the form, not application-modal.
    EXPECT_EQ(box.modality, Qt::WindowModal);
  }
}

TEST_F(TForm1Test, CommandsWorkAgainAfterAnErrorBox) {
  BoxAnswerer answerer;
  // The dispatched task throws; its Failure becomes the first box, a critical one whose text gains
  // a final period.
  application_.Dispatch([] { throw platform::failure::Failure("Stream write error"); });
  // N4, the menu's last action, is triggered directly, and then through the menu, giving the
  // second and third boxes.
  form_.N4->trigger();
  PopupWatcher chooser(QStringLiteral(u"联系软件作者"));
  tests::ui::RightClick(&form_, QPoint(100, 200));

  ASSERT_EQ(answerer.boxes().size(), 3u);
  EXPECT_EQ(answerer.boxes()[0].text, "Stream write error.");
  EXPECT_EQ(answerer.boxes()[0].icon, QMessageBox::Critical);
  EXPECT_EQ(answerer.boxes()[1].title, Shown(u"联系软件作者"));
  EXPECT_EQ(answerer.boxes()[2].title, Shown(u"联系软件作者"));
  // The error must not start shutting the application down.
  EXPECT_FALSE(application_.terminating());
}

TEST_F(TForm1Test, SelectedRowIsMarkedOnlyWhileTheListHasTheFocus) {
  platform::ui::BuyerListView* list = form_.ListView1;
  for (int row = 0; row < 2; ++row) list->Items().Append();
  list->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }, tests::ui::kWaitMilliseconds));
  // Making row 0 current also selects it.
  list->setCurrentIndex(list->model()->index(0, 0));
  // Whether the selected row's cell looks other than the same cell of the
  // row below it, which is not selected.
  const auto marked = [&] {
    const QImage shown = list->viewport()->grab().toImage();
    const QRect selected = list->visualRect(list->model()->index(0, 0));
    const QRect plain = list->visualRect(list->model()->index(1, 0));
    // Comparing the centre pixel of each cell against the unselected row below detects the
    // highlight without knowing its colour.
    return shown.pixel(selected.center()) != shown.pixel(plain.center());
  };
  EXPECT_TRUE(marked());
  form_.Edit1->setFocus();
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return form_.Edit1->hasFocus(); }, tests::ui::kWaitMilliseconds));
  EXPECT_FALSE(marked());
  // Losing focus only removes the highlight's look; the selection model still holds the row.
  EXPECT_EQ(list->selectionModel()->selectedIndexes().size(), 1) << "the selection itself stays";
  list->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }, tests::ui::kWaitMilliseconds));
  EXPECT_TRUE(marked());
}

TEST_F(TForm1Test, EightPointTextFitsEveryControl) {
  EXPECT_EQ(form_.font().pointSize(), 8);
  // The skin draws the column titles bold, with 5 pixels on either side.
  const QHeaderView* header = form_.ListView1->horizontalHeader();
  QFont title_font = header->font();
  title_font.setBold(true);
  const QFontMetrics title_metrics(title_font);
  for (int column = 0; column < 3; ++column) {
    const QString title = form_.ListView1->model()->headerData(column, Qt::Horizontal).toString();
    // The bold title plus 5 pixels on each side, 10 in all, must fit its column. For the first
    // column, 80 pixels wide, the title may advance at most 70 pixels.
    EXPECT_LE(title_metrics.horizontalAdvance(title) + 10, header->sectionSize(column)) << column;
  }
  const QFontMetrics group_metrics(form_.GroupBox1->font());
  EXPECT_LT(group_metrics.horizontalAdvance(form_.GroupBox1->title()), form_.GroupBox1->width());
  EXPECT_GE(form_.Edit1->height(), form_.Edit1->sizeHint().height());
  const QLabel* panel = form_.StatusBar1->findChild<QLabel*>();
  ASSERT_NE(panel, nullptr);
  // The panel's preferred size must fit within its given width and within the bar's height, so its
  // text is not cut.
  EXPECT_LE(panel->sizeHint().width(), panel->width());
  EXPECT_LE(panel->sizeHint().height(), form_.StatusBar1->height());
}

TEST_F(TForm1Test, FocusStartsInTheListAndTabWalksListAndAddress) {
  // Focus starts in the list as soon as the window is active.
  EXPECT_EQ(QApplication::focusWidget(), form_.ListView1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), form_.Edit1);
  // Tabbing into the address box selects its whole text.
  EXPECT_EQ(form_.Edit1->selectedText(), form_.Edit1->text());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  // A second Tab returns to the list, so the tab chain holds only these two widgets; the group box
  // and the status bar never take focus.
  EXPECT_EQ(QApplication::focusWidget(), form_.ListView1);
  EXPECT_EQ(form_.GroupBox1->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(form_.StatusBar1->focusPolicy(), Qt::NoFocus);
}

}  // namespace
}  // namespace collector::window
