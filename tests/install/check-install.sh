#!/usr/bin/env bash
# Installs a build into a staging folder, as a package would, and checks the tree a user gets:
# exactly the expected files, programs that start, a valid desktop entry and file type.
# Usage: check-install.sh BUILD_FOLDER STAGING_FOLDER VERSION WITH_WINDOWS(0|1)
set -euo pipefail
build=$1
stage=$2
version=$3
gui=$4

fail() {
    echo "check-install: $*" >&2
    exit 1
}

rm -rf "$stage"
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
root=$stage/usr

# Nothing else: no libraries, headers or test programs of the build.
expected='^(bin/echorift-cli|bin/echorift|share/doc/echorift/copyright|share/applications/echorift\.desktop|share/mime/packages/echorift-fpk\.xml|share/icons/hicolor/([0-9]+)x\2/(apps/echorift|mimetypes/application-x-fpk)\.png)$'
unexpected=$(cd "$root" && find . -type f -printf '%P\n' | grep -Ev "$expected" || true)
[ -z "$unexpected" ] || fail "unexpected files installed: $unexpected"

# The license, in Debian's machine-readable copyright format.
copyright=$root/share/doc/echorift/copyright
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" ||
    fail "share/doc/echorift/copyright is not in Debian's copyright format"
grep -qx 'License: Expat' "$copyright" || fail "share/doc/echorift/copyright names no MIT license"

cli=$root/bin/echorift-cli
[ -x "$cli" ] || fail "bin/echorift-cli is missing"
[ "$("$cli" --version)" = "echorift-cli $version" ] || fail "echorift-cli --version: $("$cli" --version)"
"$cli" --help | grep -q extract || fail "echorift-cli --help names no extract command"

if [ "$gui" != 1 ]; then
    [ ! -e "$root/bin/echorift" ] || fail "bin/echorift installed from a build without windows"
else
    [ -x "$root/bin/echorift" ] || fail "bin/echorift is missing"
    missing=$(ldd "$root/bin/echorift" | grep 'not found' || true)
    [ -z "$missing" ] || fail "echorift needs libraries that are not there: $missing"

    desktop=$root/share/applications/echorift.desktop
    [ -f "$desktop" ] || fail "the desktop entry is missing"
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
    else
        echo "check-install: desktop-file-validate not installed; desktop entry not validated"
    fi
    grep -qx 'Exec=echorift %f' "$desktop" || fail "the desktop entry does not start echorift"
    grep -qx 'MimeType=application/x-fpk;' "$desktop" || fail "the desktop entry opens no .fpk"
    [ -f "$root/share/icons/hicolor/32x32/apps/echorift.png" ] || fail "no 32x32 icon"
    [ -f "$root/share/icons/hicolor/32x32/mimetypes/application-x-fpk.png" ] ||
        fail "no 32x32 icon of the .fpk file type"

    # The file type as the desktop's MIME database compiles it.
    mime=$root/share/mime
    [ -f "$mime/packages/echorift-fpk.xml" ] || fail "the .fpk file type is missing"
    if command -v update-mime-database >/dev/null; then
        update-mime-database "$mime" || fail "the .fpk file type does not compile"
        grep -qx 'application/x-fpk:\*\.fpk' "$mime/globs" || fail "*.fpk is not application/x-fpk"
    fi
fi
echo "check-install: the installed tree is complete"
