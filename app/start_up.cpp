#include "app/start_up.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <exception>
#include <memory>
#include <string>

#include "app/window_system_guard.h"
#include "collector/window/tform1.h"
#include "platform/codepage/codepage.h"
#include "platform/ui/application.h"
#include "platform/ui/start_up_failure.h"

// Resources of a static library are registered by hand, outside any namespace.
static void InitResources() { Q_INIT_RESOURCE(resources); }

namespace app {
namespace {

// The title of the program's taskbar entry and of its message boxes.
constexpr char kApplicationTitle[] = "Vormelis V2.0";
constexpr char kMainIcon[] = ":/MAINICON.png";

int Project1() {
  platform::ui::Application application(kApplicationTitle);
  QApplication::setWindowIcon(QIcon(kMainIcon));

  auto main_window = std::make_unique<collector::window::TForm1>(application);
  application.SetMainWindow(main_window.get());

  return application.Run();
}

std::string ModuleName() {
  return QFileInfo(QApplication::applicationFilePath()).fileName().toStdString();
}

}  // namespace

int Main(int /*argc*/, char** argv) {
  int qt_argc = 1;
  char* qt_argv[] = {argv[0], nullptr};
  std::unique_ptr<QApplication> qt;
  {
    const WindowSystemGuard guard(argv[0]);
    qt = std::make_unique<QApplication>(qt_argc, qt_argv);
  }
  InitResources();
  bool code_page_in_force = false;
  try {
    // Every text of the window is built in the code page its texts are written for.
    platform::codepage::SetCodePage(platform::codepage::kDefaultCodePage);
    code_page_in_force = true;
    return Project1();
  } catch (const std::exception& failure) {
    platform::ui::ShowStartUpFailure(failure, ModuleName(),
                                     code_page_in_force ? platform::ui::StartUpText::kCodePage
                                                        : platform::ui::StartUpText::kUtf8);
    return 1;
  }
}

}  // namespace app
