#!/bin/sh
# The save benchmark in one run: the compiled program makes COUNT saves (saveSlotAll of full sections,
# the cloud copy on) in its second frame, and the same program with none is its baseline; the
# difference of the best of five runs each, over COUNT, is one save. Beside it the C++ twin writing
# the same files; the goal is at most 2x.
# Usage: bench/game/save/save_bench.sh BUILD_DIR [COUNT]   (after `ninja -C BUILD_DIR game_save_bench game_save_twin`)
set -e
build=${1:?usage: save_bench.sh BUILD_DIR [COUNT]}
count=${2:-2000}
here=$build/bench/game/save
# On a memory file system where there is one, so the disk of a busy machine does not set the figures.
scratch=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/home" "$scratch/data" "$scratch/tmp"
export HOME=$scratch/home XDG_DATA_HOME=$scratch/data TMPDIR=$scratch/tmp
printf '1 open-url bench:%s\n' "$count" > "$scratch/saves.in"
printf '1 open-url bench:0\n' > "$scratch/none.in"
with=$(python3 "$(dirname "$0")/../best_of_five.py" "$here/game_save_bench" --headless --frames 3 --input "$scratch/saves.in")
without=$(python3 "$(dirname "$0")/../best_of_five.py" "$here/game_save_bench" --headless --frames 3 --input "$scratch/none.in")
compiled=$(awk -v a="$with" -v b="$without" -v n="$count" 'BEGIN { printf "%.1f", (a - b) * 1e6 / n }')
read -r _ _ twin <<EOT
$("$here/game_save_twin" "$scratch/twin" "$count")
EOT
ratio=$(awk -v a="$compiled" -v b="$twin" 'BEGIN { if (b > 0) printf "%.1fx", a / b; else print "-" }')
printf '%-12s %14s %10s %10s\n' kernel "compiled (us)" "c++ (us)" comp/c++
printf '%-12s %14s %10s %10s\n' saveSlotAll "$compiled" "$twin" "$ratio"
