#!/bin/sh
# The query benchmark in one run: the box queries and ray casts of each broad phase over 5,000
# shapes and the 1,000-box rain stepped on each, compiled with the library, beside Box2D's dynamic
# tree queries, world ray casts and world steps on the same data; milliseconds, the tree's and the
# sweep's against Box2D (the goal is at most 1.5x on the tree's queries), and what each found.
# Usage: bench/physics/queries/queries_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR physics_queries_bench physics_queries_twin`)
set -e
build=${1:?usage: queries_bench.sh BUILD_DIR}
here=$build/bench/physics/queries
"$here/physics_queries_bench" -Dnosampler > "$here/compiled.txt"
"$here/physics_queries_twin" > "$here/box2d.txt"
printf '%-8s %10s %10s %10s %9s %9s  %s\n' kernel "tree (ms)" "sweep (ms)" "box2d (ms)" tree/b2d sweep/b2d "found (tree, sweep, Box2D)"
for kernel in boxes rays rain; do
  tree=$(grep "^tree_$kernel " "$here/compiled.txt")
  sweep=$(grep "^sweep_$kernel " "$here/compiled.txt")
  box2d=$(grep "^box2d_$kernel " "$here/box2d.txt")
  echo "$kernel $tree $sweep $box2d" | awk '{
    printf "%-8s %10s %10s %10s %8.2fx %8.2fx  %s %s %s\n", $1, $3, $6, $9, $3 / ($9 > 0 ? $9 : 1), $6 / ($9 > 0 ? $9 : 1), $4, $7, $10 }'
done
