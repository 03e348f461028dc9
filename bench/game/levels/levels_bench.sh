#!/bin/sh
# The levels benchmark in one run: for each row of levels.table, the game program (compiled for
# shipping) plays a level's busiest stage on the headless host at 1920x1080, from a saved game and the
# taps that start the stage; the milliseconds of one of the stage's frames are the difference of the
# runs stopped at its last and at its first frame (whole runs, as the clock is virtual) over their
# frames. Beside it bench/game/quads decodes the same records and draws the same
# quads (the parts of the animations the stage shows, 32-pixel cells under their matrices, over a
# full-screen quad for each of the stage's full-screen pictures), sampling the same textures: the
# collection's pictures, each part its atlas region, the background its own. The game's runs and the
# peer's alternate in rounds (bench/game/interleaved_runs.py), so that both meet the same load on a
# shared machine; each figure is given from the least of its rounds' times and from their medians.
# Goal: at most 1.5x.
# Usage: bench/game/levels/levels_bench.sh BUILD_DIR [ROUNDS]
#        (after `ninja -C BUILD_DIR pondwick game_tree_quads`; 5 rounds by default)
set -e
build=${1:?usage: levels_bench.sh BUILD_DIR [ROUNDS]}
rounds=${2:-5}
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

# The row's run to frame N on fresh storage holding its saved slots, as a shell command.
run() {
  echo "cd '$scratch' && rm -rf home data tmp && mkdir -p home tmp 'data/com.pondwick.game/Local Store/Pondwick' &&" \
       "cp slots/* 'data/com.pondwick.game/Local Store/Pondwick/' &&" \
       "HOME='$scratch/home' XDG_DATA_HOME='$scratch/data' TMPDIR='$scratch/tmp'" \
       "exec '$game' --headless --size 1920x1080 --frames $1 --input taps.in"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }'; }
printf '%-10s %12s %12s %10s %12s %12s %10s\n' level "least (ms)" "quads (ms)" ours/quads "median (ms)" "quads (ms)" ours/quads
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
  players=$(echo "$animations" | tr ',' '\n' | wc -l)
  # The peer prints "loop PLAYERS MS QUADS": its milliseconds a tick are the third word.
  peer="'$build/bench/game/quads/game_tree_quads' '$build/game/pondwick_graphics_o/$collection.bsc' '$animations'"
  peer="$peer $((to - from)) $players 32 $screens textured"
  python3 "$here/../interleaved_runs.py" "$rounds" \
    --printed quads "set -- \$($peer) && echo \$3" \
    --wall first "$(run "$from")" \
    --wall last "$(run "$to")" > "$scratch/times"
  # A frame of ours from the least times of the two runs, and from their medians.
  ours() { awk -v column="$1" -v n=$((to - from)) '{ t[$1] = $column } END { printf "%.3f", (t["last"] - t["first"]) / n }' "$scratch/times"; }
  quads() { awk -v column="$1" '$1 == "quads" { printf "%.3f", $column }' "$scratch/times"; }
  printf '%-10s %12s %12s %10s %12s %12s %10s\n' "$row" "$(ours 2)" "$(quads 2)" "$(ratio "$(ours 2)" "$(quads 2)")" \
    "$(ours 3)" "$(quads 3)" "$(ratio "$(ours 3)" "$(quads 3)")"
done
