#!/bin/sh
# The frame time of one scene in the cpu and the gpu render mode, in one run: the compiled program of
# render_modes_bench.ls (2,000 moving vector shapes, text fields and bitmaps, half of each cached, on a
# 1920x1080 stage) played on the headless host (llvmpipe for GL) for FEW and FEW + MANY frames, each
# the best of RUNS runs (default 3); a frame's time is the difference over MANY, so that start-up drops
# out. The table's line "frame" gives both times, gpu's over cpu's and gpu's over a 16.7 ms frame
# (goals: at most 1 each); a line for each mode gives the nodes the CPU rasteriser drew for a frame,
# and, where apitrace is installed, two more give the GL draw calls of a gpu frame and the triangles they
# drew (what it traced over 30 frames more than FEW).
# Then the start-up figures of player_startup_bench (gpu start-up against the EGL floor plus lsrun's).
# Usage: bench/render_modes/render_modes_bench.sh BUILD_DIR [RUNS]
#        (after `ninja -C BUILD_DIR render_modes_bench player_startup_bench`)
set -e
build=${1:?usage: render_modes_bench.sh BUILD_DIR [RUNS]}
runs=${2:-3}
few=10
many=120
program=$build/bench/render_modes/render_modes_bench

# The wall-clock seconds of the fastest of the runs of the program for that many frames in that mode.
best_of_runs() {
  best=
  i=0
  while [ "$i" -lt "$runs" ]; do
    start=$(date +%s.%N)
    "$program" --headless --size 1920x1080 --frames "$1" --render "$2" > /dev/null
    end=$(date +%s.%N)
    best=$(awk -v s="$start" -v e="$end" -v b="$best" 'BEGIN { t = e - s; if (b == "" || t < b) b = t; printf "%.4f", b }')
    i=$((i + 1))
  done
  echo "$best"
}

# The milliseconds of a frame in that mode.
frame_ms() {
  short=$(best_of_runs "$few" "$1")
  long=$(best_of_runs $((few + many)) "$1")
  awk -v a="$short" -v b="$long" -v n="$many" 'BEGIN { printf "%.2f", 1000 * (b - a) / n }'
}

cpu=$(frame_ms cpu)
gpu=$(frame_ms gpu)
printf '2,000 moving objects at 1920x1080, %s frames, best of %s runs\n' "$many" "$runs"
printf '%-10s %10s %10s %10s %12s\n' kernel "cpu (ms)" "gpu (ms)" gpu/cpu gpu/16.7ms
printf '%-10s %10s %10s %10s %12s\n' frame "$cpu" "$gpu" \
  "$(awk -v g="$gpu" -v c="$cpu" 'BEGIN { if (c > 0) printf "%.2fx", g / c; else print "-" }')" \
  "$(awk -v g="$gpu" 'BEGIN { printf "%.2fx", g / 16.7 }')"
for mode in cpu gpu; do
  rasterised=$("$program" --headless --size 1920x1080 --frames "$few" --render "$mode" |
    sed -n 's/^rasterised nodes a frame: //p')
  printf '%-10s %s nodes rasterised a frame\n' "$mode" "$rasterised"
done
if command -v apitrace > /dev/null; then
  traced=30
  trace_dir=$(mktemp -d)
  # The draw calls and the triangles they drew, traced over that many frames in gpu mode.
  draw_calls() {
    apitrace trace --api egl -o "$trace_dir/frames.trace" "$program" --headless --size 1920x1080 --frames "$1" \
      --render gpu > /dev/null 2>&1
    apitrace dump --color=never "$trace_dir/frames.trace" | awk '
      /^[0-9]+ glDraw/ {
        calls++
        mode = $0; sub(/.*mode = /, "", mode); sub(/,.*/, "", mode)
        count = $0; sub(/.*count = /, "", count); sub(/[^0-9].*/, "", count)
        if (mode == "GL_TRIANGLES") triangles += int(count / 3)
        else if (mode == "GL_TRIANGLE_STRIP" || mode == "GL_TRIANGLE_FAN") triangles += count > 2 ? count - 2 : 0
      }
      END { printf "%d %d\n", calls, triangles }'
  }
  set -- $(draw_calls "$few")
  short_calls=$1 short_triangles=$2
  set -- $(draw_calls $((few + traced)))
  long_calls=$1 long_triangles=$2
  rm -rf "$trace_dir"
  printf '%-10s %s draw calls a frame\n' gpu $(((long_calls - short_calls) / traced))
  printf '%-10s %s triangles a frame\n' gpu $(((long_triangles - short_triangles) / traced))
fi
if [ -x "$build/bench/player_startup_bench" ]; then "$build/bench/player_startup_bench"; fi
