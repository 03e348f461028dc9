#!/bin/sh
# The batch benchmark in one run, on the headless host (llvmpipe): for 1,000 and 10,000 images (and
# none: the host's own cost of a 1920x1080 frame, its compositing and read-back) the
# milliseconds of a frame of the compiled program (the difference of a long and a short run over
# their frames, so that start-up drops out; each the best of three) moving and standing still, the same less the host's own
# frame, its draw calls a frame, and the C++ loop's frame with one draw. Goals: one draw call a frame;
# moving at most 2x the loop; standing still (redrawn from the batch cache) at most 1.2x. Each line
# starts with its case as COUNT-MODE (1000-moving), the name bench/goals.txt knows it by.
# Usage: bench/scenegraph/batch/batch_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR scenegraph_batch_bench scenegraph_batch_loop`)
set -e
. "$(dirname "$0")/../../best_wall_seconds.sh"
build=${1:?usage: batch_bench.sh BUILD_DIR}
here=$build/bench/scenegraph/batch
short=30
long=330

# The least wall time of three runs of FRAMES frames of COUNT images in MODE.
seconds() {
  echo "$2 $3" > "$here/batch_bench.txt"
  best_wall_seconds "$here/last_run.txt" "$here/scenegraph_batch_bench" --headless --render direct --size 1920x1080 --frames "$1"
}

printf '%-13s %11s %10s %6s %10s %10s\n' "images-mode" "frame (ms)" "less host" draws "loop (ms)" "less/loop"
for count in 0 1000 10000; do
  read -r _ _ loop _ <<EOT
$("$here/scenegraph_batch_loop" "$count" 300)
EOT
  for mode in moving static; do
    a=$(seconds $short "$count" "$mode")
    b=$(seconds $long "$count" "$mode")
    draws=$(awk '/ draws /{ d = $NF } END { print d }' "$here/last_run.txt")
    frame=$(awk -v a="$a" -v b="$b" -v n=$((long - short)) 'BEGIN { printf "%.2f", (b - a) * 1000 / n }')
    [ "$count" = 0 ] && eval "host_$mode=$frame"
    host=$(eval echo "\$host_$mode")
    net=$(awk -v f="$frame" -v h="$host" 'BEGIN { printf "%.2f", f - h }')
    ratio=$(awk -v f="$net" -v l="$loop" 'BEGIN { if (l > 0) printf "%.2fx", f / l; else print "-" }')
    printf '%-13s %11s %10s %6s %10s %10s\n' "$count-$mode" "$frame" "$net" "$draws" "$loop" "$ratio"
  done
done
