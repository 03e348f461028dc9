#!/bin/sh
# The step benchmark in one run: the library compiled (with -Dnosampler), the same blocks on the
# interpreter, Box2D and Chipmunk on the same scenes. Per scene: steps a second of each, the compiled
# library's microseconds a step, its steps a second over Box2D's and over Chipmunk's (above 1.00x it
# is the faster), and the checksums of the final positions (the library's, equal compiled and
# interpreted, then Box2D's and Chipmunk's). The last lines give the verdict on the two scenes the
# library is held to Box2D's pace on: "ratio SCENE compiled/box2d R".
# Usage: bench/physics/pyramid/pyramid_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR physics_pyramid_bench physics_pyramid_twin tools/lsrun/lsrun`)
set -e
build=${1:?usage: pyramid_bench.sh BUILD_DIR}
here=$build/bench/physics/pyramid
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/physics_pyramid_bench" -Dnosampler > "$work/compiled.txt"
"$build/tools/lsrun/lsrun" -Dnosampler "$build/script/libs/physics.abc" "$here/physics_pyramid_bench_program.abc" > "$work/interp.txt"
"$here/physics_pyramid_twin" | grep -E '^(box2d|chipmunk) ' > "$work/twins.txt"

echo "machine: $(nproc) cores, load average $(uptime | sed 's/.*load average: //')"
printf '%-10s %11s %10s %10s %11s %9s %8s %8s  %s\n' scene "compiled/s" "interp/s" "box2d/s" "chipmunk/s" "us/step" comp/b2d comp/cp "checksums (library, Box2D, Chipmunk)"
paste -d ' ' "$work/compiled.txt" "$work/interp.txt" |
  while read -r _ scene cps csum _ _ ips isum; do
    set -- $(awk -v s="$scene" '$2 == s { printf "%s %s ", $3, $4 }' "$work/twins.txt")
    figures=$(awk -v l="$cps" -v b="$1" -v c="$3" 'BEGIN { printf "%.0f %.2fx %.2fx", 1e6 / l, l / b, l / c }')
    if [ "$csum" = "$isum" ]; then library="$csum (equal)"; else library="DIFFER: $csum compiled, $isum interpreted"; fi
    printf '%-10s %11s %10s %10s %11s %9s %8s %8s  %s\n' "$scene" "$cps" "$ips" "$1" "$3" ${figures} "$library $2 $4"
  done
for scene in pyramid20 rain; do
  awk -v s="$scene" '$2 == s { print $3 }' "$work/compiled.txt" "$work/twins.txt" |
    { read -r ours; read -r box2d; awk -v s="$scene" -v l="$ours" -v b="$box2d" 'BEGIN { printf "ratio %s compiled/box2d %.2f\n", s, l / b }'; }
done
