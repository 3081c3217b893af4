#!/usr/bin/env bash
# Makes the Windows zip: echorift.exe, echorift-cli.exe and README.txt, cross-built with
# MinGW-w64 (the mingw preset, into build/mingw).
# Usage: scripts/package-windows.sh   -> build/mingw/echorift-<version>-windows-x64.zip
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh windows
cmake --preset mingw >/dev/null
cmake --build build/mingw -j 2 --target echorift echorift-cli
(cd build/mingw && cpack -G ZIP >/dev/null)
zip=$(ls build/mingw/echorift-*-windows-x64.zip)
echo "package-windows: $zip"
