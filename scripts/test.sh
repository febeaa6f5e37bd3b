#!/usr/bin/env bash
# Installs what the tests need, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

install_packages
build build/test -DCMAKE_BUILD_TYPE=Debug -DVORMELIS_SANITIZE=ON
# The fuzz targets are only built here, with clang, so that they keep compiling.
build build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DVORMELIS_FUZZERS=ON -DVORMELIS_GUI=OFF \
  -DVORMELIS_TESTS=OFF -DVORMELIS_BENCHMARKS=OFF
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
ctest --test-dir build/test --output-on-failure --timeout 300 --parallel "$(nproc)"
