#!/usr/bin/env bash
# Installs the Debian package as a user would (apt-get install ./echorift_*.deb) and checks what
# the desktop gets: what the windows need to be Japanese, a valid desktop entry, Echorift as the
# program for .fpk files, and the installed program started by its desktop entry on a pack whose
# path holds Japanese characters and spaces, on a virtual screen, with a second start ending at
# once. Then removes the package and finds nothing of it left.
# Changes the system: run it as root or as a user with sudo, where echorift is not installed.
# Usage: check-deb.sh DEB PACK
set -euo pipefail
deb=$(realpath "$1")
sample=$2

fail() {
    echo "check-deb: $*" >&2
    exit 1
}

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
apt_get() {
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get -q -y -o DPkg::Lock::Timeout=300 "$@" >/dev/null
}
! dpkg-query -W echorift >/dev/null 2>&1 || fail "echorift is installed already"

work=$(mktemp -d "${TMPDIR:-/tmp}/echorift-deb.XXXXXX")
xvfb=
program=
finish() {
    [ -z "$program" ] || kill "$program" 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    if dpkg-query -W echorift >/dev/null 2>&1; then apt_get purge echorift || true; fi
    rm -rf "$work"
}
trap finish EXIT

depends=$(dpkg-deb -f "$deb" Depends)
for needed in qt6-translations-l10n fonts-noto-cjk libqt6widgets6; do
    grep -q "\\b$needed\\b" <<<"$depends" || fail "the package does not depend on $needed"
done

apt_get install "$deb" || fail "apt-get install $deb failed"
mapfile -t files < <(dpkg -L echorift | while read -r path; do [ -d "$path" ] || echo "$path"; done)

desktop=/usr/share/applications/echorift.desktop
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
grep -q '^application/x-fpk:\*\.fpk$' <(cut -d: -f2- /usr/share/mime/globs2) ||
    fail "the desktop's file types do not make *.fpk application/x-fpk"
default=$(xdg-mime query default application/x-fpk)
[ "$default" = echorift.desktop ] || fail "xdg-mime opens a .fpk with '$default'"

# The program as the desktop starts it: the entry's Exec line with %f replaced by the pack.
# Its own temporary folder keeps the instance lock from any other Echorift of this user.
export HOME=$work/home TMPDIR=$work/tmp
mkdir -p "$HOME" "$TMPDIR" "$work/音声 パック"
pack="$work/音声 パック/効果音 集.fpk"
cp "$sample" "$pack"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
read -r -a command <<<"${exec_line% %f}"
[ "$exec_line" = "${command[*]} %f" ] || fail "unexpected Exec line: $exec_line"
display=:$((190 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=$display
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
"${command[@]}" "$pack" >"$work/program.log" 2>&1 &
program=$!

# Waits until a window of the program's process is shown on the screen.
shown=
for _ in $(seq 300); do
    kill -0 "$program" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
    for window in $(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ { print $1 }'); do
        xprop -id "$window" _NET_WM_PID 2>/dev/null | grep -q "= $program\$" &&
            xwininfo -id "$window" | grep -q 'Map State: IsViewable' && shown=$window
    done
    [ -z "$shown" ] || break
    sleep 0.1
done
[ -n "$shown" ] || fail "the program showed no window"

# A second start ends at once and leaves the first running.
timeout 30 "${command[@]}" "$pack" || fail "a second start did not end by itself (status $?)"
kill -0 "$program" 2>/dev/null || fail "a second start ended the first"
kill "$program"
wait "$program" 2>/dev/null || true
program=

apt_get purge echorift || fail "apt-get purge echorift failed"
for file in "${files[@]}"; do
    [ ! -e "$file" ] || fail "left after removing the package: $file"
done
! grep -q 'fpk' /usr/share/mime/globs2 || fail "*.fpk is still a file type"
default=$(xdg-mime query default application/x-fpk)
[ -z "$default" ] || fail "after removing the package xdg-mime opens a .fpk with '$default'"
echo "check-deb: installed, opened a pack from the desktop entry and removed cleanly"
