// The start-up routine: sets the code page and the application title, creates
// the main window from its description, and runs the message loop.

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <exception>
#include <memory>

#include "codepage/codepage.h"
#include "ui/application.h"
#include "ui/start_up_failure.h"
#include "window/tform1.h"

namespace {

// The title of the program's taskbar entry and of its message boxes.
constexpr char kApplicationTitle[] = "Vormelis V2.0";
constexpr char kMainIcon[] = ":/MAINICON.png";

int Project1() {
  // Every text of the window is built in the code page its texts are written for.
  codepage::SetCodePage(codepage::kDefaultCodePage);
  ui::Application application(kApplicationTitle);
  QApplication::setWindowIcon(QIcon(kMainIcon));

  auto main_window = std::make_unique<collector::TForm1>(application);
  collector::Form1 = main_window.get();
  application.SetMainWindow(main_window.get());

  const int exit_code = application.Run();
  collector::Form1 = nullptr;
  return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  Q_INIT_RESOURCE(resources);
  try {
    return Project1();
  } catch (const std::exception& failure) {
    ui::ShowStartUpFailure(failure,
                           QFileInfo(QApplication::applicationFilePath()).fileName().toStdString());
    return 1;
  }
}
