#!/usr/bin/env bash
# Builds Echorift and starts its main window with the sample pack in the pack box.
# Usage: scripts/run.sh        ECHORIFT_BUILD_DIR chooses another build folder than build/release.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ECHORIFT_BUILD_DIR:-$root/build/release}"
sample="$root/examples/sample.fpk"

"$root/scripts/install-deps.sh"
# The same settings as scripts/test.sh, so that both share one build.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j2 --target echorift echorift-cli

if [ "$(uname -s)" = Linux ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
    [ -z "${QT_QPA_PLATFORM:-}" ]; then
    cat >&2 <<MESSAGE
run.sh: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set), so no window can open.
Start it under a virtual display:
    xvfb-run -a scripts/run.sh
or extract without windows with the command-line tool:
    $build/cli/echorift-cli extract $sample -o FOLDER
MESSAGE
    exit 2
fi
exec "$build/windows/echorift" "$sample"
