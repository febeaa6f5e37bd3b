#!/usr/bin/env bash
# Installs what the program needs, builds it and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

install_packages
build build/release -DCMAKE_BUILD_TYPE=Release -DVORMELIS_TESTS=OFF -DVORMELIS_BENCHMARKS=OFF
exec build/release/app/vormelis "$@"
