#!/bin/sh
# The physics step benchmark in one run: whole steps of a stack of 10 boxes and a pyramid of base 20,
# compiled with the library at the shipping level beside Box2D on the same scenes; steps a second,
# the ratio of Box2D's speed to ours, and each side's checksum of the final heights.
# Usage: bench/physics/step/step_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR physics_step_bench physics_step_twin`)
set -e
build=${1:?usage: step_bench.sh BUILD_DIR}
here=$build/bench/physics/step
"$here/physics_step_bench" -Dnosampler > "$here/compiled.txt"
"$here/physics_step_twin" > "$here/box2d.txt"
printf '%-10s %16s %14s %9s  %s\n' scene "compiled (st/s)" "box2d (st/s)" b2d/comp "checksums (compiled, Box2D)"
paste -d' ' "$here/compiled.txt" "$here/box2d.txt" | while read -r name csteps csum _ tsteps tsum; do
  ratio=$(awk -v a="$csteps" -v b="$tsteps" 'BEGIN { if (a > 0) printf "%.2fx", b / a; else print "-" }')
  printf '%-10s %16s %14s %9s  %s\n' "$name" "$csteps" "$tsteps" "$ratio" "$csum $tsum"
done
