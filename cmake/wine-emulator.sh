#!/usr/bin/env bash
# Runs a Windows program under Wine for CMake and CTest: quietly, in the Japanese locale (code
# page 932, as on the systems the program serves), with windows on Wine's null display driver
# instead of a screen, and never in the user's own Wine folder.
# Usage: wine-emulator.sh DEFAULT_WINEPREFIX PROGRAM [ARGUMENT...]   (a set WINEPREFIX wins)
set -euo pipefail

export WINEPREFIX="${WINEPREFIX:-$1}"
shift
export WINEDEBUG=-all
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
unset DISPLAY WAYLAND_DISPLAY

wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)

# Wine's start-up takes seconds, and the background programs it starts would keep the caller's
# output open until they end. So a server that outlives each program by a minute is started
# first, with those programs, away from the caller's output; when one runs already, this start
# ends at once. The lock keeps tests that start together from both setting Wine up.
mkdir -p "$WINEPREFIX"
(
    flock 9
    if "$wineserver" -p60 >/dev/null 2>&1 </dev/null 9>&-; then
        "$wine" wineboot -i >/dev/null 2>&1 </dev/null 9>&-
        if ! "$wine" reg query 'HKCU\Software\Wine\Drivers' /v Graphics 2>/dev/null </dev/null 9>&- |
            grep -q null; then
            "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f \
                >/dev/null 2>&1 </dev/null 9>&-
            # The desktop came up with the previous driver: start again with the null one.
            "$wineserver" -k 2>/dev/null || true
            "$wineserver" -w 2>/dev/null || true
            "$wineserver" -p60 >/dev/null 2>&1 </dev/null 9>&-
            "$wine" wineboot >/dev/null 2>&1 </dev/null 9>&-
        fi
    fi
) 9>"$WINEPREFIX/.echorift-lock"
exec "$wine" "$@"
