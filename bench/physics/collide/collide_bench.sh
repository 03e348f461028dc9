#!/bin/sh
# The physics contact generation and distance benchmark in one run: compiled with the library, the
# same blocks on the interpreter (lsrun), and Box2D's manifolds and distances on the same pairs;
# milliseconds per million calls, compiled against Box2D (the goal is at most 1.5x), and the touching
# calls of each (for distances: the calls finding the pair apart). The rows ending in "-cached" run
# the first 100 pairs 10,000 times, a set the second-level cache holds.
# Usage: bench/physics/collide/collide_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR physics_collide_bench physics_collide_twin tools/lsrun/lsrun`)
set -e
build=${1:?usage: collide_bench.sh BUILD_DIR}
here=$build/bench/physics/collide
"$here/physics_collide_bench" -Dnosampler > "$here/compiled.txt"
"$build/tools/lsrun/lsrun" -Dnosampler "$build/script/libs/physics.abc" "$here/physics_collide_bench_program.abc" > "$here/interpreted.txt"
"$here/physics_collide_twin" > "$here/box2d.txt"
printf '%-24s %14s %12s %12s %9s  %s\n' kernel "compiled (ms)" "interp (ms)" "box2d (ms)" comp/b2d "touching or apart (compiled, interpreted, Box2D)"
paste -d' ' "$here/compiled.txt" "$here/interpreted.txt" "$here/box2d.txt" | while read -r name cms ctouch _ ims itouch _ tms ttouch; do
  ratio=$(awk -v a="$cms" -v b="$tms" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }')
  printf '%-24s %14s %12s %12s %9s  %s\n' "$name" "$cms" "$ims" "$tms" "$ratio" "$ctouch $itouch $ttouch"
done
