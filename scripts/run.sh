#!/usr/bin/env bash
# Builds Echorift and starts its main window with the sample pack in the pack box. Without a
# display the program itself says how to go on.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

scripts/install-deps.sh
cmake --preset release
cmake --build --preset release --target echorift echorift-cli
exec build/release/ui/qt/echorift "$root/examples/sample.fpk"
