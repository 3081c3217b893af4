#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Echorift need, when missing.
# Usage: scripts/install-deps.sh [group...]   groups: base (always), windows
set -euo pipefail

packages=(cmake ninja-build g++ clang libclang-rt-14-dev pkg-config file
          qt6-base-dev qt6-multimedia-dev qt6-translations-l10n libgl-dev libcli11-dev
          nlohmann-json3-dev googletest libgtest-dev libgmock-dev
          xvfb xauth fonts-noto-cjk desktop-file-utils shared-mime-info dpkg-dev)
for group in "$@"; do
    case "$group" in
        base) ;;
        windows) packages+=(g++-mingw-w64-x86-64-posix wine64) ;;
        *) echo "install-deps: unknown group '$group'" >&2; exit 2 ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
