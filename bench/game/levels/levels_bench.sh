#!/bin/sh
# The levels benchmark in one run: for each row of levels.table, the game program (compiled for
# shipping) plays a level's busiest stage on the headless host at 1920x1080, from a saved game and the
# taps that start the stage; the milliseconds of one of the stage's frames are the difference of the
# runs stopped at its last and at its first frame (each the best of five wall times: the clock is
# virtual) over their frames. Beside it bench/game/quads decodes the same records and draws the same
# quads (the parts of the animations the stage shows, 32-pixel cells under their matrices, over a
# full-screen quad for each of the stage's full-screen pictures), sampling the same textures: the
# collection's pictures, each part its atlas region, the background its own. Goal: at most 1.5x.
# Usage: bench/game/levels/levels_bench.sh BUILD_DIR   (after `ninja -C BUILD_DIR pondwick game_tree_quads`)
set -e
build=${1:?usage: levels_bench.sh BUILD_DIR}
here=$(dirname "$0")
game=$(cd "$build" && pwd)/game/pondwick
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export LUMIO_DEVICE_SCREEN=1920x1080

# The row's saved slots, which every run starts from: a run plays on and saves.
slots() {
  rm -rf "$scratch/slots"
  mkdir "$scratch/slots"
  for slot in $1; do printf '%s' "${slot#*=}" > "$scratch/slots/${slot%%=*}"; done
}

# The best of five wall times, in milliseconds, of the row's run to frame N, each on fresh storage.
run_ms() {
  seconds=$(python3 "$here/../best_of_five.py" sh -c '
    cd "$1" && rm -rf home data tmp && mkdir -p home tmp "data/com.pondwick.game/Local Store/Pondwick" &&
    cp slots/* "data/com.pondwick.game/Local Store/Pondwick/" &&
    HOME=$1/home XDG_DATA_HOME=$1/data TMPDIR=$1/tmp exec "$2" --headless --size 1920x1080 --frames "$3" --input taps.in' \
    run "$scratch" "$game" "$1")
  awk -v s="$seconds" 'BEGIN { printf "%.3f", s * 1000 }'
}

printf '%-10s %12s %12s %10s\n' level "frame (ms)" "quads (ms)" ours/quads
grep -v '^#' "$here/levels.table" | while IFS='|' read -r row slots taps from to collection screens animations; do
  row=$(echo $row)
  from=$(echo $from)
  to=$(echo $to)
  collection=$(echo $collection)
  screens=$(echo $screens)
  animations=$(echo $animations)
  slots "$slots"
  echo "$taps" | tr ',' '\n' | awk 'NF == 3 { print $1, "touch 1 begin", $2, $3; print $1 + 1, "touch 1 end", $2, $3 }' \
    > "$scratch/taps.in"
  first=$(run_ms "$from")
  last=$(run_ms "$to")
  ours=$(awk -v a="$first" -v b="$last" -v n=$((to - from)) 'BEGIN { printf "%.3f", (b - a) / n }')
  players=$(echo "$animations" | tr ',' '\n' | wc -l)
  set -- $("$build/bench/game/quads/game_tree_quads" "$build/game/pondwick_graphics_o/$collection.bsc" "$animations" \
           $((to - from)) "$players" 32 "$screens" textured)
  ratio=$(awk -v o="$ours" -v q="$3" 'BEGIN { if (q > 0) printf "%.2fx", o / q; else print "-" }')
  printf '%-10s %12s %12s %10s\n' "$row" "$ours" "$3" "$ratio"
done
