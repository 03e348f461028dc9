#!/bin/sh
# The menu benchmark in one run: the compiled program from reading the menu pack to the menu's first
# drawn frame (the pack read, split into its sheets, uploaded, cut into pictures and laid out, the
# title state's star drawn), as the difference of the best of five whole runs with the menu and without
# it; beside the C++ peer reading the same pack, swapping it to BGRA and uploading both sheets (best of
# five rounds). In milliseconds; the goal is at most 1.5x.
# Usage: bench/game/menu/menu_bench.sh BUILD_DIR   (after `ninja -C BUILD_DIR game_menu_bench game_menu_upload`)
set -e
build=${1:?usage: menu_bench.sh BUILD_DIR}
here=$build/bench/game/menu
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/home" "$scratch/data" "$scratch/tmp"
export HOME=$scratch/home XDG_DATA_HOME=$scratch/data TMPDIR=$scratch/tmp LUMIO_DEVICE_SCREEN=1920x1080
# The menu is there, its sheet read: the trace names the title state and a sheet pixel.
"$here/game_menu_bench" --headless --frames 4 --size 1920x1080 -- menu | grep -q "^menu 0 sheet " ||
  { echo "the menu was not built" >&2; exit 1; }
best_of_five_ms() {
  seconds=$(python3 "$(dirname "$0")/../best_of_five.py" "$@")
  awk -v s="$seconds" 'BEGIN { printf "%.1f", s * 1000 }'
}
with=$(best_of_five_ms "$here/game_menu_bench" --headless --frames 4 --size 1920x1080 -- menu)
without=$(best_of_five_ms "$here/game_menu_bench" --headless --frames 4 --size 1920x1080 -- none)
compiled=$(awk -v a="$with" -v b="$without" 'BEGIN { printf "%.1f", a - b }')
peer=$("$build/bench/game/menu/game_menu_upload" "$here/pondwick_graphics_o/menu.bin")
ratio=$(awk -v a="$compiled" -v b="$peer" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }')
printf '%-12s %14s %10s %10s\n' kernel "compiled (ms)" "C++ (ms)" comp/C++
printf '%-12s %14s %10s %10s\n' menu "$compiled" "$peer" "$ratio"
