#include "platform/ui/application.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QWidget>
#include <exception>

#include "platform/codepage/codepage.h"
#include "platform/failure/failure.h"
#include "platform/ui/error_box.h"
#include "platform/ui/plain_message_box.h"

namespace platform::ui {
namespace {

// An upper bound on the passes of one pending-message step, so that a source
// that never runs dry (a zero-interval timer) cannot hold a command for good.
constexpr int kMaxPendingPasses = 10000;

// Shown for a thrown value that is not an exception object and so carries no
// message of its own.
constexpr char kUnknownFailure[] = "Unknown exception";

}  // namespace

Application::Application(std::string title) : title_(std::move(title)) {
  // The program ends when its main loop ends, not when Qt sees no window left.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  QCoreApplication::setApplicationName(QString::fromStdU16String(codepage::Widen(title_)));
}

Application::~Application() {
  if (main_window_ != nullptr) main_window_->removeEventFilter(this);
}

void Application::SetMainWindow(QWidget* window) {
  if (main_window_ != nullptr) main_window_->removeEventFilter(this);
  main_window_ = window;
  if (main_window_ != nullptr) {
    main_window_->installEventFilter(this);
    connect(main_window_, &QObject::destroyed, this, [this] { main_window_ = nullptr; });
  }
}

int Application::Run() {
  if (main_window_ != nullptr) main_window_->show();
  if (terminating_) return 0;
  QEventLoop loop;
  main_loop_ = &loop;
  loop.exec();
  main_loop_ = nullptr;
  return 0;
}

void Application::Terminate() {
  terminating_ = true;
  // The loop ends once control is back in it, after the running command.
  if (main_loop_ != nullptr) main_loop_->exit(0);
}

void Application::Dispatch(const std::function<void()>& command) noexcept {
  try {
    command();
  } catch (const failure::Failure& failure) {
    ShowErrorBox(title_, failure.message());
  } catch (const std::exception& failure) {
    ShowErrorBox(title_, failure.what());
  } catch (...) {
    ShowErrorBox(title_, kUnknownFailure);
  }
}

void Application::ProcessMessages() {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher == nullptr) return;
  // Each call handles what waits; it reports whether it found anything.
  for (int pass = 0; pass < kMaxPendingPasses; ++pass) {
    if (!dispatcher->processEvents(QEventLoop::AllEvents)) break;
  }
}

void Application::ShowMessage(const std::string& text) {
  PlainMessageBox box(title_, text);
  box.setWindowModality(Qt::ApplicationModal);
  box.show();
  // A loop of our own rather than exec(): after each message it handles, the
  // box closes by itself once the application is terminating.
  while (box.isVisible()) {
    QCoreApplication::processEvents(terminating_ ? QEventLoop::AllEvents
                                                 : QEventLoop::WaitForMoreEvents);
    if (terminating_) box.done(QMessageBox::Ok);
  }
}

bool Application::eventFilter(QObject* watched, QEvent* event) {
  if (watched == main_window_ && event->type() == QEvent::Close) {
    // Closing the main window never destroys it here: it asks the program to
    // end, which happens when the outermost command has returned.
    event->ignore();
    Terminate();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace platform::ui
