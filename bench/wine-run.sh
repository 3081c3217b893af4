#!/usr/bin/env bash
# Times a run through the Win32 progress window (bench-win32-run.exe) against echorift-cli.exe
# extracting the same pack, both under Wine in the Japanese locale with Wine's null display
# driver, as whole processes: each pays Wine's start-up alike.
# Usage: bench/wine-run.sh [BUILD_DIR]   (a mingw build; default: the mingw preset, built here)
# Environment: BENCH_REPEATS (pairs per row, the median counts; 5), BENCH_DIR (scratch parent),
#   BENCH_SMALL_COUNT (entries of the small-entry pack; 20000).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ $# -ge 1 ]; then
    build=$(cd "$1" && pwd)
else
    build=$root/build/mingw
    (cd "$root" && cmake --preset mingw >/dev/null &&
        cmake --build --preset mingw --target echorift-cli bench-win32-run >/dev/null)
fi
native=$root/build/bench-native
cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DECHORIFT_BUILD_QT=OFF \
      -DECHORIFT_BUILD_TESTS=OFF >/dev/null
cmake --build "$native" --target make-bench-data >/dev/null
maker=$native/bench/make-bench-data
repeats=${BENCH_REPEATS:-5}

work=$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/echorift-wine-bench.XXXXXX")
export WINEPREFIX=$work/prefix
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
emulator=$root/cmake/wine-emulator.sh

# Seconds of one run of "$@" under Wine into an empty $work/out.
timed() {
    rm -rf "$work/out" && mkdir "$work/out" && sync
    local start end
    start=$(date +%s%N)
    "$emulator" "$WINEPREFIX" "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", v[int((NR + 1) / 2)] }'; }

row() { # label data-folder
    local pack out windows=() cli=()
    pack="Z:${2//\//\\}\\pack.fpk"
    out="Z:${work//\//\\}\\out"
    # A first run sets the Wine folder up, outside the timing.
    timed "$build/cli/echorift-cli.exe" extract "$pack" -o "$out" >/dev/null
    for _ in $(seq "$repeats"); do
        windows+=("$(timed "$build/bench/bench-win32-run.exe" "$pack" "$out")")
        cli+=("$(timed "$build/cli/echorift-cli.exe" extract "$pack" -o "$out")")
    done
    local ours other
    ours=$(printf '%s\n' "${windows[@]}" | median)
    other=$(printf '%s\n' "${cli[@]}" | median)
    printf '%-44s %8ss %8ss %7s %6s\n' "$1" "$ours" "$other" \
           "$(awk -v a="$ours" -v b="$other" 'BEGIN { printf "%.2f", a / b }')" "<=1.30"
}

printf '%-44s %9s %9s %7s %6s\n' row windows cli ratio goal
small=${BENCH_SMALL_COUNT:-20000}
"$maker" "$work/small" 2048 "$small" >/dev/null
row "$small x 2 KiB, Win32 windows vs echorift-cli" "$work/small"
rm -rf "$work/small"
"$maker" "$work/large" $((6 << 20)) 8 >/dev/null
row "8 x 6 MiB, Win32 windows vs echorift-cli" "$work/large"
echo "medians of $repeats alternating runs under Wine, whole processes; ratio = windows / cli"
