#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over every source that needs no toolkit: the
# platform layer, the core, the window logic and the command line, with the compile commands of
# a configured build (default build/release). Fails on the first finding.
# Usage: scripts/tidy.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
[ -f "$build/compile_commands.json" ] || { echo "tidy: configure $build first" >&2; exit 2; }
git ls-files 'platform/*.cpp' 'pack/*.cpp' 'extract/*.cpp' 'ui/*.cpp' 'cli/*.cpp' |
    grep -v -e '^ui/qt/' -e '^ui/win32/' -e 'Windows\.cpp$' |
    xargs -P "$(nproc)" -n 8 clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option \
        2>/dev/null
echo "tidy: no findings"
