#!/bin/sh
# The frame time of one scene in the cpu and the gpu render mode, in one run: the scene of
# render_modes_bench.ls (2,000 moving vector shapes, half cached, bitmaps and text fields on a
# 1920x1080 stage) played on the headless host (llvmpipe for GL), FEW and FEW + MANY frames, each the
# best of RUNS runs (default 3); a frame's time is the difference over MANY, printed with the nodes
# the CPU rasteriser drew for a frame. The aim: gpu at most cpu's time, and under 16.7 ms. Then the start-up figures of player_startup_bench (gpu start-up
# against the EGL floor plus lsrun's).
# Usage: bench/render_modes_bench.sh BUILD_DIR [RUNS]
set -e
build=${1:?usage: render_modes_bench.sh BUILD_DIR [RUNS]}
runs=${2:-3}
few=10
many=120
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/lmvc/lmvc" -o "$work/scene.lmv" --size 1920x1080 --fps 60 "$here/render_modes_bench.ls"

# The wall-clock seconds of the fastest of the runs of the player for that many frames in that mode.
best_of_runs() {
  best=
  i=0
  while [ "$i" -lt "$runs" ]; do
    start=$(date +%s.%N)
    "$build/shell/lumio" --headless --interpret --size 1920x1080 --frames "$1" --render "$2" "$work/scene.lmv" > /dev/null
    end=$(date +%s.%N)
    best=$(awk -v s="$start" -v e="$end" -v b="$best" 'BEGIN { t = e - s; if (b == "" || t < b) b = t; printf "%.3f", b }')
    i=$((i + 1))
  done
  echo "$best"
}

printf '2,000 moving objects at 1920x1080, %s frames, best of %s runs\n' "$many" "$runs"
for mode in cpu gpu; do
  short=$(best_of_runs "$few" "$mode")
  long=$(best_of_runs $((few + many)) "$mode")
  rasterised=$("$build/shell/lumio" --headless --interpret --size 1920x1080 --frames "$few" --render "$mode" \
    "$work/scene.lmv" | sed -n 's/^rasterised nodes a frame: //p')
  awk -v m="$mode" -v a="$short" -v b="$long" -v n="$many" -v r="$rasterised" \
    'BEGIN { printf "%-4s frame %7.2f ms   (aim: under 16.7 ms), %s nodes rasterised a frame\n", m, 1000 * (b - a) / n, r }'
done
if [ -x "$build/bench/player_startup_bench" ]; then "$build/bench/player_startup_bench"; fi
