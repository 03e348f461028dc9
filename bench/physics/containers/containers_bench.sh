#!/bin/sh
# The physics containers benchmark three ways in one run: compiled with the library, the same blocks on
# the interpreter (lsrun), and the libstdc++ twin; milliseconds per kernel, compiled against the twin
# (the goal is at most 2x), and whether the checksums agree. Both of our runs leave out the sampler.
# Usage: bench/physics/containers/containers_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR physics_containers_bench physics_containers_twin tools/lsrun/lsrun`)
set -e
build=${1:?usage: containers_bench.sh BUILD_DIR}
here=$build/bench/physics/containers
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/physics_containers_bench" -Dnosampler > "$work/compiled.txt"
"$build/tools/lsrun/lsrun" -Dnosampler "$build/script/libs/physics.abc" "$here/physics_containers_bench_program.abc" \
  > "$work/interp.txt"
"$here/physics_containers_twin" > "$work/twin.txt"
printf '%-9s %14s %12s %12s %10s  %s\n' kernel "compiled (ms)" "interp (ms)" "c++ (ms)" comp/c++ checksums
paste -d ' ' "$work/compiled.txt" "$work/interp.txt" "$work/twin.txt" |
  while read -r kernel cms csum _ ims isum _ tms tsum; do
    ratio=$(awk -v a="$cms" -v b="$tms" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }')
    if [ "$csum" = "$isum" ] && [ "$csum" = "$tsum" ]; then same="equal ($csum)"; else same="DIFFER: $csum / $isum / $tsum"; fi
    printf '%-9s %14s %12s %12s %10s  %s\n' "$kernel" "$cms" "$ims" "$tms" "$ratio" "$same"
  done
