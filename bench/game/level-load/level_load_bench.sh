#!/bin/sh
# The level-load benchmark in one run: the game program's switch to level 1 on a fresh start, from the
# frame it begins in (the level's collections read, inflated and indexed, its five atlas pictures
# decoded 0.05 s apart on the virtual clock, uploaded and cut, the scene built) to the level's first
# drawn frame. The player's clock is virtual, so the host writes the real time of each frame
# (LUMIO_FRAME_TIMES): ours is the time of the switch's frames less as many frames before the switch
# (the menu and the load splash drawn, the frames' own cost), all in one run. Beside it the C++ peer
# decoding the PNG records of the same collection with libpng and uploading them, once in a fresh
# process as the game does (not the best of rounds in one process, which reuse the memory that the
# earlier rounds freed). Ours and the peer run in alternating rounds (bench/game/interleaved_runs.py), so that
# both meet the same load on a shared machine; each figure is given from the least of its rounds and
# from their median. In milliseconds; the goal is at most 1.5x.
# Usage: bench/game/level-load/level_load_bench.sh BUILD_DIR [ROUNDS]
#        (after `ninja -C BUILD_DIR pondwick game_level_png_upload`; 9 rounds by default)
set -e
build=${1:?usage: level_load_bench.sh BUILD_DIR [ROUNDS]}
rounds=${2:-9}
game=$(cd "$build" && pwd)/game/pondwick
peer=$(cd "$build" && pwd)/bench/game/level-load/game_level_png_upload
collection=$(cd "$build" && pwd)/game/pondwick_graphics_o/01vstavani.bsc
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export LUMIO_DEVICE_SCREEN=480x270
# The frames of a fresh start: the switch begins in frame SWITCH, the level's first frame is LEVEL - 1.
switch=74
level=90
# A fresh start run to frame N, on fresh storage in the scratch folder (never the user's own), with
# the frames' times written into the scratch folder.
run() {
  echo "cd '$scratch' && rm -rf home data tmp && mkdir home data tmp &&" \
       "LUMIO_FRAME_TIMES='$scratch/times' HOME='$scratch/home' XDG_DATA_HOME='$scratch/data' TMPDIR='$scratch/tmp'" \
       "'$game' --headless --size 480x270 --frames $1 -- --console-echo"
}
sh -c "$(run $switch)" 2>/dev/null | grep -q "loadSoundCollection:s01vstavani" &&
  { echo "the switch begins before frame $switch" >&2; exit 1; }
sh -c "$(run $level)" 2>/dev/null | grep -q "^SROOT CREATE.*targetName:01vstavani" ||
  { echo "level 1 has not begun by frame $level" >&2; exit 1; }
# Ours from one run's frame times: the switch's frames less as many frames before them.
cat > "$scratch/switch.awk" <<AWK
\$1 >= $switch && \$1 < $level { load += \$2 }
\$1 >= $((2 * switch - level)) && \$1 < $switch { before += \$2 }
END { printf "%.3f\n", load - before }
AWK
pictures=$("$peer" "$collection" | awk '{ print $2 }')
python3 "$(dirname "$0")/../interleaved_runs.py" "$rounds" \
  --printed peer "'$peer' '$collection'" \
  --printed ours "$(run $level) > /dev/null && awk -f '$scratch/switch.awk' '$scratch/times'" > "$scratch/figures"
figure() { awk -v name="$1" -v column="$2" '$1 == name { printf "%.2f", $column }' "$scratch/figures"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }'; }
printf 'level 1: %s pictures, %s interleaved rounds\n' "$pictures" "$rounds"
printf '%-12s %10s %10s %10s %12s %12s %10s\n' kernel "least (ms)" "C++ (ms)" comp/C++ "median (ms)" "C++ (ms)" comp/C++
printf '%-12s %10s %10s %10s %12s %12s %10s\n' level-load "$(figure ours 2)" "$(figure peer 2)" \
  "$(ratio "$(figure ours 2)" "$(figure peer 2)")" "$(figure ours 3)" "$(figure peer 3)" \
  "$(ratio "$(figure ours 3)" "$(figure peer 3)")"
