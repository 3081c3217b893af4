#!/usr/bin/env bash
# Fuzzes one target for a number of seconds on one core: fuzz/run.sh reader|run|writer SECONDS
# Builds the libFuzzer programs (clang, address and undefined sanitizers) in $ECHORIFT_FUZZ_BUILD
# (default build-fuzz). Inputs found go to that folder's fuzz-work/TARGET/corpus, crashes to
# fuzz-work/TARGET/findings; a crash worth keeping is copied into fuzz/corpus/TARGET as a
# regression-* file once fixed. The last lines of the log give executions and coverage.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
    echo "usage: fuzz/run.sh reader|run|writer SECONDS" >&2
    exit 2
fi
target=$1
seconds=$2
case "$target" in
    reader | run | writer) ;;
    *) echo "fuzz/run.sh: unknown target '$target' (reader, run or writer)" >&2; exit 2 ;;
esac

build=${ECHORIFT_FUZZ_BUILD:-build-fuzz}
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DECHORIFT_BUILD_QT=OFF -DECHORIFT_FUZZ=ON >/dev/null
cmake --build "$build" -j 2 --target "echorift-fuzz-$target"

work=$build/fuzz-work/$target
mkdir -p "$work/corpus" "$work/findings"
program=$(realpath "$build/fuzz/echorift-fuzz-$target")
seeds=$(realpath "fuzz/corpus/$target")
cd "$work"
# New inputs go to the first folder; the committed seeds are only read. One job in a child
# process, logging to fuzz-0.log; it stops at the first crash.
status=0
"$program" corpus "$seeds" -jobs=1 -workers=1 -max_total_time="$seconds" -max_len=8192 \
    -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 -artifact_prefix=findings/ || status=$?
tail -n 20 fuzz-0.log
ls findings
exit $status
