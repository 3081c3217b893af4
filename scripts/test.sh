#!/usr/bin/env bash
# Installs what is missing, builds Echorift and runs every test:
# the normal build (windows under Qt's offscreen platform), an address/undefined sanitizer
# build of everything that needs no window, and the Windows cross build under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh base

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DECHORIFT_BUILD_GUI=OFF \
      -DECHORIFT_SANITIZE=ON
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/asan --output-on-failure -j "$jobs"

scripts/test-windows.sh
