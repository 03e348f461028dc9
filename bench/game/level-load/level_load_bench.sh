#!/bin/sh
# The level-load benchmark in one run: the game program's switch to level 1 on a fresh start, from the
# frame it begins in (the level's collections read, inflated and indexed, its five atlas pictures
# decoded 0.05 s apart on the virtual clock, uploaded and cut, the scene built) to the level's first
# drawn frame. The clock is virtual, so whole runs are timed (best of five): the run to the level's
# first frame less the run stopped before the switch, less as many frames before the switch again
# (the menu and the load splash drawn, the frames' own cost). Beside it the C++ peer decoding the PNG
# records of the same collection with libpng and uploading them. In milliseconds; the goal is at most
# 1.5x.
# Usage: bench/game/level-load/level_load_bench.sh BUILD_DIR   (after `ninja -C BUILD_DIR pondwick game_level_png_upload`)
set -e
build=${1:?usage: level_load_bench.sh BUILD_DIR}
game=$build/game/pondwick
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export LUMIO_DEVICE_SCREEN=480x270
# The frames of a fresh start: the switch begins in frame SWITCH, the level's first frame is LEVEL - 1.
run() {
  rm -rf "$scratch/home" "$scratch/data" "$scratch/tmp"
  mkdir "$scratch/home" "$scratch/data" "$scratch/tmp"
  HOME=$scratch/home XDG_DATA_HOME=$scratch/data TMPDIR=$scratch/tmp "$game" --headless --size 480x270 --frames "$1" -- --console-echo 2>/dev/null
}
switch=74
level=90
run $switch | grep -q "loadSoundCollection:s01vstavani" && { echo "the switch begins before frame $switch" >&2; exit 1; }
run $level | grep -q "^SROOT CREATE.*targetName:01vstavani" || { echo "level 1 has not begun by frame $level" >&2; exit 1; }
best_of_five_ms() {
  seconds=$(HOME=$scratch/home XDG_DATA_HOME=$scratch/data TMPDIR=$scratch/tmp python3 "$(dirname "$0")/../best_of_five.py" "$game" --headless --size 480x270 --frames "$1")
  awk -v s="$seconds" 'BEGIN { printf "%.2f", s * 1000 }'
}
to_level=$(best_of_five_ms $level)
to_switch=$(best_of_five_ms $switch)
before=$(best_of_five_ms $((2 * switch - level)))
compiled=$(awk -v a="$to_level" -v b="$to_switch" -v c="$before" 'BEGIN { printf "%.2f", (a - b) - (b - c) }')
set -- $("$build/bench/game/level-load/game_level_png_upload" "$build/game/pondwick_graphics_o/01vstavani.bsc")
ratio=$(awk -v a="$compiled" -v b="$1" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }')
printf 'level 1: %s pictures\n' "$2"
printf '%-12s %14s %10s %10s\n' kernel "compiled (ms)" "C++ (ms)" comp/C++
printf '%-12s %14s %10s %10s\n' level-load "$compiled" "$1" "$ratio"
