#!/bin/sh
# The physics polygon benchmark in one run: compiled with the library, the same blocks on the
# interpreter (lsrun), and GEOS and CGAL on the same rings (PolygonsTwin.cpp); milliseconds per kernel,
# compiled against the reference (the goal is at most 2x), and the pieces each made. Both of our runs
# leave out the sampler.
# Usage: bench/physics/polygons/polygons_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR physics_polygons_bench physics_polygons_twin tools/lsrun/lsrun`)
set -e
build=${1:?usage: polygons_bench.sh BUILD_DIR}
here=$build/bench/physics/polygons
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/physics_polygons_bench" -Dnosampler > "$work/compiled.txt"
"$build/tools/lsrun/lsrun" -Dnosampler "$build/script/libs/physics.abc" "$here/physics_polygons_bench_program.abc" \
  > "$work/interp.txt"
"$here/physics_polygons_twin" > "$work/twin.txt"
printf '%-10s %14s %12s %15s %10s  %s\n' kernel "compiled (ms)" "interp (ms)" "reference (ms)" comp/ref \
  "pieces (ours / reference)"
paste -d ' ' "$work/compiled.txt" "$work/interp.txt" "$work/twin.txt" |
  while read -r kernel cms cn _ ims _ _ tms tn; do
    ratio=$(awk -v a="$cms" -v b="$tms" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }')
    printf '%-10s %14s %12s %15s %10s  %s / %s\n' "$kernel" "$cms" "$ims" "$tms" "$ratio" "$cn" "$tn"
  done
