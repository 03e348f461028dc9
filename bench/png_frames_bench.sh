#!/bin/sh
# What writing every frame as a PNG file costs a run: the scene of png_frames_bench.ls (a full-stage
# gradient, labels and moving balls) played for 600 frames at 1920x1080 on the headless host, once
# without pictures and once with --png, each the best of RUNS runs (default 3). Prints both times,
# their ratio (the aim: at most 2) and what the pictures take on disk.
# Usage: bench/png_frames_bench.sh BUILD_DIR [RUNS]
set -e
build=${1:?usage: png_frames_bench.sh BUILD_DIR [RUNS]}
runs=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/lmvc/lmvc" -o "$work/scene.lmv" --size 1920x1080 --fps 60 "$here/png_frames_bench.ls"

# The wall-clock seconds of the fastest of the runs of the player with the options given.
best_of_runs() {
  best=
  i=0
  while [ "$i" -lt "$runs" ]; do
    rm -rf "$work/png"
    start=$(date +%s.%N)
    "$build/shell/lumio" --headless --interpret --size 1920x1080 --frames 600 "$@" "$work/scene.lmv" > /dev/null
    end=$(date +%s.%N)
    best=$(awk -v s="$start" -v e="$end" -v b="$best" 'BEGIN { t = e - s; if (b == "" || t < b) b = t; printf "%.3f", b }')
    i=$((i + 1))
  done
  echo "$best"
}

plain=$(best_of_runs)
pictures=$(best_of_runs --png "$work/png")
count=$(ls "$work/png" | wc -l)
size=$(du -sm "$work/png" | cut -f1)
printf '600 frames at 1920x1080, best of %s runs\n' "$runs"
printf '%-22s %8s s\n' "without --png" "$plain"
printf '%-22s %8s s  (%s files, %s MB)\n' "with --png" "$pictures" "$count" "$size"
awk -v a="$pictures" -v b="$plain" 'BEGIN { printf "%-22s %8.2f   (aim: at most 2)\n", "ratio", a / b }'
