#!/usr/bin/env bash
# Installs what is missing, builds Echorift and runs every test: the format check, the release
# build (the Qt windows under Qt's offscreen platform), an address/undefined sanitizer build of
# everything that needs no window, clang-tidy over the same, the Debian package installed and
# removed again, the Windows cross build and its installer under Wine, then half a minute of
# fuzzing for every fuzz target. Ends with the time each step took.
set -euo pipefail
cd "$(dirname "$0")/.."

timings=()
step_started=$SECONDS
# Notes how long the step that just ended took, for the summary at the end.
step_done() {
    timings+=("$(printf '%5d s  %s' $((SECONDS - step_started)) "$1")")
    step_started=$SECONDS
}
trap 'printf "test: %s\n" "${timings[@]}" "$(printf "%5d s  in all" "$SECONDS")"' EXIT

scripts/install-deps.sh base deb
step_done "packages"

echo "test: checking the format of every tracked source"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
step_done "format"

for preset in release asan; do
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    step_done "$preset build"
    ctest --preset "$preset" -j "$(nproc)"
    step_done "$preset tests"
done
# Every public header compiles alone from its own target's link line; the release build has them
# all, the windows' too.
cmake --build --preset release --target all_verify_interface_header_sets
step_done "header sets"

echo "test: clang-tidy over everything that needs no toolkit"
scripts/tidy.sh build/release
step_done "clang-tidy"

echo "test: the Debian package, installed, opening a pack and removed"
deb=$(scripts/package-linux.sh | tail -n 1)
tests/install/check-deb.sh "${deb#package-linux: }" examples/sample.fpk
step_done "Debian package"

scripts/test-windows.sh
step_done "Windows build and tests under Wine"

scripts/fuzz.sh 30
step_done "fuzzing"
