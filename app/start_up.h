#pragma once

namespace app {

// The start-up routine: sets the code page and the application title,
// creates the main window from its description and runs the message loop.
// It takes nothing from the command line: Qt is given the program's name
// alone, so none of Qt's own options act on the program. Returns the exit
// code: 0 once the loop has ended, 1 when the start-up failed (after the
// "Application Error" box) or no window system could be reached (after one
// line on stderr).
int Main(int argc, char** argv);

}  // namespace app
