#!/usr/bin/env bash
# Starts the real echorift.exe under Wine on a virtual screen (Xvfb) in the Japanese locale and
# saves a picture of every window and state: the main window and its menus, each message, the
# confirmation, the progress window during a run, within a large entry, aborting and with names too
# long for its line, a failure naming its file and the system's reason, the About window, both choosers, the contents
# window of examples/sample.fpk, and the main window opened through the .fpk association that the
# installer registers; a path longer than 260 characters, the status line after a run and after an
# abort, a run's progress window in front of the contents window, the contents windows of a
# truncated pack and of a pack whose directory is cut, the batch window with its packs, during a
# run, its summary and after it, the contents window as an editor (the replacement chooser, the
# warning of another format, marked rows, the save dialog, the saved pack, a save in the progress
# window, its abort and the question before marks are dropped), and both windows at 144 DPI.
# Usage: scripts/windows-screenshots.sh [FOLDER]   (default build/screenshots/win32; the mingw
#        preset is built into build/mingw when needed)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
shots=${1:-$root/build/screenshots/win32}

scripts/install-deps.sh windows msi screenshots
cmake --preset mingw >/dev/null
cmake --build build/mingw -j 2 --target echorift echorift-screen-driver echorift_msi >/dev/null
# The packs are made by the Linux echorift-cli, which needs no Wine.
cmake --preset release >/dev/null
cmake --build --preset release -j 2 --target echorift-cli >/dev/null
cli=$PWD/build/release/cli/echorift-cli
program=$root/build/mingw/ui/win32/echorift.exe
driver=$root/build/mingw/tests/ui/win32/echorift-screen-driver.exe

work=$(mktemp -d "${TMPDIR:-/tmp}/echorift-shots.XXXXXX")
mkdir -p "$shots"
rm -f "$shots"/*.png

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=$display WINEPREFIX=$work/prefix WINEDEBUG=-all LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
finish() {
    "$wineserver" -k 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT

# Windows as the program's users see them: without a window manager on the virtual screen,
# Wine draws the title bars itself.
"$wine" wineboot -i >/dev/null 2>&1
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
# Its title-bar buttons are drawn with its own Marlett font, which this Wine does not find where
# Debian puts it.
[ -f /usr/share/wine/fonts/marlett.ttf ] &&
    cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
"$wineserver" -w

# The packs: a small one, an empty one, one big enough to watch its progress, one with an entry of
# 1 GiB and one of many entries whose lines are too long for the progress window.
windows_path() { echo "Z:${1//\//\\}"; }
# The sounds and other files are written here; echorift-cli packs them, in the order given.
python3 - "$work" <<'PY'
import os, struct, sys
work = sys.argv[1]
def riff(size, seed):
    body = bytes((seed * 131 + i * 7) & 0xFF for i in range(256)) * (size // 256 + 1)
    return b"RIFF" + struct.pack("<i", size - 8) + body[: size - 8]
def folder(name, files):
    os.makedirs(os.path.join(work, name))
    for file, body in files:
        with open(os.path.join(work, name, file), "wb") as out:
            out.write(body)
    with open(os.path.join(work, name + ".order"), "w", encoding="utf-8") as order:
        order.write("".join(file + "\n" for file, _ in files))
bodies = [riff(1 << 16, seed) for seed in range(7)]
folder("sample", [("声_%02d.wav" % i, riff(4000, i)) for i in range(1, 6)])
folder("large", [("効果音_%04d.wav" % i, bodies[i % 7]) for i in range(1, 4001)])
# Names of 16 bytes, the most an entry has, for lines too long for the progress window.
folder("long", [("音声音声音声%04d" % i, b"OggS" + bytes(60)) for i in range(1, 3001)])
# One entry of 1 GiB, written piece by piece, then a small one.
os.makedirs(os.path.join(work, "big"))
big, piece = 1 << 30, bodies[1] * 16
with open(os.path.join(work, "big", "大きな効果音.wav"), "wb") as out:
    out.write(b"RIFF" + struct.pack("<i", big - 8))
    for _ in range((big - 8) // len(piece)):
        out.write(piece)
    out.write(piece[: (big - 8) % len(piece)])
with open(os.path.join(work, "big", "小さな音.wav"), "wb") as out:
    out.write(riff(4000, 2))
with open(os.path.join(work, "big.order"), "w", encoding="utf-8") as order:
    order.write("大きな効果音.wav\n小さな音.wav\n")
PY
make_pack() { # folder pack
    "$cli" pack "$work/$1" --order "$work/$1.order" --any -o "$work/$2" >/dev/null
    rm -rf "${work:?}/$1" "$work/$1.order"
}
make_pack sample 音声サンプル.fpk
make_pack large 大きなパック.fpk
make_pack long 長い名前.fpk
make_pack big 大きな音声.fpk
: >"$work/空.fpk"
# Cut inside the third entry's data, and inside the directory.
head -c $((4 + 24 * 5 + 2 * 4000 + 100)) "$work/音声サンプル.fpk" >"$work/切れたパック.fpk"
head -c $((4 + 24 * 2 + 10)) "$work/音声サンプル.fpk" >"$work/目録が切れたパック.fpk"
# Replacements for the sample pack's entries: one of their own format, one of another.
python3 - "$work" <<'PY'
import os, struct, sys
work = sys.argv[1]
def wave(channels, rate, bits, seconds):
    align = channels * bits // 8
    data = bytes((i * 37) & 0xFF for i in range(int(rate * seconds) * align))
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, channels, rate, rate * align, align, bits)
    return b"RIFF" + struct.pack("<I", 4 + len(fmt) + 8 + len(data)) + b"WAVE" + fmt + b"data" + \
        struct.pack("<I", len(data)) + data
open(os.path.join(work, "新しい声.wav"), "wb").write(wave(1, 22050, 16, 2.5))
open(os.path.join(work, "別の形式.wav"), "wb").write(wave(2, 44100, 16, 1.2))
PY
cp examples/sample.fpk "$work/編集するパック.fpk"
mkdir -p "$work/出力"
# A pack under folders deep enough for a path of more than 260 characters.
deep=$work
while [ ${#deep} -lt 250 ]; do deep=$deep/とても深いフォルダの名前; done
mkdir -p "$deep"
cp "$work/音声サンプル.fpk" "$deep/音声サンプル.fpk"

drive() { "$wine" "$driver" "$@"; }
# Saves the named window, with a margin of the screen around it, as $shots/NAME.png.
shot() {
    local name=$1 class=$2 left top width height
    sleep "${3:-0.5}"
    read -r left top width height < <(drive rect "$class" | tr -d '\r')
    import -window root "$work/screen.png"
    convert "$work/screen.png" -crop "$((width + 24))x$((height + 24))+$((left - 12))+$((top - 12))" \
        +repage "$shots/$name.png"
    echo "saved $shots/$name.png"
}
# A run goes faster than Wine starts the driver: the program is held still (SIGSTOP) while a
# picture of its run is taken.
held_shot() {
    sleep "${3:-0}"
    kill -STOP "$program_pid"
    shot "$1" "$2" 0
    kill -CONT "$program_pid"
}
# Clicks the progress window's abort button while the program is held: the click waits in its
# queue and is taken in within a screen picture, before even a quick run can end.
held_abort() {
    kill -STOP "$program_pid"
    drive abort
    kill -CONT "$program_pid"
}
# Shows a message of the main window's extract button, saves it, and answers it.
message() {
    local name=$1 answer=$2
    drive click Command1
    drive wait '#32770'
    shot "$name" '#32770'
    drive press '#32770' "$answer"
    drive wait '#32770' gone
}

"$wine" "$program" "$(windows_path "$work/音声サンプル.fpk")" &
program_pid=$!
drive wait EchoriftForm1
shot 01-main EchoriftForm1
drive click Check1 # the skip count can be typed
drive set Text3 12
shot 02-main-skip-enabled EchoriftForm1
drive click Check1
drive set Text3 0

# The menus with their access keys.
for menu in f h; do
    drive menu $menu
    drive wait '#32768'
    shot "01-main-menu-$menu" EchoriftForm1
    drive escape
    drive escape
    drive wait '#32768' gone
done
# Without the output folder there is nothing to open.
drive set Text2 "$(windows_path "$work/まだない出力先")"
drive menu f
drive wait '#32768'
shot 01-main-menu-f-no-folder EchoriftForm1
drive escape
drive escape
drive wait '#32768' gone

# A path of more than 260 characters stays whole: the confirmation, not "not found".
drive set Text1 "$(windows_path "$deep/音声サンプル.fpk")"
drive set Text2 "$(windows_path "$work/出力")"
shot 02a-main-long-path EchoriftForm1
message 02b-confirmation-for-long-path Cancel

drive set Text1 ""
message 03-message-no-path OK
drive set Text1 "$(windows_path "$work/ない.fpk")"
message 04-message-missing OK
drive set Text1 "$(windows_path "$work/空.fpk")"
message 05-message-no-data OK
drive set Text1 "$(windows_path "$work/大きなパック.fpk")"
drive set Text2 "$(windows_path "$work/出力")"
message 06-confirmation Cancel

drive click Command1
drive wait '#32770'
drive press '#32770' OK
drive wait EchoriftForm2
held_shot 07-progress EchoriftForm2
drive wait EchoriftForm2 gone
# Wine on a busy machine takes seconds to repaint what the progress window covered.
sleep 4
shot 08-main-after-run EchoriftForm1

# Within one entry of 1 GiB the bar moves; an abort shows at once while the entry is finished.
drive set Text1 "$(windows_path "$work/大きな音声.fpk")"
drive click Command1
drive wait '#32770'
drive press '#32770' OK
drive wait EchoriftForm2
held_shot 08a-progress-large-entry EchoriftForm2 0.1
held_abort
held_shot 08b-progress-aborting EchoriftForm2 0.05
drive wait EchoriftForm2 gone
sleep 4
shot 08d-main-after-abort EchoriftForm1

# Lines too long for the progress window keep their index and the name's end.
drive set Text1 "$(windows_path "$work/長い名前.fpk")"
drive click Command1
drive wait '#32770'
drive press '#32770' OK
drive wait EchoriftForm2
held_shot 08c-progress-long-line EchoriftForm2 0.1
drive wait EchoriftForm2 gone

# A missing output folder is asked about before the run.
drive set Text1 "$(windows_path "$work/音声サンプル.fpk")"
drive set Text2 "$(windows_path "$work/ない出力先")"
drive click Command1
drive wait '#32770'
drive press '#32770' OK
drive wait '#32770' gone
drive wait '#32770'
shot 09-question-make-output-folder '#32770'
drive press '#32770' Cancel
drive wait '#32770' gone

# A failure names its file and, below it, the system's reason: a folder lies where the first
# output goes.
mkdir -p "$work/塞がれた出力/声_01.wav"
drive set Text2 "$(windows_path "$work/塞がれた出力")"
drive click Command1
drive wait '#32770'
drive press '#32770' OK
drive wait '#32770' gone
drive wait '#32770'
shot 09a-failure-with-reason '#32770'
drive press '#32770' OK
drive wait '#32770' gone
drive wait EchoriftForm2 gone
drive set Text2 "$(windows_path "$work/出力")"

drive command mnuVer
drive wait EchoriftAbout
shot 10-about EchoriftAbout
drive close EchoriftAbout
drive wait EchoriftAbout gone

drive click Command3
drive wait '#32770'
shot 11-open-file-chooser '#32770'
drive press '#32770' Cancel
drive wait '#32770' gone
drive click Command2
drive wait '#32770'
shot 12-folder-chooser '#32770'
drive press '#32770' Cancel
drive wait '#32770' gone

# The contents window of the sample pack, an entry selected, and what 再生 says where the
# system has no sound device (as under this Wine).
drive set Text1 "$(windows_path "$root/examples/sample.fpk")"
drive command mnuContents
drive wait EchoriftContents
shot 13-contents EchoriftContents
drive row 2
shot 14-contents-selected EchoriftContents
drive press EchoriftContents cmdPlay
drive wait '#32770'
shot 15-contents-playback-message '#32770'
drive press '#32770' OK
drive wait '#32770' gone
drive close EchoriftContents
drive wait EchoriftContents gone

# A run of the chosen entries: its progress window lies in front of the contents window.
drive set Text1 "$(windows_path "$work/大きなパック.fpk")"
drive set Text2 "$(windows_path "$work/出力")"
drive command mnuContents
drive wait EchoriftContents
drive row 1
drive press EchoriftContents cmdExtract
drive wait '#32770'
drive press '#32770' OK
drive wait EchoriftForm2
held_shot 15a-contents-run-progress-in-front EchoriftContents 0.1
drive wait EchoriftForm2 gone
sleep 2
shot 15b-contents-after-run EchoriftContents
drive close EchoriftContents
drive wait EchoriftContents gone
sleep 2
shot 15c-main-status-after-contents-run EchoriftForm1

# A truncated pack: the entries past its end cannot be read.
drive set Text1 "$(windows_path "$work/切れたパック.fpk")"
drive command mnuContents
drive wait EchoriftContents
shot 15d-contents-truncated EchoriftContents
drive close EchoriftContents
drive wait EchoriftContents gone
# A pack whose directory is cut: the message names it, the list says it is partial.
drive set Text1 "$(windows_path "$work/目録が切れたパック.fpk")"
drive command mnuContents
drive wait '#32770'
shot 15e-contents-directory-cut-message '#32770'
drive press '#32770' OK
drive wait EchoriftContents
shot 15f-contents-directory-cut-list EchoriftContents
drive close EchoriftContents
drive wait EchoriftContents gone

# The batch window: packs added one by one, a run held in its middle, aborted, and its summary. The
# large packs are links to one file, each its own pack.
mkdir -p "$work/まとめ"
cp "$work/音声サンプル.fpk" "$work/まとめ/1_小さなパック.fpk"
cp "$work/切れたパック.fpk" "$work/まとめ/2_切れたパック.fpk"
for name in 3_効果音A 4_効果音B 5_効果音C; do ln "$work/大きなパック.fpk" "$work/まとめ/$name.fpk"; done
drive set Text2 "$(windows_path "$work/まとめ出力")"
drive command mnuBatch
drive wait EchoriftBatch
for pack in "$work/まとめ"/*.fpk; do
    drive press EchoriftBatch cmdAdd
    drive wait '#32770'
    drive filename "$(windows_path "$pack")"
    drive wait '#32770' gone
done
# Wine takes a while to repaint what the chooser covered.
shot 19-batch-listed EchoriftBatch 3
drive press EchoriftBatch cmdExtract
drive wait '#32770'
drive press '#32770' OK
drive wait '#32770' gone
# The missing output folder is asked about: はい makes it.
sleep 1
drive wait '#32770'
drive press '#32770' Yes
drive wait '#32770' gone
held_shot 20-batch-running EchoriftBatch 2
drive press EchoriftBatch cmdAbort
drive wait '#32770'
shot 21-batch-summary '#32770'
drive press '#32770' OK
drive wait '#32770' gone
sleep 2
shot 22-batch-after-run EchoriftBatch
drive close EchoriftBatch
drive wait EchoriftBatch gone

# The editor: 置き換え... on an entry, a file chosen in the system's open dialog; a file of
# another format on the next entry, taken with a warning that names both formats.
drive set Text1 "$(windows_path "$work/編集するパック.fpk")"
drive command mnuContents
drive wait EchoriftContents
drive row 0
drive press EchoriftContents cmdReplace
drive wait '#32770'
shot 15g-editor-replacement-chooser '#32770'
drive filename "$(windows_path "$work/新しい声.wav")"
drive wait '#32770' gone
drive row 1
drive press EchoriftContents cmdReplace
drive wait '#32770'
sleep 1
drive filename "$(windows_path "$work/別の形式.wav")"
sleep 2
drive wait '#32770'
shot 15h-editor-format-warning '#32770'
drive press '#32770' OK
drive wait '#32770' gone
shot 15i-editor-marked-rows EchoriftContents 1
# ファイル → 名前を付けて保存...: the system's save dialog, then the saved pack is shown.
drive press EchoriftContents mnuSaveAs
drive wait '#32770'
shot 15j-editor-save-dialog '#32770' 1
drive filename "$(windows_path "$work/編集済みパック.fpk")"
drive wait '#32770' gone
sleep 2
shot 15k-editor-saved-pack-shown EchoriftContents
drive close EchoriftContents
drive wait EchoriftContents gone

# Saving a pack of 1 GiB: the progress window in front of the editor; its abort leaves no file,
# and closing with marks asks first.
drive set Text1 "$(windows_path "$work/大きな音声.fpk")"
drive command mnuContents
drive wait EchoriftContents
drive row 1
drive press EchoriftContents cmdReplace
drive wait '#32770'
sleep 1
drive filename "$(windows_path "$work/新しい声.wav")"
sleep 2
# Another format than the small entry's: the warning is answered.
drive wait '#32770'
drive press '#32770' OK
drive wait '#32770' gone
drive press EchoriftContents mnuSaveAs
drive wait '#32770'
sleep 1
drive filename "$(windows_path "$work/大きな音声の編集.fpk")"
drive wait EchoriftForm2
held_shot 15l-editor-save-progress EchoriftContents 0.1
held_abort
drive wait EchoriftForm2 gone
sleep 2
shot 15m-editor-after-abort EchoriftContents
ls "$work" | grep 大きな音声の編集 || echo "the aborted save left no file"
drive close EchoriftContents
drive wait '#32770'
shot 15n-editor-discard-question '#32770'
drive press '#32770' OK
drive wait EchoriftContents gone

drive command mnuEnd
wait "$program_pid"

# At 144 DPI the Browse buttons show whole above their fields, and the contents window fits.
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
"$wineserver" -w
"$wine" "$program" "$(windows_path "$work/音声サンプル.fpk")" &
program_pid=$!
drive wait EchoriftForm1
shot 17-main-144dpi EchoriftForm1
drive set Text1 "$(windows_path "$root/examples/sample.fpk")"
drive command mnuContents
drive wait EchoriftContents
shot 18-contents-144dpi EchoriftContents
drive close EchoriftContents
drive wait EchoriftContents gone
drive command mnuEnd
wait "$program_pid"
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
"$wineserver" -w

# Installed from the MSI, a pack opened with the command its association registers, as
# Explorer runs it on a double-click.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/mingw/CMakeCache.txt)
"$wine" reg add 'HKCU\Software\Wine\DllOverrides' /v winemenubuilder.exe /d '' /f >/dev/null 2>&1
"$wine" msiexec /i "$(windows_path "$root/build/mingw/echorift-$version-windows-x64.msi")" /qn
open_command=$("$wine" reg query 'HKCU\Software\Classes\Echorift.fpk\shell\open\command' /ve |
    tr -d '\r' | LC_ALL=C sed -n 's/^ *[^ ].*REG_SZ *//p')
mkdir -p "$work/効果音 パック"
cp "$work/音声サンプル.fpk" "$work/効果音 パック/ボイス 集.fpk"
drive start "${open_command/\%1/$(windows_path "$work/効果音 パック/ボイス 集.fpk")}"
drive wait EchoriftForm1
shot 16-main-opened-by-association EchoriftForm1
drive command mnuEnd
drive wait EchoriftForm1 gone
"$wine" msiexec /x "$(windows_path "$root/build/mingw/echorift-$version-windows-x64.msi")" /qn
echo "windows-screenshots: $(ls "$shots" | wc -l) pictures in $shots"
