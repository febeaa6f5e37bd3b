/*
 * Tests how Application runs commands and message boxes around a shown main window. Dispatch
 * catches a failure leaving a command and shows its message in a critical box, and later commands
 * still run. Closing the main window while messages are processed only marks the application as
 * terminating; from then on a plain message box closes by itself. Run returns 0 once the window is
 * closed and any running command has returned. BoxAnswerer records and answers each box, and
 * timers act inside the modal loops the way a user would.
 */
#include "platform/ui/application.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QTimer>
#include <QWidget>
#include <stdexcept>

#include "platform/failure/failure.h"
#include "tests/ui/qt_test_support.h"

namespace platform::ui {
namespace {

using tests::ui::BoxAnswerer;

constexpr char kTitle[] = "Vormelis V2.0";

class ReadError : public failure::Failure {
 public:
  using Failure::Failure;
  const char* kind() const noexcept override { return "EReadError"; }
};

// An application with a shown main window, as the program has it.
class ApplicationTest : public ::testing::Test {
 protected:
  ApplicationTest() : application_(kTitle) {
    window_.resize(200, 100);
    application_.SetMainWindow(&window_);
    window_.show();
  }

  // Posting the close, rather than calling close(), means it is handled only when the application
  // next processes events, from ProcessMessages or the loop in Run.
  void CloseMainWindow() { QCoreApplication::postEvent(&window_, new QCloseEvent); }

  QWidget window_;
  Application application_;
};

TEST_F(ApplicationTest, FailureLeavingACommandIsShownAndTheNextCommandRuns) {
  BoxAnswerer answerer;
  application_.Dispatch([] { throw ReadError("Stream write error"); });
  application_.Dispatch([] { throw std::out_of_range("List index out of bounds (0)"); });
  bool ran = false;
  application_.Dispatch([&] { ran = true; });

  ASSERT_EQ(answerer.boxes().size(), 2u);
  EXPECT_EQ(answerer.boxes()[0].title, kTitle);
  // The Failure's message is shown with a final period, while the standard exception's text below
  // is shown unchanged.
  EXPECT_EQ(answerer.boxes()[0].text, "Stream write error.");
  EXPECT_EQ(answerer.boxes()[0].icon, QMessageBox::Critical);
  EXPECT_EQ(answerer.boxes()[0].button_count, 1);
  EXPECT_EQ(answerer.boxes()[0].modality, Qt::ApplicationModal);
  EXPECT_EQ(answerer.boxes()[1].text, "List index out of bounds (0)");
  EXPECT_TRUE(ran);
  EXPECT_FALSE(application_.terminating());
}

TEST_F(ApplicationTest, EmptyMessageShowsAnEmptyErrorBox) {
  BoxAnswerer answerer;
  application_.Dispatch([] { throw failure::Failure(""); });
  ASSERT_EQ(answerer.boxes().size(), 1u);
  EXPECT_EQ(answerer.boxes()[0].text, "");
}

TEST_F(ApplicationTest, PendingMessageStepHandlesWhatWaits) {
  int fired = 0;
  // A zero-delay timer and a queued call both wait in the event queue; one ProcessMessages call
  // must handle both.
  QTimer::singleShot(0, [&] { ++fired; });
  QMetaObject::invokeMethod(
      &window_, [&] { ++fired; }, Qt::QueuedConnection);
  application_.ProcessMessages();
  EXPECT_EQ(fired, 2);
}

TEST_F(ApplicationTest, CloseDuringPendingMessageStepOnlyMarksTerminating) {
  CloseMainWindow();
  application_.ProcessMessages();
  EXPECT_TRUE(application_.terminating());
  EXPECT_TRUE(window_.isVisible());
}

TEST_F(ApplicationTest, PlainBoxShownWhileTerminatingClosesByItself) {
  CloseMainWindow();
  application_.ProcessMessages();
  // Nobody answers: only a box that failed to close by itself is closed here,
  // late, so that the test ends either way.
  bool had_to_close = false;
  // Fires once after kWaitMilliseconds and closes a box only if one is still the active modal
  // widget, so a box that failed to close by itself fails the test instead of hanging it.
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      had_to_close = true;
      box->close();
    }
  });
  watchdog.start(tests::ui::kWaitMilliseconds);
  application_.ShowMessage("20");
  EXPECT_FALSE(had_to_close);
}

TEST_F(ApplicationTest, OpenPlainBoxClosesByItselfWhenTheWindowIsClosed) {
  // A watcher that closes the window once the box is up, and answers nothing.
  QTimer closer;
  bool closed = false;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (!closed && QApplication::activeModalWidget() != nullptr) {
      closed = true;
      CloseMainWindow();
    }
  });
  closer.start(tests::ui::kPollMilliseconds);
  application_.ShowMessage("20");
  EXPECT_TRUE(closed);
  EXPECT_TRUE(application_.terminating());
}

TEST_F(ApplicationTest, LoopEndsWithZeroOnceTheRunningCommandHasReturned) {
  bool command_finished = false;
  // The command starts from inside Run's loop; closing the window there must not end Run before
  // the command, and its own ShowMessage, have returned.
  QTimer::singleShot(0, [&] {
    application_.Dispatch([&] {
      CloseMainWindow();
      application_.ProcessMessages();
      application_.ShowMessage("closes by itself");
      command_finished = true;
    });
  });
  EXPECT_EQ(application_.Run(), 0);
  EXPECT_TRUE(command_finished);
  EXPECT_TRUE(application_.terminating());
}

TEST_F(ApplicationTest, ClosingTheMainWindowEndsTheLoop) {
  QTimer::singleShot(0, [&] { window_.close(); });
  EXPECT_EQ(application_.Run(), 0);
  EXPECT_TRUE(application_.terminating());
}

}  // namespace
}  // namespace platform::ui
