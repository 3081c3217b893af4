#!/usr/bin/env bash
# Shows the peak memory of `echorift-cli list` and `list --json` against the pack's size, for
# packs of growing record counts: a listing streams, so its peak must not grow with the pack.
# Usage: bench/list-memory.sh [BUILD_DIR]
#   BUILD_DIR: a build holding cli/echorift-cli and bench/make-bench-data; without it,
#   build/bench is configured and built here.
# Environment: BENCH_RECORDS (record counts, "10000 100000 1000000"), BENCH_DIR (scratch parent).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ $# -ge 1 ]; then
    build=$(cd "$1" && pwd)
else
    build=$root/build/bench
    (cd "$root" && cmake --preset bench >/dev/null &&
        cmake --build --preset bench -j 2 --target echorift-cli make-bench-data >/dev/null)
fi
cli=$build/cli/echorift-cli
maker=$build/bench/make-bench-data
for program in "$cli" "$maker"; do
    [ -x "$program" ] || { echo "bench: $program is missing" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "bench: /usr/bin/time (package time) is missing" >&2; exit 2; }

work=$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/echorift-list-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A pack of $1 records that all point at one 8-byte RIFF entry behind the directory.
make_pack() {
    "$maker" --shared-entry "$work/pack.fpk" "$1"
}

# Peak resident memory in KiB of `echorift-cli "$@"`, its output thrown away.
peak_kib() {
    /usr/bin/time -f %M -o "$work/rss" "$cli" "$@" >/dev/null
    cat "$work/rss"
}

printf '%10s %10s %14s %14s\n' records "pack KiB" "list KiB" "--json KiB"
for count in ${BENCH_RECORDS:-10000 100000 1000000}; do
    make_pack "$count"
    size=$(( $(stat -c %s "$work/pack.fpk") / 1024 ))
    printf '%10s %10s %14s %14s\n' "$count" "$size" "$(peak_kib list "$work/pack.fpk")" \
           "$(peak_kib list --json "$work/pack.fpk")"
done
echo "peak resident memory; goal: the same for every pack size"
