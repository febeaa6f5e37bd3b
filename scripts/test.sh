#!/usr/bin/env bash
# Installs what the tests need, builds everything twice — with AddressSanitizer
# and UndefinedBehaviorSanitizer in Debug, and with GCC in Release, where the
# optimiser can expose what Debug hides — and runs every test of both builds
# through ctest. Warnings are errors in CI (CI=true) or with --werror, which
# also checks that every C++ file is formatted as .clang-format says.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

werror=OFF
[ "${CI:-}" = true ] && werror=ON
for arg in "$@"; do
  case $arg in
    --werror) werror=ON ;;
    *) echo "usage: $0 [--werror]" >&2; exit 2 ;;
  esac
done

install_packages
if [ "$werror" = ON ]; then check_format; fi
build build/test -DVORMELIS_WERROR=$werror -DCMAKE_BUILD_TYPE=Debug -DVORMELIS_SANITIZE=ON
build build/test-release -DVORMELIS_WERROR=$werror -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++
# The fuzz targets are only built here, with clang, so that they keep compiling.
build build/fuzz -DVORMELIS_WERROR=$werror -DCMAKE_CXX_COMPILER=clang++ -DVORMELIS_FUZZERS=ON \
  -DVORMELIS_GUI=OFF -DVORMELIS_TESTS=OFF -DVORMELIS_BENCHMARKS=OFF
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
# The Release run shows its tests only when one fails; the sanitizer run ends
# the output with ctest's summary.
ctest_run() { ctest --test-dir "$1" --output-on-failure --timeout 300 --parallel "$(nproc)"; }
log=build/test-release/ctest.log
ctest_run build/test-release >"$log" 2>&1 || { cat "$log"; exit 1; }
echo "Release: $(grep 'tests passed' "$log")"
ctest_run build/test
