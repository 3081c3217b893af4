#!/usr/bin/env bash
# Times the progress window as its user meets it, from outside the program: the main window is
# shown with a pack, an empty output folder is typed into it and 取り出し実行 pressed, then Enter
# is pressed on the confirmation as a key of a real X server (Xvfb), and the time runs until the
# progress window is unmapped. Against it, echorift-cli extract of the same pack into a new folder,
# timed as a whole process. Both the Qt program and the Win32 program under Wine (Wine's X11
# driver, Japanese locale); beside the latter, the CLI under Wine, whose own start-up (a run of
# --version) is shown and taken off, since the window's time has no start-up in it.
# Usage: bench/window-pace.sh [BUILD_DIR [MINGW_BUILD_DIR]]
#   BUILD_DIR: a Release build with ui/qt/echorift, cli/echorift-cli, bench/make-bench-data and
#   bench/bench-x11-run-watch (default build/bench, built here); MINGW_BUILD_DIR: a mingw build
#   with ui/win32/echorift.exe and cli/echorift-cli.exe (default build/mingw-bench, built here).
# Environment: BENCH_REPEATS (pairs per row, the median counts; 7), BENCH_DIR (scratch parent),
#   BENCH_QT=OFF / BENCH_WINE=OFF (leave those rows out), BENCH_WM=OFF (no window manager; by
#   default openbox runs, as a desktop has one), BENCH_SHAPES ("count:bytes ..." of the packs).
# Every timed run starts after `sync`, the two programs alternating run after run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
wine_build=${2:-$root/build/mingw-bench}
if [ $# -lt 1 ]; then
    (cd "$root" && cmake --preset bench >/dev/null &&
        cmake --build --preset bench --target echorift echorift-cli make-bench-data \
            bench-x11-run-watch >/dev/null)
fi
if [ $# -lt 2 ] && [ "${BENCH_WINE:-ON}" != OFF ]; then
    (cd "$root" && cmake --preset mingw-bench >/dev/null &&
        cmake --build --preset mingw-bench --target echorift echorift-cli >/dev/null)
fi
build=$(cd "$build" && pwd)
qt=$build/ui/qt/echorift
cli=$build/cli/echorift-cli
maker=$build/bench/make-bench-data
watch=$build/bench/bench-x11-run-watch
for program in "$cli" "$maker" "$watch"; do
    [ -x "$program" ] || { echo "window-pace: $program is missing" >&2; exit 2; }
done
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "window-pace: $tool is missing" >&2; exit 2; }
done
repeats=${BENCH_REPEATS:-7}
main_title='fpk音声WAV取り出しツール'
confirmation_title=Echorift
progress_title='取り出し中...'

work=$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/echorift-pace.XXXXXX")
started=()
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver || echo true)
cleanup() {
    [ -z "${WINEPREFIX:-}" ] || "$wineserver" -k 2>/dev/null || true
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

for number in $(seq 90 130); do
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] && continue
    Xvfb ":$number" -screen 0 1280x1024x24 >/dev/null 2>&1 &
    started+=($!)
    export DISPLAY=":$number"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.1; done
    break
done
[ -n "${DISPLAY:-}" ] || { echo "window-pace: no free display" >&2; exit 2; }
if [ "${BENCH_WM:-ON}" != OFF ] && command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    started+=($!)
    sleep 1
fi
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
out=$work/out

wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine || echo "")
windows_path() { echo "Z:${1//\//\\}"; }

# Seconds of one process run, whole.
process_seconds() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || { echo "window-pace: $* failed" >&2; exit 1; }
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.4f\n", ns / 1e9 }'
}

# One run of the CLI (native or under Wine) into a new folder: its seconds.
cli_once() { # kind pack
    rm -rf "$out" && sync
    case $1 in
    qt) process_seconds "$cli" extract "$2" -o "$out" ;;
    wine) process_seconds "$wine" "$wine_build/cli/echorift-cli.exe" extract \
                          "$(windows_path "$2")" -o "$(windows_path "$out")" ;;
    esac
}

# One run through the windows into an empty folder: the seconds from the key on the
# confirmation to the progress window's unmapping. The program starts afresh for every run.
window_once() { # kind pack
    rm -rf "$out" && mkdir "$out"
    local pid main folder=$out
    case $1 in
    qt) "$qt" "$2" >/dev/null 2>&1 &
        pid=$! ;;
    wine) "$wine" "$wine_build/ui/win32/echorift.exe" "$(windows_path "$2")" >/dev/null 2>&1 &
          pid=$!
          folder=$(windows_path "$out") ;;
    esac
    main=$(timeout 120 xdotool search --sync --onlyvisible --name "^$main_title\$" | head -n 1)
    [ -n "$main" ] || { echo "window-pace: the main window did not show" >&2; exit 1; }
    # The keys go to the window with the focus: wait until the main window has it.
    for _ in $(seq 100); do
        xdotool windowactivate "$main" 2>/dev/null || xdotool windowfocus "$main" 2>/dev/null || true
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main" ] && break
        sleep 0.1
    done
    sleep 0.5
    # The pack field has the focus; two tabs on is the output folder's field.
    xdotool key Tab Tab ctrl+a
    xdotool type --delay 5 "$folder"
    sync
    "$watch" "$confirmation_title" "$progress_title" 300 >"$work/said" &
    local watcher=$!
    # On through the folder's button and the check box to 取り出し実行.
    xdotool key Tab Tab Tab space
    wait "$watcher" || { echo "window-pace: no run was seen" >&2; kill "$pid"; exit 1; }
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ "$(find "$out" -type f | wc -l)" -gt 0 ] || { echo "window-pace: nothing written" >&2; exit 1; }
    # The run's end, and when its window came.
    cut -d' ' -f1,3 "$work/said"
}

median() { sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", v[int((NR + 1) / 2)] }'; }

printf '%-44s %9s %9s %9s %9s %7s %6s\n' row windows shown cli "cli start" ratio goal
row() { # label kind pack
    local windows=() clis=() starts=()
    # A first run of each reads the pack into memory and, under Wine, sets the Wine folder up.
    cli_once "$2" "$3" >/dev/null
    window_once "$2" "$3" >/dev/null
    for _ in $(seq "$repeats"); do
        windows+=("$(window_once "$2" "$3")")
        clis+=("$(cli_once "$2" "$3")")
        if [ "$2" = wine ]; then
            starts+=("$(process_seconds "$wine" "$wine_build/cli/echorift-cli.exe" --version)")
        fi
    done
    local ours shown other start=0
    ours=$(printf '%s\n' "${windows[@]}" | cut -d' ' -f1 | median)
    shown=$(printf '%s\n' "${windows[@]}" | cut -d' ' -f2 | median)
    other=$(printf '%s\n' "${clis[@]}" | median)
    [ ${#starts[@]} -eq 0 ] || start=$(printf '%s\n' "${starts[@]}" | median)
    printf '%-44s %8ss %8ss %8ss %8ss %7s %6s\n' "$1" "$ours" "$shown" "$other" "$start" \
           "$(awk -v a="$ours" -v b="$other" -v s="$start" 'BEGIN { printf "%.2f", a / (b - s) }')" \
           "<=1.30"
}

shapes=${BENCH_SHAPES:-"20000:2048 64:8388608"}
for shape in $shapes; do
    count=${shape%%:*}
    bytes=${shape##*:}
    size=$((bytes >> 10)) unit=KiB
    [ "$size" -lt 1024 ] || size=$((size >> 10)) unit=MiB
    "$maker" "$work/data" "$bytes" "$count" >/dev/null
    rm -rf "$work/data/files"
    if [ "${BENCH_QT:-ON}" != OFF ] && [ -x "$qt" ]; then
        row "$count x $size $unit, Qt windows vs cli" qt "$work/data/pack.fpk"
    fi
    if [ "${BENCH_WINE:-ON}" != OFF ] && [ -n "$wine" ] && [ -f "$wine_build/ui/win32/echorift.exe" ]; then
        if [ -z "${WINEPREFIX:-}" ]; then
            export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
            export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
            mkdir -p "$WINEPREFIX" && "$wineserver" -p60
            "$wine" wineboot -i >/dev/null 2>&1
        fi
        row "$count x $size $unit, Win32 windows vs cli, Wine" wine "$work/data/pack.fpk"
    fi
    rm -rf "$work/data"
done
echo "medians of $repeats alternating runs; windows: from Enter on the confirmation to the progress"
echo "window's unmapping (shown: to its mapping); cli: the whole process, into a new folder; cli start: echorift-cli"
echo "--version under Wine; ratio = windows / (cli - cli start)"
