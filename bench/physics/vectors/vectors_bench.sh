#!/bin/sh
# The physics vectors benchmark two ways in one run: compiled with the library and the same blocks on
# the interpreter (lsrun), both without the sampler; milliseconds per kernel, interpreted against
# compiled, and whether the checksums agree. The comparison with Node needs the type-stripping
# transliterator shared by the library benchmarks (bench/ls_to_js); when it is there, its output of
# vectors_bench.ls with the library's sources runs beside these.
# Usage: bench/physics/vectors/vectors_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR physics_vectors_bench tools/lsrun/lsrun`)
set -e
build=${1:?usage: vectors_bench.sh BUILD_DIR}
here=$build/bench/physics/vectors
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/physics_vectors_bench" -Dnosampler > "$work/compiled.txt"
"$build/tools/lsrun/lsrun" -Dnosampler "$build/script/libs/physics.abc" "$here/physics_vectors_bench_program.abc" \
  > "$work/interp.txt"
printf '%-10s %14s %12s %12s  %s\n' kernel "compiled (ms)" "interp (ms)" interp/comp checksums
paste -d ' ' "$work/compiled.txt" "$work/interp.txt" |
  while read -r kernel cms csum _ ims isum; do
    ratio=$(awk -v a="$ims" -v b="$cms" 'BEGIN { if (b > 0) printf "%.1fx", a / b; else print "-" }')
    if [ "$csum" = "$isum" ]; then same="equal ($csum)"; else same="DIFFER: $csum / $isum"; fi
    printf '%-10s %14s %12s %12s  %s\n' "$kernel" "$cms" "$ims" "$ratio" "$same"
  done
