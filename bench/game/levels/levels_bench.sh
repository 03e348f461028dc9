#!/bin/sh
# The levels benchmark in one run: for each row of levels.table, the game program (compiled for
# shipping) plays a level's busiest stage on the headless host at 1920x1080, from a saved game and the
# taps that start the stage; the milliseconds of one of the stage's frames are the mean real time of
# the stage's frames in a run to its last frame (the player's clock is virtual, so the host writes
# the real time of each frame: LUMIO_FRAME_TIMES). Beside it bench/game/quads decodes the same records and draws the same
# quads (the parts of the animations the stage shows, 32-pixel cells under their matrices, over a
# full-screen quad for each of the stage's full-screen pictures), sampling the same textures: the
# collection's pictures, each part its atlas region, the background its own. The game's runs and the
# peer's alternate in rounds (bench/game/interleaved_runs.py), so that both meet the same load on a
# shared machine; each figure is given from the least of its rounds and from their median.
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

# The row's run to frame TO on fresh storage holding its saved slots, printing the mean time of its
# frames from FROM on, as a shell command.
run() {
  echo "cd '$scratch' && rm -rf home data tmp && mkdir -p home tmp 'data/com.pondwick.game/Local Store/Pondwick' &&" \
       "cp slots/* 'data/com.pondwick.game/Local Store/Pondwick/' &&" \
       "LUMIO_FRAME_TIMES='$scratch/times' HOME='$scratch/home' XDG_DATA_HOME='$scratch/data' TMPDIR='$scratch/tmp'" \
       "'$game' --headless --size 1920x1080 --frames $2 --input taps.in > /dev/null &&" \
       "awk -v from=$1 '\$1 >= from { sum += \$2; n += 1 } END { printf \"%.3f\", sum / n }' '$scratch/times'"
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
    --printed ours "$(run "$from" "$to")" > "$scratch/figures"
  ours() { awk -v column="$1" '$1 == "ours" { printf "%.3f", $column }' "$scratch/figures"; }
  quads() { awk -v column="$1" '$1 == "quads" { printf "%.3f", $column }' "$scratch/figures"; }
  printf '%-10s %12s %12s %10s %12s %12s %10s\n' "$row" "$(ours 2)" "$(quads 2)" "$(ratio "$(ours 2)" "$(quads 2)")" \
    "$(ours 3)" "$(quads 3)" "$(ratio "$(ours 3)" "$(quads 3)")"
done
