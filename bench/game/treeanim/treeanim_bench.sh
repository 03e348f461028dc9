#!/bin/sh
# The tree-animation benchmark in one run, on the headless host (llvmpipe), at 1920x1080: the
# milliseconds of a tick of the compiled program (100 players of 30 parts, each decoding a frame and
# drawn; the difference of a long and a short run over their ticks, so that start-up drops out; each
# the best of three) beside the bare C++ OpenGL ES 3 program decoding the same records and drawing
# the same quads (bench/game/quads). Goal: at most 1.5x; and no object made by the players' warm ticks
# (a run with the sampler counts them).
# Usage: bench/game/treeanim/treeanim_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR game_treeanim_bench game_treeanim_bench_collection game_tree_quads`)
set -e
build=${1:?usage: treeanim_bench.sh BUILD_DIR}
here=$build/bench/game/treeanim
short=30
long=330

# The least wall time of three runs of FRAMES ticks.
seconds() {
  for run in 1 2 3; do
    start=$(date +%s.%N)
    "$here/game_treeanim_bench" --headless --render direct --size 1920x1080 --frames "$1" > "$here/last_run.txt"
    end=$(date +%s.%N)
    echo "$start $end" | awk '{ print $2 - $1 }'
  done | sort -n | head -1
}

read -r _ _ loop parts <<EOT
$("$build/bench/game/quads/game_tree_quads" "$here/pondwick_graphics_o/treebench.bsc" walk30 300)
EOT
a=$(seconds $short)
b=$(seconds $long)
tick=$(awk -v a="$a" -v b="$b" -v n=$((long - short)) 'BEGIN { printf "%.3f", (b - a) * 1000 / n }')
ratio=$(awk -v f="$tick" -v l="$loop" 'BEGIN { if (l > 0) printf "%.2fx", f / l; else print "-" }')
printf '%-10s %12s %14s %8s %10s\n' run "tick (ms)" "C++ loop (ms)" quads ours/loop
printf '%-10s %12s %14s %8s %10s\n' treeanim "$tick" "$loop" "$parts" "$ratio"
"$here/game_treeanim_bench" --headless --render direct --size 1920x1080 --frames 120 --sampler | grep "new objects"
