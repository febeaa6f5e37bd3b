#pragma once

#include <QtGlobal>
#include <string>

namespace app {

// Watches the building of the application object, which is where Qt reaches
// the window system. Qt ends the process with abort() when it finds none;
// while this object lives, Qt's messages are held back, and a fatal one ends
// the program with exit code 1 after one line on stderr that names the
// program and the cause. Messages held back are passed on at the end.
class WindowSystemGuard {
 public:
  // `program` is the program's path as started; its file name begins the line.
  explicit WindowSystemGuard(const char* program);
  ~WindowSystemGuard();
  WindowSystemGuard(const WindowSystemGuard&) = delete;
  WindowSystemGuard& operator=(const WindowSystemGuard&) = delete;
};

// Returns the line written for a fatal message: "<program>: cannot start: "
// and the cause, the first line of `cause`.
std::string CannotStartLine(const std::string& program, const std::string& cause);

}  // namespace app
