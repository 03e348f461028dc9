#!/bin/sh
# The level-load benchmark in one run: the game program's switch to level 1 on a fresh start, from the
# frame it begins in (the level's collections read, inflated and indexed, its five atlas pictures
# decoded 0.05 s apart on the virtual clock, uploaded and cut, the scene built) to the level's first
# drawn frame. The clock is virtual, so whole runs are timed: the run to the level's first frame less
# the run stopped before the switch, less as many frames before the switch again (the menu and the
# load splash drawn, the frames' own cost). Beside it the C++ peer decoding the PNG records of the same
# collection with libpng and uploading them (the best of its own five rounds). Ours and the peer run
# in alternating rounds (bench/game/interleaved_runs.py), so that both meet the same load on a shared
# machine; each figure is given from the least of its rounds' times and from their medians. In
# milliseconds; the goal is at most 1.5x.
# Usage: bench/game/level-load/level_load_bench.sh BUILD_DIR [ROUNDS]
#        (after `ninja -C BUILD_DIR pondwick game_level_png_upload`; 7 rounds by default)
set -e
build=${1:?usage: level_load_bench.sh BUILD_DIR [ROUNDS]}
rounds=${2:-7}
game=$(cd "$build" && pwd)/game/pondwick
peer=$(cd "$build" && pwd)/bench/game/level-load/game_level_png_upload
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export LUMIO_DEVICE_SCREEN=480x270
# A fresh start run to frame N, on fresh storage in the scratch folder, never the user's own.
run() {
  echo "cd '$scratch' && rm -rf home data tmp && mkdir home data tmp &&" \
       "HOME='$scratch/home' XDG_DATA_HOME='$scratch/data' TMPDIR='$scratch/tmp'" \
       "'$game' --headless --size 480x270 --frames $1 -- --console-echo"
}
# The frames of a fresh start: the switch begins in frame SWITCH, the level's first frame is LEVEL - 1.
switch=74
level=90
sh -c "$(run $switch)" 2>/dev/null | grep -q "loadSoundCollection:s01vstavani" &&
  { echo "the switch begins before frame $switch" >&2; exit 1; }
sh -c "$(run $level)" 2>/dev/null | grep -q "^SROOT CREATE.*targetName:01vstavani" ||
  { echo "level 1 has not begun by frame $level" >&2; exit 1; }
pictures=$("$peer" "$build/game/pondwick_graphics_o/01vstavani.bsc" | awk '{ print $2 }')
python3 "$(dirname "$0")/../interleaved_runs.py" "$rounds" \
  --printed peer "'$peer' '$build/game/pondwick_graphics_o/01vstavani.bsc'" \
  --wall to_level "$(run $level)" \
  --wall to_switch "$(run $switch)" \
  --wall before "$(run $((2 * switch - level)))" > "$scratch/times"
# Ours from the least times of its three runs, and from their medians.
ours() { awk -v column="$1" '{ t[$1] = $column } END { printf "%.2f", (t["to_level"] - t["to_switch"]) - (t["to_switch"] - t["before"]) }' "$scratch/times"; }
peer_ms() { awk -v column="$1" '$1 == "peer" { printf "%.2f", $column }' "$scratch/times"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }'; }
printf 'level 1: %s pictures, %s interleaved rounds\n' "$pictures" "$rounds"
printf '%-12s %10s %10s %10s %12s %12s %10s\n' kernel "least (ms)" "C++ (ms)" comp/C++ "median (ms)" "C++ (ms)" comp/C++
printf '%-12s %10s %10s %10s %12s %12s %10s\n' level-load "$(ours 2)" "$(peer_ms 2)" "$(ratio "$(ours 2)" "$(peer_ms 2)")" \
  "$(ours 3)" "$(peer_ms 3)" "$(ratio "$(ours 3)" "$(peer_ms 3)")"
