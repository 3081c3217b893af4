#!/usr/bin/env bash
# Times `echorift-cli extract` against tar -x and cp -r of the same entries, `pack` of a folder
# against tar -c and cat of its files, a batch of packs
# against a loop of single runs and against tar -x of as many archives, `replace` of one
# entry of a 1 GiB pack against cp of the pack, the progress
# windows against echorift-cli (the Win32 ones under Wine, through wine-run.sh, where a mingw
# build is there), `list` against the listing before it read headers, the contents window and its
# sound browser's waveform and filter, and shows every run's peak memory.
# Usage: bench/run.sh [BUILD_DIR]
#   BUILD_DIR: a Release build holding cli/echorift-cli, bench/make-bench-data and, for the Qt
#   windows' rows, bench/bench-qt-run; without it, build/bench is configured and built here.
# Environment: BENCH_REPEATS (pairs per row, the median counts; 5), BENCH_DIR (scratch parent),
#   BENCH_QT=OFF (no Qt rows), BENCH_WINE=OFF (no Win32 rows; they need build/mingw-bench, made with
#   `cmake --preset mingw-bench && cmake --build --preset mingw-bench`), BENCH_LIST_BASELINE (the revision
#   whose `list` is the baseline: the last one before list read the entries' headers).
#
# Every row alternates the two programs, run after run, and starts each timed run after `sync`,
# outside the timing, so that neither pays for the other's data still being written back. The
# one exception is the row that overwrites a run made just before, which is its point.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ $# -ge 1 ]; then
    build=$(cd "$1" && pwd)
else
    build=$root/build/bench
    (cd "$root" && cmake --preset bench -DECHORIFT_BUILD_QT="${BENCH_QT:-ON}" >/dev/null)
    targets=(echorift-cli make-bench-data browser-bench)
    [ "${BENCH_QT:-ON}" = OFF ] || targets+=(bench-qt-run)
    (cd "$root" && cmake --build --preset bench -j 2 --target "${targets[@]}" >/dev/null)
fi
cli=$build/cli/echorift-cli
maker=$build/bench/make-bench-data
qt=$build/bench/bench-qt-run
for program in "$cli" "$maker"; do
    [ -x "$program" ] || { echo "bench: $program is missing" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "bench: /usr/bin/time is missing (apt package time)" >&2; exit 2; }
repeats=${BENCH_REPEATS:-5}

work=$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/echorift-bench.XXXXXX")
display_pid=""
cleanup() {
    [ -z "$display_pid" ] || kill "$display_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The Qt windows run on a display of their own where Xvfb is there, else off screen.
if [ -x "$qt" ] && [ "${BENCH_QT:-ON}" != OFF ]; then
    if command -v Xvfb >/dev/null; then
        for number in $(seq 90 130); do
            [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] && continue
            Xvfb ":$number" -screen 0 1280x1024x24 >/dev/null 2>&1 &
            display_pid=$!
            export DISPLAY=":$number"
            for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.1; done
            break
        done
    fi
    [ -n "$display_pid" ] || export QT_QPA_PLATFORM=offscreen
    export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work/runtime}
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
else
    qt=""
fi

out=$work/out
# The files of a folder, in the order of their names, into one file.
cat >"$work/cat.sh" <<'CAT'
cat "$1"/files/* >"$2/all"
CAT

# The output folder before a timed run: empty, or holding the files of an earlier run.
prepare() { # state data-folder
    rm -rf "$out" && mkdir "$out"
    case $1 in empty | first) ;; *) tar -xf "$2/files.tar" -C "$out" ;; esac
}

# Runs one program, appends its seconds to $work/times.<tool> and its peak memory in KiB to
# $work/peak.<tool>. The Qt windows' program tells the seconds of its run itself, without its
# start-up; every other time is the whole process, start-up included.
timed() { # tool command...
    local tool=$1 start end sink=/dev/null
    shift
    case $tool in qt | qtcontents) sink=$work/said ;; esac
    start=$(date +%s%N)
    /usr/bin/time -f %M -o "$work/rss" "$@" >"$sink" 2>/dev/null ||
        { echo "bench: $* failed" >&2; exit 1; }
    end=$(date +%s%N)
    if [ "$sink" != /dev/null ]; then
        cat "$work/said" >>"$work/times.$tool"
    else
        awk -v ns=$((end - start)) 'BEGIN { printf "%.4f\n", ns / 1e9 }' >>"$work/times.$tool"
    fi
    tail -n 1 "$work/rss" >>"$work/peak.$tool"
}

command_of() { # tool data-folder
    case $1 in
    echorift) echo "$cli extract $2/pack.fpk -o $out" ;;
    qt) echo "$qt $2/pack.fpk $out" ;;
    tar) echo "tar -xf $2/files.tar -C $out" ;;
    cp) echo "cp -r $2/files/. $out/" ;;
    list) echo "$cli list $2/pack.fpk" ;;
    baselinelist) echo "$baseline list $2/pack.fpk" ;;
    qtcontents) echo "$qt --contents $2/pack.fpk" ;;
    batch) echo "$cli extract $2/packs -o $out" ;;
    batch1) echo "$cli extract $2/packs -o $out --jobs 1" ;;
    loop) echo "bash $work/loop.sh $2 $out" ;;
    tars) echo "bash $work/tars.sh $2 $out" ;;
    replace) echo "$cli replace $2/pack.fpk --put 32=$2/replacement.wav -o $out/new.fpk" ;;
    # The bench's entries are RIFF files without a WAVE form, hence --any.
    pack) echo "$cli pack $2/files -o $out/new.fpk --any" ;;
    tarc) echo "tar -cf $out/files.tar -C $2/files ." ;;
    cat) echo "bash $work/cat.sh $2 $out" ;;
    cppack) echo "cp $2/pack.fpk $out/pack.fpk" ;;
    kernelcopy) echo "$maker --copy-entries $2/pack.fpk $out" ;;
    bareswap) echo "$maker --replace-entries $2/pack.fpk $out" ;;
    esac
}

# One timed run of `tool` into an output folder in `state`:
#   empty, over (the files of an earlier run, written back), just (this tool's own run just
#   before, over such files, not yet written back), first (this tool's own run just before, into
#   an empty folder).
run_once() { # tool state data-folder
    local command
    command=$(command_of "$1" "$3")
    prepare "$2" "$3"
    sync
    # shellcheck disable=SC2086
    case $2 in just | first) $command >/dev/null 2>&1 ;; esac
    # shellcheck disable=SC2086
    timed "$1" $command
}

median() { sort -g "$1" | awk '{ v[NR] = $1 } END { printf "%.3f", v[int((NR + 1) / 2)] }'; }
peak() { sort -g "$1" | tail -n 1 | awk '{ printf "%.1f", $1 / 1024 }'; }

printf '%-46s %9s %9s %7s %6s %10s %10s\n' row ours other ratio goal "ours MiB" "other MiB"
row() { # label ours-tool other-tool state data-folder goal
    rm -f "$work"/times.* "$work"/peak.*
    for _ in $(seq "$repeats"); do
        run_once "$2" "$4" "$5"
        run_once "$3" "$4" "$5"
    done
    local ours other
    ours=$(median "$work/times.$2")
    other=$(median "$work/times.$3")
    printf '%-46s %8ss %8ss %7s %6s %10s %10s\n' "$1" "$ours" "$other" \
           "$(awk -v a="$ours" -v b="$other" 'BEGIN { printf "%.2f", a / b }')" "$6" \
           "$(peak "$work/peak.$2")" "$(peak "$work/peak.$3")"
}

# A row of one tool alone, for what nothing else does: its median and peak.
alone() { # label tool data-folder goal
    rm -f "$work"/times.* "$work"/peak.*
    for _ in $(seq "$repeats"); do run_once "$2" empty "$3"; done
    printf '%-46s %8ss %9s %7s %6s %10s %10s\n' "$1" "$(median "$work/times.$2")" - - "$4" \
           "$(peak "$work/peak.$2")" -
}

# echorift-cli of the baseline revision, for the listing's row; nothing where git or the
# revision is not there.
baseline=""
baseline_revision=${BENCH_LIST_BASELINE:-c96d675^}
if git -C "$root" rev-parse -q --verify "$baseline_revision^{commit}" >/dev/null 2>&1; then
    mkdir "$work/baseline"
    git -C "$root" archive "$baseline_revision" | tar -x -C "$work/baseline"
    cmake -S "$work/baseline" -B "$work/baseline/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
          -DECHORIFT_BUILD_QT=OFF -DECHORIFT_BUILD_TESTS=OFF >/dev/null
    cmake --build "$work/baseline/build" -j 2 --target echorift-cli >/dev/null
    baseline=$work/baseline/build/cli/echorift-cli
else
    echo "bench: no revision $baseline_revision here, so no baseline for list" >&2
fi

make_data() { # folder entry-size entry-count
    "$maker" "$1" "$2" "$3"
    tar -cf "$1/files.tar" -C "$1/files" .
}

small=$work/small
make_data "$small" 2048 20000
row "20000 x 2 KiB, empty folder, vs tar -x" echorift tar empty "$small" "<=1.00"
row "20000 x 2 KiB, over written-back files, vs tar" echorift tar over "$small" "<=1.00"
row "20000 x 2 KiB, over the run just before, vs tar" echorift tar just "$small" "<=1.00"
# tar deletes each old file before it writes the new one; the run keeps it until the new one is
# whole. The least calls that do so, with no look at what is replaced:
row "20000 x 2 KiB, over the run just before, vs bare swaps" echorift bareswap just "$small" "-"
# The same, where the run before went into an empty folder, as a second run after a first does:
# what a run that replaced written-back files leaves the file system to finish stays out of it.
row "20000 x 2 KiB, over a first run just before, vs tar" echorift tar first "$small" "-"
if [ -n "$qt" ]; then
    row "20000 x 2 KiB, Qt windows vs echorift-cli" qt echorift empty "$small" "<=1.30"
fi
if [ -n "$baseline" ]; then
    row "20000 entries, list vs list before headers" list baselinelist empty "$small" "<=1.20"
fi
if [ -n "$qt" ]; then
    alone "20000 entries, Qt contents window" qtcontents "$small" "<1s"
fi
row "20000 x 2 KiB, pack of the folder, vs tar -c" pack tarc empty "$small" "<=1.20"
rm -rf "$small"

large=$work/large
make_data "$large" $((8 << 20)) 64
row "64 x 8 MiB, empty folder, vs cp -r" echorift cp empty "$large" "<=1.10"
row "64 x 8 MiB, empty folder, vs tar -x" echorift tar empty "$large" "-"
row "64 x 8 MiB, pack of the folder, vs cat into one file" pack cat empty "$large" "<=1.20"
# copy_file_range of each entry's data in one call: cp copies whole files whose pages line up
# with their copies' pages, where an entry's data lies at any offset of the pack.
row "64 x 8 MiB, empty folder, vs bare entry copies" echorift kernelcopy empty "$large" "-"
if [ -n "$qt" ]; then
    row "64 x 8 MiB, Qt windows vs echorift-cli" qt echorift empty "$large" "<=1.30"
fi
rm -rf "$large"

# Batches: 16 packs (hard links to one pack, so that the disk holds it once) into one output
# folder, against a shell loop of one run per pack into the same folders, and against tar -x of
# 16 archives of the same outputs, one after the other.
cat >"$work/loop.sh" <<LOOP
for pack in "\$1"/packs/*.fpk; do
    name=\$(basename "\$pack" .fpk)
    "$cli" extract "\$pack" -o "\$2/\$name" >/dev/null || exit 1
done
LOOP
cat >"$work/tars.sh" <<TARS
for pack in "\$1"/packs/*.fpk; do
    name=\$(basename "\$pack" .fpk)
    mkdir "\$2/\$name" && tar -xf "\$1/files.tar" -C "\$2/\$name" || exit 1
done
TARS
make_batch() { # folder entry-size entry-count
    make_data "$1" "$2" "$3"
    rm -rf "$1/files"
    mkdir "$1/packs"
    for number in $(seq -w 1 16); do ln "$1/pack.fpk" "$1/packs/p$number.fpk"; done
}
batch=$work/batch
make_batch "$batch" 2048 2000
row "16 x 2000 x 2 KiB, batch vs loop of extract" batch loop empty "$batch" "<=0.70"
row "16 x 2000 x 2 KiB, batch vs 16 x tar -x" batch tars empty "$batch" "<=0.80"
row "16 x 2000 x 2 KiB, batch vs batch --jobs 1" batch batch1 empty "$batch" "-"
rm -rf "$batch"
make_batch "$batch" $((8 << 20)) 4
row "16 x 4 x 8 MiB, batch vs loop of extract" batch loop empty "$batch" "<=0.70"
row "16 x 4 x 8 MiB, batch vs 16 x tar -x" batch tars empty "$batch" "<=0.80"
row "16 x 4 x 8 MiB, batch vs batch --jobs 1" batch batch1 empty "$batch" "-"
rm -rf "$batch"
# 64 x 16 MiB; entry 32 becomes a WAV file of 8 MiB, so that the 32 after it move.
huge=$work/huge
"$maker" "$huge" $((16 << 20)) 64
rm -rf "$huge/files"
{
    printf 'RIFF\x24\x00\x80\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00'
    printf '\x22\x56\x00\x00\x44\xac\x00\x00\x02\x00\x10\x00data\x00\x00\x80\x00'
    head -c $((8 << 20)) /dev/urandom
} >"$huge/replacement.wav"
row "1 GiB pack, one entry replaced, vs cp" replace cppack empty "$huge" "<=1.20"
rm -rf "$huge"

# The contents window's sound browser, alone: the waveform of a long entry and the filter.
"$build/bench/browser-bench" "$work" "$repeats"

wine_build=$root/build/mingw-bench
if [ "${BENCH_WINE:-ON}" != OFF ] && [ -x "$wine_build/bench/bench-win32-run.exe" ]; then
    BENCH_REPEATS=$repeats "$root/bench/wine-run.sh" "$wine_build" | tail -n +2 | head -n -2
else
    echo "(no Win32 rows: build/mingw-bench has no bench-win32-run.exe, or BENCH_WINE=OFF)"
fi

echo "medians of $repeats alternating runs; ratio = ours / other; peak = largest resident size"
echo "of any run (under Wine: the Windows process's peak working set); the windows' times run"
echo "from the window's showing to its closing (the contents window: from reading the pack to"
echo "its first painting), without the program's start-up"
