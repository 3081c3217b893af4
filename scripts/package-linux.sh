#!/usr/bin/env bash
# Makes the Debian package of the Linux programs (the release preset, into build/release):
# echorift, echorift-cli, the desktop entry, the .fpk file type and the icons.
# Usage: scripts/package-linux.sh   -> build/release/echorift_<version>_<architecture>.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh base
cmake --preset release >/dev/null
cmake --build build/release -j 2 --target echorift echorift-cli
(cd build/release && cpack -G DEB >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/CMakeCache.txt)
echo "package-linux: build/release/echorift_${version}_$(dpkg --print-architecture).deb"
