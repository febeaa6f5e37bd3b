#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMetaObject>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "collector/window/tform1.h"
#include "platform/ui/application.h"
#include "platform/ui/buyer_list_view.h"
#include "tests/support/fake_buyer_list.h"
#include "tests/support/fake_marketplace.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scoped_working_directory.h"
#include "tests/ui/qt_test_support.h"

namespace collector::window {

inline constexpr char kTitle[] = "Vormelis V2.0";
// Where a right-click lands in the buyer list.
inline constexpr QPoint kInTheList{100, 200};

// "张三" and "买家" in code page 936.
inline const std::string kZhangSan = "\xD5\xC5\xC8\xFD";
inline const std::string kBuyer = "\xC2\xF2\xBC\xD2";

// The program's main window, shown offscreen, whose review pages come from a
// fake marketplace on loopback; each test runs in a working directory of its
// own, where the export writes.
class WindowOverMarketplace : public ::testing::Test {
 protected:
  WindowOverMarketplace() : application_(kTitle), form_(application_, marketplace_.Host()) {
    application_.SetMainWindow(&form_);
    form_.show();
  }
  ~WindowOverMarketplace() override { marketplace_.OnReviewPage(nullptr); }

  // Types the address of the item's page into the address box.
  void TypeAddressOf(std::string_view item_id) {
    form_.Edit1->setText(QString::fromStdString(marketplace_.ItemAddress(item_id)));
  }

  // Right-clicks the list and chooses the item of its pop-up menu; returns
  // when the command has ended.
  void Choose(std::u16string_view item) {
    tests::ui::PopupWatcher chooser(tests::ui::Shown(item));
    tests::ui::RightClick(&form_, kInTheList);
  }

  // Has `action` run on the window thread at the pending-message step that
  // follows review page `page` of the item, once.
  void AtPendingStepAfter(std::string item_id, std::size_t page, std::function<void()> action) {
    auto fired = std::make_shared<bool>(false);
    marketplace_.OnReviewPage([this, item_id, page, action, fired](const std::string& served_item,
                                                                   std::size_t served_page) {
      if (*fired || served_item != item_id || served_page != page) return;
      *fired = true;
      // Posted before the page's reply goes out, so it waits in the queue
      // until the run next lets pending messages run.
      QMetaObject::invokeMethod(&form_, action, Qt::QueuedConnection);
    });
  }

  // Returns the rows of the buyer list.
  std::vector<platform::ports::BuyerRow> Rows() const {
    std::vector<platform::ports::BuyerRow> rows;
    const platform::ports::BuyerList& items = form_.ListView1->Items();
    for (std::size_t index = 0; index < items.Count(); ++index) rows.push_back(items.Row(index));
    return rows;
  }

  // Returns the count message for `rows` rows, as its box shows it.
  static QString CountMessage(int rows) {
    return tests::ui::Shown(u"共为您采集到") + QString::number(rows) +
           tests::ui::Shown(u"个淘宝用户");
  }

  const tests::support::ScopedWorkingDirectory directory_;
  tests::support::FakeMarketplace marketplace_;
  platform::ui::Application application_;
  TForm1 form_;
};

// Expects a plain box with the application title and the text.
inline void ExpectPlainBox(const tests::ui::SeenBox& box, const QString& text) {
  EXPECT_EQ(box.title, kTitle);
  EXPECT_EQ(box.text, text);
  EXPECT_EQ(box.icon, QMessageBox::NoIcon);
  EXPECT_EQ(box.button_count, 1);
}

// Expects the error box with the application title and the text.
inline void ExpectErrorBox(const tests::ui::SeenBox& box, const QString& text) {
  EXPECT_EQ(box.title, kTitle);
  EXPECT_EQ(box.text, text);
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(box.button_count, 1);
}

}  // namespace collector::window
