#!/usr/bin/env bash
# Fuzzes every target for SECONDS each (default 60), after replaying its corpus, as many at once
# as there are cores: scripts/fuzz.sh [SECONDS]. Fails when any target finds a fault, after
# printing how to reproduce it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
targets=(reader run selection text contents writer)
build=${ECHORIFT_FUZZ_BUILD:-build/fuzz}
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DECHORIFT_BUILD_QT=OFF -DECHORIFT_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/echorift-fuzz-}" >/dev/null

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
failed=()
running=()
finish_oldest() {
    local target=${running[0]}
    running=("${running[@]:1}")
    wait "${pids[$target]}" || failed+=("$target")
    cat "$logs/$target"
}
declare -A pids
for target in "${targets[@]}"; do
    ECHORIFT_FUZZ_BUILT=1 ECHORIFT_FUZZ_BUILD=$build fuzz/run.sh "$target" "$seconds" \
        >"$logs/$target" 2>&1 &
    pids[$target]=$!
    running+=("$target")
    [ ${#running[@]} -lt "$(nproc)" ] || finish_oldest
done
while [ ${#running[@]} -gt 0 ]; do finish_oldest; done
if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzz: faults found by: ${failed[*]}" >&2
    exit 1
fi
