#!/usr/bin/env bash
# Times a run through the Win32 progress window against a run of echorift-cli's extract command
# on the same pack, and the Win32 contents window on a pack of many entries, all under Wine in the
# Japanese locale with Wine's null display driver, with each run's peak working set.
# bench-win32-run.exe times either run inside its process, after the process has started (and,
# for the window, after the main window is up), since a user pays that start-up once, before the
# first run; each run is a fresh process, the two alternating.
# Usage: bench/wine-run.sh [BUILD_DIR]   (a mingw build; default: the mingw-bench preset, built here)
# Environment: BENCH_REPEATS (pairs per row, the median counts; 5), BENCH_DIR (scratch parent),
#   BENCH_SMALL_COUNT (entries of the small-entry pack; 20000).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ $# -ge 1 ]; then
    build=$(cd "$1" && pwd)
else
    build=$root/build/mingw-bench
    (cd "$root" && cmake --preset mingw-bench >/dev/null &&
        cmake --build --preset mingw-bench --target bench-win32-run >/dev/null)
fi
native=$root/build/bench
(cd "$root" && cmake --preset bench >/dev/null &&
    cmake --build --preset bench --target make-bench-data >/dev/null)
maker=$native/bench/make-bench-data
repeats=${BENCH_REPEATS:-5}

work=$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/echorift-wine-bench.XXXXXX")
export WINEPREFIX=$work/prefix
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$work"' EXIT
emulator=$root/scripts/wine-emulator.sh

# "seconds peak-KiB" of one run (window, cli or contents) of the pack $2 into an empty
# $work/out, as the run says. The command's lines go to a file, as a script would keep them.
timed() {
    rm -rf "$work/out" && mkdir "$work/out" && sync
    local output=()
    [ "$1" = contents ] || output=("Z:${work//\//\\}\\out")
    "$emulator" "$WINEPREFIX" "$build/bench/bench-win32-run.exe" "$1" \
        "Z:${2//\//\\}\\pack.fpk" "${output[@]}" 2>&1 >"$work/lines" | tail -n 1
}

median() { sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", v[int((NR + 1) / 2)] }'; }
peak() { sort -g | tail -n 1 | awk '{ printf "%.1f", $1 / 1024 }'; }

row() { # label data-folder [goal]
    local windows=() cli=()
    # A first run sets the Wine folder up and reads the pack into memory, outside the timing.
    timed cli "$2" >/dev/null
    for _ in $(seq "$repeats"); do
        windows+=("$(timed window "$2")")
        cli+=("$(timed cli "$2")")
    done
    local ours other
    ours=$(printf '%s\n' "${windows[@]}" | cut -d' ' -f1 | median)
    other=$(printf '%s\n' "${cli[@]}" | cut -d' ' -f1 | median)
    printf '%-46s %8ss %8ss %7s %6s %10s %10s\n' "$1" "$ours" "$other" \
           "$(awk -v a="$ours" -v b="$other" 'BEGIN { printf "%.2f", a / b }')" "${3:--}" \
           "$(printf '%s\n' "${windows[@]}" | cut -d' ' -f2 | peak)" \
           "$(printf '%s\n' "${cli[@]}" | cut -d' ' -f2 | peak)"
}

printf '%-46s %9s %9s %7s %6s %10s %10s\n' row windows cli ratio goal "win MiB" "cli MiB"
small=${BENCH_SMALL_COUNT:-20000}
"$maker" "$work/small" 2048 "$small" >/dev/null
row "$small x 2 KiB, Win32 windows vs cli, Wine" "$work/small" "<=1.30"
contents=()
timed contents "$work/small" >/dev/null
for _ in $(seq "$repeats"); do contents+=("$(timed contents "$work/small")"); done
printf '%-46s %8ss %9s %7s %6s %10s %10s\n' "$small entries, Win32 contents window, Wine" \
       "$(printf '%s\n' "${contents[@]}" | cut -d' ' -f1 | median)" - - "<1s" \
       "$(printf '%s\n' "${contents[@]}" | cut -d' ' -f2 | peak)" -
rm -rf "$work/small"
for shape in "8 6" "24 8"; do
    read -r count mib <<<"$shape"
    "$maker" "$work/large" $((mib << 20)) "$count" >/dev/null
    row "$count x $mib MiB, Win32 windows vs cli, Wine" "$work/large" "<=1.30"
    rm -rf "$work/large"
done
# What the window costs by itself: made, shown, painted and destroyed around one small entry.
"$maker" "$work/one" 2048 1 >/dev/null
row "1 x 2 KiB, the Win32 window's own cost, Wine" "$work/one"
echo "seconds: medians of $repeats alternating runs under Wine, each timed inside its process;"
echo "ratio = windows / cli; peak = the largest peak working set of the row's Windows processes"
