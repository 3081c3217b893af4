#!/usr/bin/env bash
# Holds one Wine desktop for the windows' tests, from CTest's set-up of them to its clean-up (see
# tests/ui/win32/DesktopHolder.cpp).
# Usage: wine-desktop.sh hold|release HOLDER EMULATOR [EMULATOR_ARGUMENT...]
set -euo pipefail

action=$1
holder=$2
shift 2

case $action in
hold)
    log=$(dirname "$holder")/desktop-holder.log
    : >"$log"
    # In a session of its own and away from CTest's output: CTest waits for every program that
    # holds its output, and the desktop Wine starts for the holder would hold it as well.
    setsid "$@" "$holder" hold >"$log" 2>&1 </dev/null &
    started=$!
    # Setting a new Wine folder up first may take a minute or two.
    for _ in $(seq 1800); do
        if grep -q '^ready' "$log"; then
            exit 0
        fi
        kill -0 "$started" 2>/dev/null || break
        sleep 0.1
    done
    echo "wine-desktop.sh: the desktop holder did not start; it printed:" >&2
    cat "$log" >&2
    exit 1
    ;;
release)
    exec "$@" "$holder" release
    ;;
*)
    echo "usage: wine-desktop.sh hold|release HOLDER EMULATOR [EMULATOR_ARGUMENT...]" >&2
    exit 2
    ;;
esac
