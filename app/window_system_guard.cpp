#include "app/window_system_guard.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace app {
namespace {

// What the guard in force holds; the message handler is a plain function.
struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};

struct GuardState {
  std::string program;
  QtMessageHandler previous = nullptr;
  std::vector<HeldMessage> held;
};

std::unique_ptr<GuardState> guard_state;

// The category whose messages say why the window system could not be reached.
constexpr char kPlatformCategory[] = "qt.qpa";

std::string FileNameOf(const char* path) {
  const std::string whole = path != nullptr ? path : "";
  const std::size_t slash = whole.rfind('/');
  return slash == std::string::npos ? whole : whole.substr(slash + 1);
}

// Qt's fatal message speaks of reinstalling; the platform's own warning held
// back before it says what is missing ("could not connect to display").
QString CauseOf(const QString& fatal) {
  for (const HeldMessage& message : guard_state->held) {
    if (message.category.startsWith(kPlatformCategory) && message.type != QtDebugMsg) {
      return message.text;
    }
  }
  return fatal;
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    const std::string line =
        CannotStartLine(guard_state->program, CauseOf(text).toLocal8Bit().toStdString());
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    // Nothing of the half-built application object may run any more.
    std::_Exit(1);
  }
  guard_state->held.push_back({type, QByteArray(context.category), text});
}

}  // namespace

std::string CannotStartLine(const std::string& program, const std::string& cause) {
  std::string first_line = cause.substr(0, cause.find('\n'));
  while (!first_line.empty() && (first_line.back() == ' ' || first_line.back() == '\r')) {
    first_line.pop_back();
  }
  return program + ": cannot start: " + first_line + "\n";
}

WindowSystemGuard::WindowSystemGuard(const char* program) {
  guard_state = std::make_unique<GuardState>(GuardState{FileNameOf(program), nullptr, {}});
  guard_state->previous = qInstallMessageHandler(Hold);
}

WindowSystemGuard::~WindowSystemGuard() {
  qInstallMessageHandler(guard_state->previous);
  const std::unique_ptr<GuardState> state = std::move(guard_state);
  for (const HeldMessage& message : state->held) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
    qt_message_output(message.type, context, message.text);
  }
}

}  // namespace app
