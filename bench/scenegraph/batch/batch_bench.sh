#!/bin/sh
# The batch benchmark in one run, on the headless host (llvmpipe): for 1,000 and 10,000 images the
# milliseconds of a frame of the compiled program (the difference of a long and a short run over
# their frames, so that start-up drops out) moving and standing still, its draw calls a frame, and the
# C++ loop's frame with one draw. Goals: one draw call a frame; moving at most 2x the loop; standing
# still (redrawn from the batch cache) at most 1.2x.
# Usage: bench/scenegraph/batch/batch_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR scenegraph_batch_bench scenegraph_batch_loop`)
set -e
build=${1:?usage: batch_bench.sh BUILD_DIR}
here=$build/bench/scenegraph/batch
short=30
long=330

seconds() {
  start=$(date +%s.%N)
  "$here/scenegraph_batch_bench" --headless --render direct --frames "$1" -- "$2" "$3" > "$here/last_run.txt"
  end=$(date +%s.%N)
  echo "$start $end" | awk '{ print $2 - $1 }'
}

printf '%-7s %-7s %12s %7s %12s %9s\n' images mode "frame (ms)" draws "loop (ms)" frame/loop
for count in 1000 10000; do
  read -r _ _ loop _ <<EOT
$("$here/scenegraph_batch_loop" "$count" 300)
EOT
  for mode in moving static; do
    a=$(seconds $short "$count" "$mode")
    b=$(seconds $long "$count" "$mode")
    draws=$(awk '/ draws /{ d = $4 } END { print d }' "$here/last_run.txt")
    frame=$(awk -v a="$a" -v b="$b" -v n=$((long - short)) 'BEGIN { printf "%.2f", (b - a) * 1000 / n }')
    ratio=$(awk -v f="$frame" -v l="$loop" 'BEGIN { if (l > 0) printf "%.2fx", f / l; else print "-" }')
    printf '%-7s %-7s %12s %7s %12s %9s\n' "$count" "$mode" "$frame" "$draws" "$loop" "$ratio"
  done
done
