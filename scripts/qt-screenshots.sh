#!/usr/bin/env bash
# Starts the real Qt program on a virtual screen of 1280 × 800 (Xvfb) under a window manager
# (openbox), drives it from the keyboard with xdotool and saves a picture of each state: a path
# longer than 260 characters, the status line after a run and after an abort, the progress window
# in front of the contents window, the contents window of a truncated pack and of a pack without
# a sound device, the contents window at QT_SCALE_FACTOR=2, a failure with its file and the system's
# reason, the batch window during a run and after it, and the contents window as an editor: marked
# rows, the warning of another format, the save in the progress window, the saved pack and the
# question before marks are dropped.
# Usage: scripts/qt-screenshots.sh [FOLDER]   (default build/screenshots/qt; the release preset is
#        built into build/release when needed)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
shots=${1:-$root/build/screenshots/qt}

scripts/install-deps.sh screenshots
cmake --preset release >/dev/null
cmake --build --preset release -j 2 --target echorift echorift-cli >/dev/null
program=$root/build/release/ui/qt/echorift
cli=$root/build/release/cli/echorift-cli

work=$(mktemp -d "${TMPDIR:-/tmp}/echorift-qt-shots.XXXXXX")
mkdir -p "$shots"
rm -f "$shots"/*.png

display=:$((200 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=$display LANG=ja_JP.UTF-8
# A lock folder of its own, so that another Echorift running on this machine never takes the
# packs this script opens.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
sleep 0.3
openbox >"$work/openbox.log" 2>&1 &
wm=$!
program_pid=
finish() {
    [ -n "$program_pid" ] && kill -CONT "$program_pid" 2>/dev/null && kill "$program_pid" 2>/dev/null
    kill "$wm" "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT

# The packs: a small one under folders deep enough for a path of more than 260 characters, one of
# many large entries to watch a run, one of text only, and a truncated one.
deep=$work
while [ ${#deep} -lt 250 ]; do deep=$deep/とても深いフォルダの名前; done
mkdir -p "$deep" "$work/output"
# The sounds and other files are written here; echorift-cli packs them, in the order given.
python3 - "$work" <<'PY'
import os, struct, sys
work = sys.argv[1]
def riff(size, seed):
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 2, 44100, 176400, 4, 16)
    data = bytes((seed * 131 + i * 7) & 0xFF for i in range(size))
    return b"RIFF" + struct.pack("<I", 4 + len(fmt) + 8 + size) + b"WAVE" + fmt + b"data" + \
        struct.pack("<I", size) + data
def folder(name, files):
    os.makedirs(os.path.join(work, name))
    for file, body in files:
        open(os.path.join(work, name, file), "wb").write(body)
    open(os.path.join(work, name + ".order"), "w", encoding="utf-8").write(
        "".join(file + "\n" for file, _ in files))
folder("small", [("声_%02d.wav" % i, riff(4000, i)) for i in range(1, 11)] +
       [("説明.txt", b"TEXT" + bytes(40)), ("画像.bmp", b"BM" + bytes(60))])
folder("large", [("効果音_0001.wav", riff(1 << 20, 3))])
# Replacements: one of the entries' own format, one of another. Names typed into Qt's file
# dialogs are ASCII: their completer loses Japanese keystrokes that xdotool types.
open(os.path.join(work, "new-voice.wav"), "wb").write(riff(88200, 9))
other = riff(8000, 5).replace(struct.pack("<HHIIHH", 1, 2, 44100, 176400, 4, 16),
                              struct.pack("<HHIIHH", 1, 1, 22050, 22050, 1, 8))
open(os.path.join(work, "other-format.wav"), "wb").write(other)
PY
# The large pack's 1,500 entries are one sound, linked under every name.
for i in $(seq 2 1500); do
    name=$(printf '効果音_%04d.wav' "$i")
    ln "$work/large/効果音_0001.wav" "$work/large/$name"
    echo "$name" >>"$work/large.order"
done
make_pack() { # folder pack
    "$cli" pack "$work/$1" --order "$work/$1.order" --any -o "$2" >/dev/null
}
make_pack small "$deep/音声サンプル.fpk"
make_pack large "$work/大きなパック.fpk"
make_pack small "$work/編集するパック.fpk"
# Cut inside the data of the sixth entry: the later entries lie past the end.
head -c $((4 + 24 * 12 + 5 * 4044 + 100)) "$work/編集するパック.fpk" >"$work/切れたパック.fpk"
# Cut inside the directory: only the first records can be read.
head -c $((4 + 24 * 3 + 10)) "$work/編集するパック.fpk" >"$work/目録が切れたパック.fpk"
long_pack=$deep/音声サンプル.fpk
echo "the long pack path has ${#long_pack} characters"

# The window whose title contains $1, waited for.
window() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1) && [ -n "$id" ] &&
            { echo "$id"; return; }
        sleep 0.1
    done
    import -window root "$shots/no-window.png"
    echo "qt-screenshots: no window '$1'; the screen then: $shots/no-window.png" >&2
    return 1
}
gone() {
    for _ in $(seq 600); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
}
keys() { xdotool key --delay 60 "$@"; }
# Saves the screen's part around the window titled $2 as $shots/$1.png.
shot() {
    local id x y w h
    id=$(window "$2")
    sleep "${3:-0.6}"
    eval "$(xdotool getwindowgeometry --shell "$id")"
    x=$((X > 40 ? X - 40 : 0)) y=$((Y > 40 ? Y - 40 : 0))
    import -window root "$work/screen.png"
    convert "$work/screen.png" -crop "$((WIDTH + 80))x$((HEIGHT + 80))+$x+$y" +repage \
        "$shots/$1.png"
    echo "saved $shots/$1.png"
}
whole_screen() {
    sleep "${2:-0.6}"
    import -window root "$shots/$1.png"
    echo "saved $shots/$1.png"
}
held_shot() {
    kill -STOP "$program_pid"
    whole_screen "$1" 0.2
    kill -CONT "$program_pid"
}
main=fpk音声WAV取り出しツール
# Replaces the text of the focused field.
type_text() { keys ctrl+a BackSpace; xdotool type --delay 5 "$1"; }

# Ends the program and waits until it is gone, also when it runs under strace and is no child of
# this shell, so that the next one does not hand its pack to this one.
stop_program() {
    [ -n "$program_pid" ] || return 0
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    while kill -0 "$program_pid" 2>/dev/null; do sleep 0.1; done
    program_pid=
}
# Starts the program on pack $1 with the output folder typed in, and gives it the focus. With
# `slow`, each copy call of the program (splice) waits 20 ms once done, so that a run of the
# large pack lasts long enough to be pictured.
start() {
    stop_program
    if [ "${2:-}" = slow ]; then
        strace -f --seccomp-bpf -qq -o /dev/null -e trace=splice \
               -e inject=splice:delay_exit=20000 "$program" "$1" &
        local tracer=$!
        program_pid=
        for _ in $(seq 100); do
            program_pid=$(pgrep -P "$tracer" | head -1) && [ -n "$program_pid" ] && break
            sleep 0.1
        done
    else
        "$program" "$1" &
        program_pid=$!
    fi
    xdotool windowactivate --sync "$(window "$main")"
    keys Tab Tab
    # ASCII: xdotool's Japanese keystrokes are sometimes lost.
    type_text "$work/output"
    keys shift+Tab shift+Tab
}
# Presses 取り出し実行 from the keyboard and confirms.
extract() {
    keys Tab Tab Tab Tab Tab Return
    window Echorift >/dev/null
    sleep 0.3
    keys Return
}

# A path of more than 260 characters, given on the command line, stays whole.
start "$long_pack"
shot 01-main-long-path "$main"
# 取り出し実行 pressed with Enter: the confirmation, not "not found".
keys Tab Tab Tab Tab Tab Return
shot 02-confirmation-for-long-path Echorift
keys Return
gone 取り出し中
# The status line says how the run ended.
shot 03-main-status-finished "$main" 1

# After an abort; the bar and the percentage move together.
start "$work/大きなパック.fpk" slow
extract
window 取り出し中 >/dev/null
sleep 0.3
held_shot 04-progress-bar-and-percentage
keys space
gone 取り出し中
shot 05-main-status-aborted "$main" 1

# A truncated pack: entries past the end cannot be read.
start "$work/切れたパック.fpk"
keys alt+f l
xdotool windowactivate --sync "$(window 内容一覧)"
shot 08-contents-truncated 内容一覧
# Playing: without a sound device the reason is said.
keys Home Return
shot 09-contents-no-sound-device Echorift
keys Return
keys Escape
gone 内容一覧

# A cut directory: the message names the pack, the list says it is partial.
start "$work/目録が切れたパック.fpk"
keys alt+f l
shot 10-contents-directory-cut-message Echorift
keys Return
shot 11-contents-directory-cut-list 内容一覧
keys Escape
gone 内容一覧
stop_program

# At QT_SCALE_FACTOR=2 on this 1280 × 800 screen, the contents window fits the screen.
QT_SCALE_FACTOR=2 "$program" "$long_pack" &
program_pid=$!
window "$main" >/dev/null
keys alt+f l
window 内容一覧 >/dev/null
whole_screen 12-contents-scale-2 1
keys Escape
stop_program

# The progress window of a run from the contents window, in front of it.
start "$work/大きなパック.fpk" slow
keys alt+f l
xdotool windowactivate --sync "$(window 内容一覧)"
sleep 0.5
# The list has the focus: all its rows, then Tab past 追加... and 削除 to the extract button.
keys ctrl+a Tab Tab Tab
sleep 0.3
keys Return
window Echorift >/dev/null
sleep 0.3
keys Return
window 取り出し中 >/dev/null
sleep 0.3
held_shot 06-contents-run-progress-in-front
keys space
gone 取り出し中
shot 07-contents-after-run 内容一覧
keys Escape
gone 内容一覧
shot 07b-main-status-after-contents-run "$main" 1

# A failure names its file and, below it, the system's reason: a read-only file lies where the
# first output goes.
mkdir -p "$work/locked"
echo kept >"$work/locked/声_01.wav"
chmod a-w "$work/locked/声_01.wav"
start "$long_pack"
keys Tab Tab
type_text "$work/locked"
keys shift+Tab shift+Tab
extract
shot 17-failure-with-reason Echorift
keys Return
gone 取り出し中
shot 18-main-status-failed "$main" 1

# The batch window: a folder of packs added, a run held in its middle, then aborted. The large
# packs are links to one file, each its own pack. The folder's name is typed, so it is ASCII.
batch=$work/batch
mkdir -p "$batch"
cp "$long_pack" "$batch/1_小さなパック.fpk"
cp "$work/切れたパック.fpk" "$batch/2_切れたパック.fpk"
for name in 3_効果音A 4_効果音B 5_効果音C; do ln "$work/大きなパック.fpk" "$batch/$name.fpk"; done
start "$work/大きなパック.fpk" slow
keys alt+f b
xdotool windowactivate --sync "$(window まとめて取り出す)"
# フォルダを追加... with the folder typed into the chooser.
keys Tab Tab Return
window パックのあるフォルダを選択してください >/dev/null
sleep 0.5
type_text "$batch"
keys Return
gone パックのあるフォルダを選択してください
shot 13-batch-listed まとめて取り出す
# Back past the list to 取り出し実行, then the confirmation.
keys shift+Tab shift+Tab shift+Tab Return
window Echorift >/dev/null
sleep 0.3
keys Return
sleep 1.5
held_shot 14-batch-running
# The abort button has the focus while the batch runs.
keys space
window Echorift >/dev/null
shot 15-batch-summary Echorift
keys Return
shot 16-batch-after-run まとめて取り出す
keys Escape
gone まとめて取り出す

# The editor. 置き換え... on the second row (Tab from the list: 再生, then 置き換え...), a
# file of the entries' own format chosen in the file dialog; then a file of another format.
# Replaces the selected row's entry by file $1.
replace_selected() {
    keys Tab Tab Return
    window 置き換えるWAVファイルの選択 >/dev/null
    sleep 0.5
    xdotool type --delay 5 "$1"
    keys Return
}
start "$work/編集するパック.fpk"
keys alt+f l
xdotool windowactivate --sync "$(window 内容一覧)"
sleep 0.3
keys Home Down
replace_selected "$work/new-voice.wav"
gone 置き換えるWAVファイルの選択
keys shift+Tab shift+Tab Down Down
replace_selected "$work/other-format.wav"
shot 20-editor-format-warning Echorift
keys Return
shot 21-editor-marked-rows 内容一覧
# ファイル → 名前を付けて保存...: the save dialog proposes the pack itself; a new name is typed.
keys alt+f a
window 名前を付けて保存 >/dev/null
sleep 0.5
shot 22-editor-save-dialog 名前を付けて保存
keys ctrl+a
xdotool type --delay 5 "$work/edited.fpk"
keys Return
gone 名前を付けて保存
shot 23-editor-saved-pack-shown 内容一覧 1
keys Escape
gone 内容一覧

# Saving a large pack: the progress window in front of the editor; its abort leaves nothing.
start "$work/大きなパック.fpk" slow
keys alt+f l
xdotool windowactivate --sync "$(window 内容一覧)"
sleep 0.5
keys Home
replace_selected "$work/new-voice.wav"
gone 置き換えるWAVファイルの選択
keys alt+f a
window 名前を付けて保存 >/dev/null
sleep 0.5
keys ctrl+a
xdotool type --delay 5 "$work/large-edited.fpk"
keys Return
window 保存中 >/dev/null
sleep 0.2
held_shot 24-editor-save-progress
keys space
gone 保存中
shot 25-editor-after-abort 内容一覧 1
ls "$work" | grep -c large-edited || echo "no file left by the aborted save"
# Closing with marks asks first.
keys Escape
shot 26-editor-discard-question Echorift
keys Return
gone 内容一覧

stop_program
echo "qt-screenshots: $(ls "$shots" | wc -l) pictures in $shots"
