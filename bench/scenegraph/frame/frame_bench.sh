#!/bin/sh
# The frame benchmark in one run, on the headless host (llvmpipe), at 1920x1080: the milliseconds of
# a frame of the compiled program (the difference of a long and a short run over their frames, so
# that start-up drops out; each the best of three) with 500 tweened images, with the same images still
# and their unchanged frames skipped, and with no instance at all (the player's bare frame); beside
# them the batch benchmark's C++ loop drawing 500 quads. Goals: tweened at most 2.5x the loop's frame
# (each less the bare frame); a skipped frame at most 0.2 ms above the bare one; no object made in a
# warm tweened frame (a run with the sampler counts them). The lines of the 500 images start with
# 500-tweened and 500-skipped, the names bench/goals.txt knows them by.
# Usage: bench/scenegraph/frame/frame_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR scenegraph_frame_bench scenegraph_batch_loop`)
set -e
. "$(dirname "$0")/../../best_wall_seconds.sh"
build=${1:?usage: frame_bench.sh BUILD_DIR}
here=$build/bench/scenegraph/frame
count=500
short=30
long=330

# The least wall time of three runs of FRAMES frames in MODE.
seconds() {
  echo "$count $2" > "$here/frame_bench.txt"
  best_wall_seconds "$here/last_run.txt" env LUMIO_DEVICE_VERSION="LNX 33,1,2,7" "$here/scenegraph_frame_bench" \
    --headless --render direct --size 1920x1080 --frames "$1"
}

frame() {
  a=$(seconds $short "$1")
  b=$(seconds $long "$1")
  awk -v a="$a" -v b="$b" -v n=$((long - short)) 'BEGIN { printf "%.3f", (b - a) * 1000 / n }'
}

read -r _ _ loop _ <<EOT
$("$build/bench/scenegraph/batch/scenegraph_batch_loop" "$count" 300)
EOT
bare=$(frame bare)
tweened=$(frame tweened)
still=$(frame static)
printf '%-22s %10s %10s\n' case "frame (ms)" "less bare"
printf '%-22s %10s\n' "bare player" "$bare"
printf '%-22s %10s %10s\n' "500-tweened" "$tweened" "$(awk -v f="$tweened" -v b="$bare" 'BEGIN { printf "%.3f", f - b }')"
printf '%-22s %10s %10s\n' "500-skipped" "$still" "$(awk -v f="$still" -v b="$bare" 'BEGIN { printf "%.3f", f - b }')"
printf '%-22s %10s\n' "C++ loop, 500 quads" "$loop"
awk -v f="$tweened" -v b="$bare" -v l="$loop" 'BEGIN { if (l > 0) printf "tweened less bare / loop: %.2fx\n", (f - b) / l }'
echo "$count tweened" > "$here/frame_bench.txt"
LUMIO_DEVICE_VERSION="LNX 33,1,2,7" "$here/scenegraph_frame_bench" --headless --render direct --size 1920x1080 \
  --frames 120 --sampler | grep "new objects"
