#!/bin/sh
# The bitmap debug drawing benchmark in one run: a base-40 pyramid with its collision arbiters drawn
# into a 1024x768 canvas every frame (clear, draw, flush) by the movie program with the physics library
# compiled at the shipping level, and by the same movie on the interpreter; the milliseconds of a frame
# are the difference of runs of N and 2N frames on the headless host (whose clock is virtual, so the
# runs are timed from outside; each the best of three) less the same difference for the world built
# and not drawn. Beside them cairo without anti-aliasing drawing the same outlines (the figures the
# movie prints of one walk) into a 1024x768 image, painted first, each frame. Goal: compiled at most
# 2x cairo's frame.
# Usage: bench/physics/debugdraw/debugdraw_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR physics_debugdraw_bench physics_debugdraw_cairo lumio`)
set -e
. "$(dirname "$0")/../../best_wall_seconds.sh"
build=${1:?usage: debugdraw_bench.sh BUILD_DIR}
here=$build/bench/physics/debugdraw
n=100
interpreted_n=10

# The least wall time of three runs of FRAMES frames in MODE of PLAYER MOVIE... (the movie's folder
# holds the mode file).
seconds() {
  frames=$1
  mode=$2
  folder=$3
  shift 3
  echo "$mode" > "$folder/debugdraw_bench.txt"
  best_wall_seconds "$folder/last_run.txt" "$@" --headless --frames "$frames"
}

# Milliseconds a frame of drawing: (T(2N) - T(N)) / N drawn, less the same for the bare world.
frame() {
  count=$1
  shift
  d1=$(seconds "$count" draw "$@")
  d2=$(seconds $((2 * count)) draw "$@")
  b1=$(seconds "$count" bare "$@")
  b2=$(seconds $((2 * count)) bare "$@")
  awk -v d1="$d1" -v d2="$d2" -v b1="$b1" -v b2="$b2" -v n="$count" \
    'BEGIN { printf "%.3f", ((d2 - d1) - (b2 - b1)) * 1000 / n }'
}

compiled=$(frame $n "$here" "$here/physics_debugdraw_bench" "$here/physics_debugdraw_bench.lmv")
interpreted=$(frame $interpreted_n "$here/interpreted" "$build/shell/lumio" --interpret \
  "$here/interpreted/physics_debugdraw_bench.lmv")
echo figures > "$here/debugdraw_bench.txt"
"$here/physics_debugdraw_bench" --headless --frames 5 "$here/physics_debugdraw_bench.lmv" > "$here/figures.txt"
read -r _ cairo _ <<EOT
$("$here/physics_debugdraw_cairo" "$here/figures.txt" 200)
EOT
printf '%-12s %12s %14s %10s %8s\n' kernel "compiled ms" "interpreted ms" "cairo ms" ratio
printf '%-12s %12s %14s %10s %8s\n' debugdraw "$compiled" "$interpreted" "$cairo" \
  "$(awk -v a="$compiled" -v b="$cairo" 'BEGIN { printf "%.2fx", a / b }')"
echo "figures a frame: $(grep -c . "$here/figures.txt")"
