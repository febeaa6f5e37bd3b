#pragma once

// Helpers for tests that drive real widgets offscreen: one QApplication for
// the whole test program, an answerer for message boxes (box_answerer.h) and
// a watcher for pop-up menus. Both poll on a timer, so they act inside the
// modal loop of the box or menu they answer, as a user would.

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/codepage/codepage.h"
#include "tests/ui/box_answerer.h"

namespace tests::ui {

// Creates the QApplication before the first test and destroys it after the
// last, inside main, so nothing Qt owns outlives it.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    platform::codepage::SetCodePage(platform::codepage::kDefaultCodePage);
    application_ = std::make_unique<QApplication>(argc_, argv_);
  }
  void TearDown() override { application_.reset(); }

 private:
  int argc_ = 1;
  char name_[16] = "tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> application_;
};

inline ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Returns the UTF-16 text of one of the program's own literals, as a box
// shows it.
inline QString Shown(std::u16string_view text) {
  return QString::fromStdU16String(platform::codepage::Widen(platform::codepage::Gbk(text)));
}

// Watches for pop-up menus while it lives: records the lines of each one that
// opens ("-" for a separator), then chooses the item with the given text, or
// closes the menu when there is none.
class PopupWatcher : public QObject {
 public:
  explicit PopupWatcher(QString choose = {}) : choose_(std::move(choose)) {
    connect(&timer_, &QTimer::timeout, this, &PopupWatcher::Poll);
    timer_.start(kPollMilliseconds);
  }

  struct SeenMenu {
    QPointer<QMenu> menu;  // null again once a menu that deletes itself has closed
    QString name;
    QStringList lines;
    QPoint position;
  };
  const std::vector<SeenMenu>& menus() const { return menus_; }

 private:
  void Poll() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr || !menu->isVisible()) return;
    SeenMenu seen{menu, menu->objectName(), {}, menu->pos()};
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
      seen.lines << (action->isSeparator() ? QStringLiteral("-") : action->text());
      if (!choose_.isEmpty() && action->text() == choose_) chosen = action;
    }
    menus_.push_back(seen);
    if (chosen == nullptr) {
      menu->close();
      return;
    }
    menu->setActiveAction(chosen);
    QTest::keyClick(menu, Qt::Key_Return);
  }

  QTimer timer_;
  QString choose_;
  std::vector<SeenMenu> menus_;
};

// Right-clicks the window at `at` (window coordinates): the widget under the
// point gets the context-menu request, and passes it to its parent when it
// has no use for it, as a mouse click would.
inline void RightClick(QWidget* window, QPoint at) {
  QWidget* target = window->childAt(at);
  if (target == nullptr) target = window;
  const QPoint local = target->mapFrom(window, at);
  QContextMenuEvent event(QContextMenuEvent::Mouse, local, target->mapToGlobal(local));
  QApplication::sendEvent(target, &event);
}

}  // namespace tests::ui
