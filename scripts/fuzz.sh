#!/usr/bin/env bash
# Fuzzes every target one after the other, SECONDS each (default 60), after replaying its
# corpus: scripts/fuzz.sh [SECONDS]. Fails when any target finds a fault, after printing how to
# reproduce it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
failed=()
for target in reader run selection text contents; do
    fuzz/run.sh "$target" "$seconds" || failed+=("$target")
done
if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzz: faults found by: ${failed[*]}" >&2
    exit 1
fi
