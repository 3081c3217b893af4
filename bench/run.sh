#!/usr/bin/env bash
# Times `echorift-cli extract` against cp and tar -x of the same entries, and shows its peak
# memory. Usage: bench/run.sh [BUILD_DIR]
#   BUILD_DIR: a Release build holding cli/echorift-cli and bench/make-bench-data;
#   without it, build/bench is configured and built here.
# Environment: BENCH_REPEATS (runs per timing, the best counts; 5), BENCH_DIR (scratch parent).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ $# -ge 1 ]; then
    build=$(cd "$1" && pwd)
else
    build=$root/build/bench
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DECHORIFT_BUILD_QT=OFF \
          -DECHORIFT_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build" -j 2 --target echorift-cli make-bench-data >/dev/null
fi
cli=$build/cli/echorift-cli
maker=$build/bench/make-bench-data
for program in "$cli" "$maker"; do
    [ -x "$program" ] || { echo "bench: $program is missing" >&2; exit 2; }
done
repeats=${BENCH_REPEATS:-5}

work=$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/echorift-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Best wall time in seconds of `"$@"` over $repeats runs, each into an empty $work/out.
best_time() {
    local best="" start end took
    for _ in $(seq "$repeats"); do
        rm -rf "$work/out" && mkdir "$work/out" && sync
        start=$(date +%s%N)
        "$@" >/dev/null
        end=$(date +%s%N)
        took=$(( end - start ))
        if [ -z "$best" ] || [ "$took" -lt "$best" ]; then best=$took; fi
    done
    awk -v ns="$best" 'BEGIN { printf "%.3f", ns / 1e9 }'
}

# Peak resident memory in KiB of one extraction into an empty $work/out.
peak_kib() {
    rm -rf "$work/out" && mkdir "$work/out"
    if [ -x /usr/bin/time ]; then
        /usr/bin/time -f %M -o "$work/rss" "$cli" extract "$1" -o "$work/out" >/dev/null
        cat "$work/rss"
    else
        echo "?"
    fi
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

printf '%-22s %10s %10s %7s %10s %7s %10s\n' case echorift cp ratio "tar -x" ratio "peak RSS"
run_case() { # label entry-size entry-count
    local label=$1 data=$work/$2x$3
    "$maker" "$data" "$2" "$3"
    tar -cf "$data/files.tar" -C "$data/files" .
    local ours cp_time tar_time peak
    ours=$(best_time "$cli" extract "$data/pack.fpk" -o "$work/out")
    cp_time=$(best_time cp -r "$data/files/." "$work/out/")
    tar_time=$(best_time tar -xf "$data/files.tar" -C "$work/out")
    peak=$(peak_kib "$data/pack.fpk")
    printf '%-22s %9ss %9ss %7s %9ss %7s %7s KiB\n' "$label" "$ours" "$cp_time" \
           "$(ratio "$ours" "$cp_time")" "$tar_time" "$(ratio "$ours" "$tar_time")" "$peak"
    rm -rf "$data"
}

run_case "large: 50 x 6 MiB" $((6 << 20)) 50
run_case "small: 20000 x 2 KiB" 2048 20000
echo "ratios are echorift / other; goals: large within 1.20 of cp, small at most 1.00 of tar -x"
