/*
 * Lazily creates the benchmark program's single QApplication and hands it out by reference.
 */
#include "bench/qt/offscreen_application.h"

#include <stdlib.h>

namespace bench_qt {

QApplication& OffscreenApplication() {
  static QApplication* qt = [] {
    ::setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
    static int argc = 1;
    static char name[] = "vormelis_bench";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *qt;
}

}  // namespace bench_qt
