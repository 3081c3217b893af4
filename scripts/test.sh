#!/usr/bin/env bash
# Installs what is missing, builds Echorift and runs every test: the format check, the release
# build (the Qt windows under Qt's offscreen platform), an address/undefined sanitizer build of
# everything that needs no window, clang-tidy over the same, the Debian package installed and
# removed again, the Windows cross build and its installer under Wine, then a minute of fuzzing
# for every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh base deb

echo "test: checking the format of every tracked source"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

for preset in release asan; do
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    cmake --build --preset "$preset" --target all_verify_interface_header_sets
    ctest --preset "$preset" -j "$(nproc)"
done

echo "test: clang-tidy over everything that needs no toolkit"
scripts/tidy.sh build/release

echo "test: the Debian package, installed, opening a pack and removed"
deb=$(scripts/package-linux.sh | tail -n 1)
tests/install/check-deb.sh "${deb#package-linux: }" examples/sample.fpk

scripts/test-windows.sh

scripts/fuzz.sh 60
