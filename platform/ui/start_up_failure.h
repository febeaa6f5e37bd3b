#pragma once

#include <exception>
#include <string>

namespace platform::ui {

// How the 8-bit texts of a start-up failure are read for the box. A failure
// may come from setting up the code page itself, and then only text that
// needs no code page can be shown.
enum class StartUpText {
  kCodePage,  // the code page in force
  kUtf8,      // UTF-8, which ASCII messages and names are too
};

// Returns the text of the start-up failure box: "Exception <kind> in module
// <module> at <place>.", a line break, the message with "." appended when it
// is not empty and does not end in ".", and a final line break.
std::string StartUpFailureText(const std::string& kind, const std::string& module,
                               const void* place, std::string message);

// Shows the box titled "Application Error" for a failure that ended the
// start-up, with the error icon and one OK. `module` is the program's file
// name; the place given is the start-up code that called this.
void ShowStartUpFailure(const std::exception& failure, const std::string& module,
                        StartUpText encoding);

}  // namespace platform::ui
