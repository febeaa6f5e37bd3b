#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "platform/ports/run_host.h"
#include "platform/ui/qt_translations.h"

class QEventLoop;
class QWidget;

namespace platform::ui {

// The application object: the program's title, its main window, the message
// loop, the state of terminating and the language of Qt's own texts. Every
// menu command runs through Dispatch, so a failure ends in the error box and
// never unwinds through Qt.
class Application : public QObject, public ports::RunHost {
  Q_OBJECT

 public:
  // `title` is 8-bit text; it titles the plain message box and the error box.
  explicit Application(std::string title);
  ~Application() override;

  const std::string& title() const { return title_; }

  // Makes `window` the main window: closing it from now on only marks the
  // application as terminating; the window stays until the program ends.
  void SetMainWindow(QWidget* window);

  // Shows the main window and handles messages until the application is
  // terminating and the outermost command has returned. Returns the exit code.
  int Run();

  // Returns whether a close of the main window has been taken. Never cleared.
  bool terminating() const { return terminating_; }
  // Marks the application as terminating, as a close of the main window does.
  void Terminate();

  // Calls the command and shows any failure that leaves it in the error box.
  // Returns when the command has ended or the error box has been closed.
  void Dispatch(const std::function<void()>& command) noexcept;

  void ProcessMessages() override;
  void ShowMessage(const std::string& text) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QtTranslations translations_;
  std::string title_;
  QWidget* main_window_ = nullptr;
  QEventLoop* main_loop_ = nullptr;
  bool terminating_ = false;
};

}  // namespace platform::ui
