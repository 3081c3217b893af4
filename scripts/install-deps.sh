#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Echorift need, when missing.
# Usage: scripts/install-deps.sh [group...]
#        groups: base (always), windows, msi, deb, screenshots, bench
set -euo pipefail

need_japanese_locale=0
packages=(cmake ninja-build g++ clang clang-format libclang-rt-14-dev pkg-config file
          qt6-base-dev qt6-multimedia-dev qt6-translations-l10n libgl-dev libcli11-dev
          nlohmann-json3-dev googletest libgtest-dev libgmock-dev
          xvfb xauth fonts-noto-cjk desktop-file-utils shared-mime-info dpkg-dev)
for group in "$@"; do
    case "$group" in
        base) ;;
        # Wine's own fonts draw its title bars; the Japanese locale gives Wine code page 932.
        windows) packages+=(g++-mingw-w64-x86-64-posix wine64 fonts-wine locales)
                 need_japanese_locale=1 ;;
        # wixl makes the MSI on Linux.
        msi) packages+=(wixl) ;;
        # What the test of the .deb asks the desktop: which program opens a .fpk, and which
        # windows are on the screen.
        deb) packages+=(xdg-utils x11-utils) ;;
        # The Qt windows are pictured under a window manager and driven by xdotool.
        screenshots) packages+=(imagemagick python3 openbox xdotool strace) ;;
        # The windows timed from outside (bench/window-pace.sh): a key pressed through XTest, the
        # windows found by xdotool, under a window manager; /usr/bin/time for run.sh's peaks.
        bench) packages+=(libxtst-dev xdotool openbox time) ;;
        *) echo "install-deps: unknown group '$group'" >&2; exit 2 ;;
    esac
done

# Wine takes its code page from the locale: ja_JP.UTF-8 must exist for code page 932.
japanese_locale() {
    locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\?8' && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Generating the ja_JP.UTF-8 locale"
    "${sudo[@]}" sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen ||
        echo 'ja_JP.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    "${sudo[@]}" locale-gen >/dev/null
}

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
if [ "$need_japanese_locale" -eq 1 ]; then
    japanese_locale
fi
