#pragma once

#include <QApplication>

namespace bench_qt {

// Returns the one QApplication of the benchmark program, made at the first
// call, offscreen unless the environment asks for another platform. Never
// destroyed: what the benchmarks leave behind may still use it at exit.
QApplication& OffscreenApplication();

}  // namespace bench_qt
