#!/bin/sh
# The physics callbacks benchmark in one run: a pyramid of base 20 and a rain of 500 circles, stepped
# without listeners and with BEGIN, ONGOING and END listeners on every pair, compiled with the library
# at the shipping level beside Box2D with a counting contact listener; steps a second, what the
# listeners cost each side, the ratio of Box2D's speed to ours with listeners, and the event counts.
# Usage: bench/physics/callbacks/callbacks_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR physics_callbacks_bench physics_callbacks_twin`)
set -e
build=${1:?usage: callbacks_bench.sh BUILD_DIR}
here=$build/bench/physics/callbacks
"$here/physics_callbacks_bench" -Dnosampler > "$here/compiled.txt"
"$here/physics_callbacks_twin" > "$here/box2d.txt"
printf '%-10s %20s %20s %9s  %s\n' scene "compiled st/s (cost)" "box2d st/s (cost)" b2d/comp "BEGIN ONGOING END (compiled; Box2D)"
paste -d' ' "$here/compiled.txt" "$here/box2d.txt" | while read -r name cbare cheard cb co ce _ tbare theard tb to te; do
  line=$(awk -v cb="$cbare" -v ch="$cheard" -v tb="$tbare" -v th="$theard" 'BEGIN {
    printf "%9d (%+5.1f%%) %9d (%+5.1f%%) %8.2fx", ch, 100 * (cb / ch - 1), th, 100 * (tb / th - 1), th / ch }')
  printf '%-10s %s  %s %s %s; %s %s %s\n' "$name" "$line" "$cb" "$co" "$ce" "$tb" "$to" "$te"
done
