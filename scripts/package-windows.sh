#!/usr/bin/env bash
# Makes the two Windows packages, cross-built with MinGW-w64 (the mingw preset, into build/mingw):
# the zip (echorift.exe, echorift-cli.exe, README.txt and LICENSE.txt) and the installer made from the same
# files with wixl, which installs them for the current user with a Start-menu shortcut and the
# .fpk association.
# Usage: scripts/package-windows.sh   -> build/mingw/echorift-<version>-windows-x64.zip and .msi
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh windows msi
cmake --preset mingw >/dev/null
cmake --build build/mingw -j 2 --target echorift echorift-cli echorift_msi
(cd build/mingw && cpack -G ZIP >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/mingw/CMakeCache.txt)
for package in zip msi; do
    echo "package-windows: build/mingw/echorift-$version-windows-x64.$package"
done
