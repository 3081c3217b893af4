#!/usr/bin/env bash
# Installs the Windows installer silently into a fresh Wine folder in the Japanese locale and
# checks what a user gets: the files, the Start-menu shortcut, the .fpk association of this user
# and the entry in the list of installed programs. Then opens a pack whose path holds Japanese
# characters and spaces with the command the association registers, sees that path in the main
# window's pack box and that a second start through the association hands its pack over, upgrades to
# a newer version, uninstalls and finds nothing left in the folder or the registry.
# Usage: check-msi.sh MSI WORK_FOLDER VERSION WXS INSTALLED_TREE SCREEN_DRIVER PACK
set -euo pipefail
msi=$1
work=$2
version=$3
wxs=$4
tree=$5
driver=$6
sample=$7
# reg.exe prints in code page 932; the checks read its lines as bytes.
export LC_ALL=C
emulator=$(cd "$(dirname "$0")/../../scripts" && pwd)/wine-emulator.sh

fail() {
    echo "check-msi: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX=$work/prefix
# Wine would mirror the shortcut and the file type into the desktop's menus under HOME: it keeps
# to the test's folder, and Wine's menu builder is turned off.
export HOME=$work/home
mkdir -p "$HOME"
wine() { "$emulator" "$WINEPREFIX" "$@"; }
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
finish() {
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
}
trap finish EXIT

windows_path() { echo "Z:${1//\//\\}"; }
# The value of a registry value as reg.exe prints it, or nothing when it is not there.
reg_value() {
    local key=$1 name=$2 arguments
    if [ "$name" = '(default)' ]; then arguments=(/ve); else arguments=(/v "$name"); fi
    wine reg query "$key" "${arguments[@]}" 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *[^ ].*REG_[A-Z_]* *//p' || true
}
# Every line of the registry, as the Wine server keeps it on disk, that names Echorift or .fpk.
registry_traces() {
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
    cat "$WINEPREFIX"/*.reg | grep -i -e echorift -e '\.fpk' || true
}
# The keys in the list of installed programs whose DisplayName is Echorift.
uninstall_entries() {
    local root
    for root in HKCU HKLM; do
        wine reg query "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s \
            2>/dev/null | tr -d '\r' | awk '/^HKEY/ { key = $0 } /DisplayName.*Echorift$/ { print key }'
    done
}

# A newer version of the same program, to upgrade to.
newer_version=$version.1
newer_msi=$work/echorift-$newer_version.msi
(cd "$(dirname "$tree")" &&
    wixl --arch x64 -D Version="$newer_version" -D SourceDir="$(basename "$tree")" \
        -o "$newer_msi" "$wxs") || fail "wixl could not make version $newer_version"

wine reg add 'HKCU\Software\Wine\DllOverrides' /v winemenubuilder.exe /d '' /f >/dev/null
wine msiexec /i "$(windows_path "$msi")" /qn || fail "msiexec /i ended with status $?"

user_folder=$WINEPREFIX/drive_c/users/$(id -un)
folder=$user_folder/AppData/Local/Programs/Echorift
windows_folder='C:\users\'"$(id -un)"'\AppData\Local\Programs\Echorift'
[ -d "$folder" ] || fail "nothing installed in $folder"
files=$(cd "$folder" && find . -type f -printf '%P\n' | sort | tr '\n' ' ')
[ "$files" = "LICENSE.txt README.txt echorift-cli.exe echorift.exe " ] || fail "installed files: $files"
[ "$(wine "$folder/echorift-cli.exe" --version | tr -d '\r')" = "echorift-cli $version" ] ||
    fail "the installed echorift-cli does not say version $version"

shortcut="$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Echorift.lnk"
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
# The link's paths are UTF-16: its target and the program's icon.
shortcut_text=$(tr -d '\0' <"$shortcut")
grep -qF "$windows_folder\\echorift.exe" <<<"$shortcut_text" ||
    fail "the shortcut does not start $windows_folder\\echorift.exe"
grep -qF 'echorift.exe' <<<"${shortcut_text#*Installer}" ||
    fail "the shortcut has not the program's icon"

classes='HKCU\Software\Classes'
[ "$(reg_value "$classes\\.fpk" '(default)')" = Echorift.fpk ] || fail ".fpk is not Echorift.fpk"
[ "$(reg_value "$classes\\Echorift.fpk" FriendlyTypeName)" = "@$windows_folder\\echorift.exe,-101" ] ||
    fail "the file type is not named from the program's resources"
[ "$(reg_value "$classes\\Echorift.fpk\\DefaultIcon" '(default)')" = "$windows_folder\\echorift.exe,-3" ] ||
    fail "the file type has not the pack icon"
command=$(reg_value "$classes\\Echorift.fpk\\shell\\open\\command" '(default)')
[ "$command" = "\"$windows_folder\\echorift.exe\" %1" ] || fail "the open command is $command"
for key in 'HKLM\Software\Classes\.fpk' 'HKLM\Software\Classes\Echorift.fpk' \
           'HKLM\Software\Wow6432Node\Classes\.fpk' 'HKCU\Software\Wow6432Node\Classes\.fpk'; do
    ! wine reg query "$key" >/dev/null 2>&1 || fail "the association is also under $key"
done

entry=$(uninstall_entries)
[ "$(wc -l <<<"$entry")" = 1 ] && [ -n "$entry" ] || fail "installed programs list: '$entry'"
[ "$(reg_value "$entry" DisplayVersion)" = "$version" ] || fail "the list shows another version"
[ "$(reg_value "$entry" Publisher)" = Echorift ] || fail "the list shows no publisher"

# The registered command with its %1 replaced by the pack, started as the shell starts it.
mkdir -p "$work/音声 パック"
pack="$work/音声 パック/効果音 集.fpk"
cp "$sample" "$pack"
wine "$driver" start "${command/\%1/$(windows_path "$pack")}" || fail "the open command did not start"
wine "$driver" wait EchoriftForm1 || fail "no main window after opening the pack"
shown=$(wine "$driver" text Text1 | tr -d '\r')
[ "$shown" = "$(windows_path "$pack")" ] || fail "the pack box shows '$shown'"

# A second start through the association ends at once and hands its pack to the first window.
second="$work/別の パック.fpk"
cp "$sample" "$second"
wine "$driver" start "${command/\%1/$(windows_path "$second")}" wait ||
    fail "a second start through the association did not end by itself"
shown=$(wine "$driver" text Text1 | tr -d '\r')
[ "$shown" = "$(windows_path "$second")" ] || fail "a second start left the pack box at '$shown'"
wine "$driver" command mnuEnd
wine "$driver" wait EchoriftForm1 gone || fail "the program did not end"

wine msiexec /i "$(windows_path "$newer_msi")" /qn || fail "the upgrade ended with status $?"
entry=$(uninstall_entries)
[ "$(wc -l <<<"$entry")" = 1 ] && [ -n "$entry" ] || fail "after the upgrade the list holds '$entry'"
[ "$(reg_value "$entry" DisplayVersion)" = "$newer_version" ] ||
    fail "the upgrade did not replace version $version"
[ -f "$folder/echorift.exe" ] || fail "the upgrade removed the program"

wine msiexec /x "$(windows_path "$newer_msi")" /qn || fail "msiexec /x ended with status $?"
[ ! -e "$folder" ] || fail "left after uninstalling: $(find "$folder" | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the Start-menu shortcut is left after uninstalling"
left=$(registry_traces)
[ -z "$left" ] || fail "left in the registry after uninstalling: $left"
# Kept for a look only when something failed.
rm -rf "$work"
echo "check-msi: installed, opened a pack through the association, upgraded and uninstalled cleanly"
