#!/bin/sh
# The physics shapes benchmark in one run: compiled with the library, the same blocks on the
# interpreter (lsrun), and Box2D's polygon set-up and mass data on the same vertices; milliseconds,
# compiled against Box2D (the goal is at most 2x), and the area sums (Box2D's in single precision).
# Usage: bench/physics/shapes/shapes_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR physics_shapes_bench physics_shapes_twin tools/lsrun/lsrun`)
set -e
build=${1:?usage: shapes_bench.sh BUILD_DIR}
here=$build/bench/physics/shapes
read -r _ cms csum <<EOF2
$("$here/physics_shapes_bench" -Dnosampler)
EOF2
read -r _ ims isum <<EOF2
$("$build/tools/lsrun/lsrun" -Dnosampler "$build/script/libs/physics.abc" "$here/physics_shapes_bench_program.abc")
EOF2
read -r _ tms tsum <<EOF2
$("$here/physics_shapes_twin")
EOF2
printf '%-9s %14s %12s %12s %9s  %s\n' kernel "compiled (ms)" "interp (ms)" "box2d (ms)" comp/b2d "area sums (compiled, interpreted, Box2D)"
ratio=$(awk -v a="$cms" -v b="$tms" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }')
printf '%-9s %14s %12s %12s %9s  %s\n' polygons "$cms" "$ims" "$tms" "$ratio" "$csum $isum $tsum"
