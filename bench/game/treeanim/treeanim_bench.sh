#!/bin/sh
# The tree-animation benchmark in one run, on the headless host (llvmpipe), at 1920x1080: the
# milliseconds of a tick of the compiled program (100 players of 30 parts, each decoding a frame and
# drawn; the difference of a long and a short run over their ticks, so that start-up drops out; each
# the best of three), and of its bare tick without players (the player's and the host's own frame:
# compositing, read-back), beside the bare C++ OpenGL ES 3 program decoding the same records and
# drawing the same quads (bench/game/quads), with and without players (its clear alone). Goal: the
# players' share of our tick at most 1.5x the loop's; and no object made by the players' warm ticks (a
# run with the sampler counts them).
# Usage: bench/game/treeanim/treeanim_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR game_treeanim_bench game_treeanim_bench_collection game_tree_quads`)
set -e
. "$(dirname "$0")/../../best_wall_seconds.sh"
build=${1:?usage: treeanim_bench.sh BUILD_DIR}
here=$build/bench/game/treeanim
short=30
long=330

# The least wall time of three runs of FRAMES ticks of COUNT players.
seconds() {
  echo "$2" > "$here/treeanim_bench.txt"
  best_wall_seconds "$here/last_run.txt" "$here/game_treeanim_bench" --headless --render direct --size 1920x1080 --frames "$1"
}

# The milliseconds of a tick of COUNT players.
tick() {
  a=$(seconds $short "$1")
  b=$(seconds $long "$1")
  awk -v a="$a" -v b="$b" -v n=$((long - short)) 'BEGIN { printf "%.3f", (b - a) * 1000 / n }'
}

loop() {
  "$build/bench/game/quads/game_tree_quads" "$here/pondwick_graphics_o/treebench.bsc" walk30 300 "$1" | awk '{ print $3 }'
}

bare=$(tick 0)
ours=$(tick 100)
loop_bare=$(loop 0)
loop_full=$(loop 100)
ratio=$(awk -v o="$ours" -v b="$bare" -v l="$loop_full" -v m="$loop_bare" 'BEGIN { if (l > m) printf "%.2fx", (o - b) / (l - m); else print "-" }')
printf '%-10s %10s %10s %10s %10s %14s\n' run "tick (ms)" "bare (ms)" "loop (ms)" "loop bare" "less bare/loop"
printf '%-10s %10s %10s %10s %10s %14s\n' treeanim "$ours" "$bare" "$loop_full" "$loop_bare" "$ratio"
echo 100 > "$here/treeanim_bench.txt"
"$here/game_treeanim_bench" --headless --render direct --size 1920x1080 --frames 120 --sampler | grep "new objects"
