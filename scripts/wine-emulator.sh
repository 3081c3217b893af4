#!/usr/bin/env bash
# Runs a Windows program under Wine for CMake and CTest: quietly, in the Japanese locale (code
# page 932, as on the systems the program serves), with windows on Wine's null display driver
# instead of a screen, and never in the user's own Wine folder.
# Usage: wine-emulator.sh DEFAULT_WINEPREFIX PROGRAM [ARGUMENT...]   (a set WINEPREFIX wins)
set -euo pipefail

export WINEPREFIX="${WINEPREFIX:-$1}"
shift
export WINEDEBUG=-all
# No .NET or browser engine: their installers would wait for an answer while Wine is set up.
export WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
unset DISPLAY WAYLAND_DISPLAY

wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)

# Wine's start-up takes seconds, and the background programs it starts would keep the caller's
# output open until they end. So a server that outlives each program by a minute is started
# first, with those programs, away from the caller's output; when one runs already (status 2),
# this start ends at once. Every step is checked here, as `set -e` does not reach into a
# function called as a condition.
prepare() {
    local status=0
    "$wineserver" -p60 || status=$?
    [ "$status" -ne 2 ] || return 0
    [ "$status" -eq 0 ] || return "$status"
    "$wine" wineboot -i || return
    if ! "$wine" reg query 'HKCU\Software\Wine\Drivers' /v Graphics | grep -q null; then
        "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f || return
        # The desktop came up with the previous driver: start again with the null one.
        "$wineserver" -k || true
        "$wineserver" -w || true
        "$wineserver" -p60 || return
        "$wine" wineboot || return
    fi
}

# The lock keeps programs that start together from both setting Wine up; the programs that stay
# in the background never hold it. What the set-up prints is shown only when a step fails, and
# the program is started all the same: Wine sets up what it lacks by itself, only less quietly.
mkdir -p "$WINEPREFIX"
log=$(mktemp "${TMPDIR:-/tmp}/echorift-wine-setup.XXXXXX")
if ! (flock 9 && prepare 9>&-) 9>"$WINEPREFIX/.echorift-lock" >"$log" 2>&1 </dev/null; then
    echo "wine-emulator.sh: setting Wine up in $WINEPREFIX failed; it printed:" >&2
    cat "$log" >&2
fi
rm -f "$log"

# CTest asks every test program for its tests before any test runs. A listing changes nothing,
# so one that fails is reported and asked for once more: a failed start of Wine on a loaded
# machine must not end the whole test run.
if [ "${2:-}" = --gtest_list_tests ] && [ $# -eq 2 ]; then
    status=0
    "$wine" "$@" || status=$?
    [ "$status" -ne 0 ] || exit 0
    echo "wine-emulator.sh: listing the tests of $1 ended with status $status; asking again" >&2
    exec "$wine" "$@"
fi

# A test program (run whole, or one case of it) prints before anything can fail; one that ends
# in failure without a word on the standard output never started, which a loaded machine
# sometimes makes Wine do. It is started once more. What it prints reaches the caller when it
# ends.
case "$#:${2:-}" in 1:|*:--gtest_filter=*) ;; *) exec "$wine" "$@" ;; esac
out=$(mktemp "${TMPDIR:-/tmp}/echorift-wine-out.XXXXXX")
trap 'rm -f "$out"' EXIT
status=0
"$wine" "$@" >"$out" || status=$?
if [ "$status" -ne 0 ] && [ ! -s "$out" ]; then
    echo "wine-emulator.sh: $1 ended with status $status before printing anything; starting it again" >&2
    status=0
    "$wine" "$@" >"$out" || status=$?
fi
cat "$out"
exit "$status"
