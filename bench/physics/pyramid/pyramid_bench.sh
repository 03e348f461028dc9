#!/bin/sh
# The step benchmark in one run: the library compiled (with -Dnosampler), Box2D and Chipmunk on the
# same scenes; steps a second, the library's time over each engine's (the goal is at most 3x Box2D's)
# and the checksums of the final positions.
# Usage: bench/physics/pyramid/pyramid_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR physics_pyramid_bench physics_pyramid_twin`)
set -e
build=${1:?usage: pyramid_bench.sh BUILD_DIR}
here=$build/bench/physics/pyramid
"$here/physics_pyramid_bench" -Dnosampler > "$here/library.txt"
"$here/physics_pyramid_twin" | grep -E '^(box2d|chipmunk) ' > "$here/twins.txt"
printf '%-10s %12s %12s %12s %9s %9s  %s\n' scene "library/s" "box2d/s" "chipmunk/s" lib/b2d lib/cp "checksums (library, Box2D, Chipmunk)"
while read -r _ scene lps lsum; do
  set -- $(awk -v s="$scene" '$2 == s { printf "%s %s ", $3, $4 }' "$here/twins.txt")
  ratios=$(awk -v l="$lps" -v b="$1" -v c="$3" 'BEGIN { printf "%.2fx %.2fx", b / l, c / l }')
  printf '%-10s %12s %12s %12s %9s %9s  %s\n' "$scene" "$lps" "$1" "$3" ${ratios} "$lsum $2 $4"
done < "$here/library.txt"
