#!/usr/bin/env bash
# Cross-builds for Windows with MinGW-w64 (core, echorift-cli, the Win32 program echorift.exe
# and their tests) and runs every test under Wine in the Japanese locale (code page 932), in a
# Wine folder of its own that is removed afterwards. Windows are created on Wine's null display
# driver (see scripts/wine-emulator.sh), so no screen is needed.
# Usage: scripts/test-windows.sh   (the mingw preset, into build/mingw; JOBS sets the parallelism)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-$(nproc)}
started=$SECONDS

scripts/install-deps.sh windows msi
installed=$SECONDS

wine_dir=$(mktemp -d "${TMPDIR:-/tmp}/echorift-wine.XXXXXX")
export WINEPREFIX=$wine_dir/prefix WINEDEBUG=-all LANG=ja_JP.UTF-8
unset DISPLAY WAYLAND_DISPLAY
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
full=$wine_dir/full
finish() {
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
    umount "$full" 2>/dev/null || true
    rm -rf "$wine_dir"
}
trap finish EXIT

# A small disk to fill, for the file layer's full-disk case, where this user may mount one;
# elsewhere that case is skipped.
mkdir -p "$full"
if mount -t tmpfs -o size=64k tmpfs "$full" 2>/dev/null; then
    export ECHORIFT_FULL_FOLDER="Z:${full//\//\\}"
fi

# Wine sets its new folder up while the build runs, so that no test meets it half set up.
scripts/wine-emulator.sh "$WINEPREFIX" cmd /c exit >"$wine_dir/setup.log" 2>&1 </dev/null &
wine_setup=$!

cmake --preset mingw
cmake --build --preset mingw -j "$jobs"
# The headers every build shares compile alone in the release build; these differ on Windows.
cmake --build --preset mingw -j "$jobs" --target echorift_platform_verify_interface_header_sets \
      echorift_ui_win32_verify_interface_header_sets
if ! wait "$wine_setup"; then
    echo "test-windows: Wine could not be set up in $WINEPREFIX:" >&2
    cat "$wine_dir/setup.log" >&2
    exit 1
fi
built=$SECONDS

# The test programs run through the toolchain's emulator, scripts/wine-emulator.sh.
status=0
ctest --preset mingw -j "$jobs" || status=$?

echo "test-windows: $((SECONDS - started)) s in all: packages $((installed - started)) s," \
     "build $((built - installed)) s, tests under Wine $((SECONDS - built)) s"
exit $status
