#!/usr/bin/env bash
# Fuzzes one target for a number of seconds on one core: fuzz/run.sh TARGET SECONDS, where TARGET
# is reader, run, selection, text, contents or writer.
# Builds the libFuzzer programs (clang, address and undefined sanitizers) in $ECHORIFT_FUZZ_BUILD
# (default build/fuzz). Inputs found go to that folder's fuzz-work/TARGET/corpus, crashes to
# fuzz-work/TARGET/findings; a crash worth keeping is copied into fuzz/corpus/TARGET as a
# regression-* file once fixed. Prints the executions and coverage reached; on a finding, prints
# how to reproduce it and fails.
set -euo pipefail
cd "$(dirname "$0")/.."

targets="reader run selection text contents writer"
if [ $# -ne 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]] || ! [[ " $targets " == *" $1 "* ]]; then
    echo "usage: fuzz/run.sh reader|run|selection|text|contents|writer SECONDS" >&2
    exit 2
fi
target=$1
seconds=$2

build=${ECHORIFT_FUZZ_BUILD:-build/fuzz}
# ECHORIFT_FUZZ_BUILT=1: the caller has built every target already.
if [ -z "${ECHORIFT_FUZZ_BUILT:-}" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DECHORIFT_BUILD_QT=OFF -DECHORIFT_FUZZ=ON >/dev/null
    cmake --build "$build" -j 2 --target "echorift-fuzz-$target" >/dev/null
fi

work=$build/fuzz-work/$target
mkdir -p "$work/corpus" "$work/findings"
program=$(realpath "$build/fuzz/echorift-fuzz-$target")
seeds=$(realpath "fuzz/corpus/$target")
findings=$(realpath "$work/findings")
cd "$work"
# New inputs go to the first folder; the committed seeds are only read. One job in a child
# process, logging to fuzz-0.log; it stops at the first crash. No length cap: the longest seed
# sets it, so that the run's seeds of several chunks are whole.
rm -f fuzz-0.log
status=0
"$program" corpus "$seeds" -jobs=1 -workers=1 -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=1024 -print_final_stats=1 -artifact_prefix="$findings/" 2>/dev/null || status=$?

runs=$(sed -n 's/^stat::number_of_executed_units: *//p' fuzz-0.log | tail -n 1)
coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' fuzz-0.log | tail -n 1 || true)
echo "fuzz: $target: ${runs:-?} runs in ${seconds}s, ${coverage:-no coverage line}"
found=$(find "$findings" -type f | sort)
if [ "$status" -ne 0 ] || [ -n "$found" ]; then
    tail -n 40 fuzz-0.log >&2
    for input in $found; do
        echo "fuzz: $target found a fault; reproduce it with: $program $input" >&2
        echo "fuzz: the input, $(stat -c %s "$input") bytes (base64):" >&2
        base64 "$input" >&2
    done
    exit 1
fi
