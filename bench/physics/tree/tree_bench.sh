#!/bin/sh
# The tree broad-phase benchmark in one run: compiled with the library, the same blocks on the
# interpreter (lsrun), and Box2D's dynamic tree on the same boxes and moves; milliseconds for 200
# frames of 1,000 moves among 5,000 shapes, compiled against Box2D, and the leaves re-placed by each.
# The "tree" line gives Box2D its own rule at 40 px a metre (a 4 px margin widened further by the
# displacement, so it re-places fewer leaves); the "tree-rule" line repeats our figures beside Box2D
# under the tree phase's rule (a fixed 3 px margin, nothing else), where both re-place the same
# leaves: the goal (at most 1.5x) is read on that line.
# Usage: bench/physics/tree/tree_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR physics_tree_bench physics_tree_twin tools/lsrun/lsrun`)
set -e
build=${1:?usage: tree_bench.sh BUILD_DIR}
here=$build/bench/physics/tree
"$here/physics_tree_bench" -Dnosampler > "$here/compiled.txt"
"$build/tools/lsrun/lsrun" -Dnosampler "$build/script/libs/physics.abc" "$here/physics_tree_bench_program.abc" > "$here/interpreted.txt"
"$here/physics_tree_twin" > "$here/box2d.txt"
read -r _ cms creplaced < "$here/compiled.txt"
read -r _ ims ireplaced < "$here/interpreted.txt"
printf '%-9s %14s %12s %12s %9s  %s\n' kernel "compiled (ms)" "interp (ms)" "box2d (ms)" comp/b2d "re-placed (compiled, interpreted, Box2D)"
while read -r name tms treplaced; do
  ratio=$(awk -v a="$cms" -v b="$tms" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }')
  printf '%-9s %14s %12s %12s %9s  %s\n' "$name" "$cms" "$ims" "$tms" "$ratio" "$creplaced $ireplaced $treplaced"
done < "$here/box2d.txt"
