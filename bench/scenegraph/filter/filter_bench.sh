#!/bin/sh
# The filter benchmark in one run, on the headless host (llvmpipe), at 1920x1080: the milliseconds of
# a frame of the compiled program (the difference of a long and a short run over their frames, so
# that start-up drops out; each the best of three) with an empty stage (the host's own frame: its
# compositing and read-back), with the stage-sized quad drawn plainly, and with the quad through one
# filter pass; the last less the host's frame beside the C++ loop's render-to-texture plus quad (its
# least frame of three runs).
# Goal: the filter pass at most 1.3x the loop.
# Usage: bench/scenegraph/filter/filter_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR scenegraph_filter_bench scenegraph_filter_loop`)
set -e
. "$(dirname "$0")/../../best_wall_seconds.sh"
build=${1:?usage: filter_bench.sh BUILD_DIR}
here=$build/bench/scenegraph/filter
short=30
long=230

# The least wall time of three runs of FRAMES frames in MODE.
seconds() {
  echo "$2" > "$here/filter_bench.txt"
  best_wall_seconds "$here/last_run.txt" "$here/scenegraph_filter_bench" --headless --render direct --size 1920x1080 --frames "$1"
}

# The loop's least frame of three runs, its draws a frame.
loop=$(for run in 1 2 3; do "$here/scenegraph_filter_loop" 200; done | sort -k2 -n | head -1)
loop_draws=${loop##* }
loop=$(echo "$loop" | awk '{ print $2 }')
printf '%-7s %11s %10s %6s %10s %10s\n' mode "frame (ms)" "less host" draws "loop (ms)" "less/loop"
for mode in none plain filter; do
  a=$(seconds $short "$mode")
  b=$(seconds $long "$mode")
  draws=$(awk '/ draws /{ d = $NF } END { print d }' "$here/last_run.txt")
  frame=$(awk -v a="$a" -v b="$b" -v n=$((long - short)) 'BEGIN { printf "%.2f", (b - a) * 1000 / n }')
  [ "$mode" = none ] && host=$frame
  net=$(awk -v f="$frame" -v h="$host" 'BEGIN { printf "%.2f", f - h }')
  if [ "$mode" = filter ]; then
    ratio=$(awk -v f="$net" -v l="$loop" 'BEGIN { printf "%.2fx", f / l }')
    printf '%-7s %11s %10s %6s %10s %10s\n' "$mode" "$frame" "$net" "$draws" "$loop ($loop_draws)" "$ratio"
  else
    printf '%-7s %11s %10s %6s %10s %10s\n' "$mode" "$frame" "$net" "$draws" - -
  fi
done
