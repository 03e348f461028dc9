#!/bin/sh
# The physics containers benchmark four ways in one run: compiled with the library, the same blocks on
# the interpreter (lsrun), the libstdc++ twin, and the same sources on Node (bench/ls_to_js, with the
# typed containers CMake wrote into the build tree); milliseconds per kernel, compiled against the twin
# (the goal is at most 2x) and against Node, and whether the checksums agree. Both of our runs leave
# out the sampler.
# Usage: bench/physics/containers/containers_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR physics_containers_bench physics_containers_twin tools/lsrun/lsrun`)
set -e
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:?usage: containers_bench.sh BUILD_DIR}
here=$build/bench/physics/containers
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/ls_to_js/ls_to_js.py" -o "$work/containers_bench.js" "$root/script/libs/physics" \
  "$build/script/libs/physics" "$root/bench/physics/containers/containers_bench.ls"
"$here/physics_containers_bench" -Dnosampler > "$work/compiled.txt"
"$build/tools/lsrun/lsrun" -Dnosampler "$build/script/libs/physics.abc" "$here/physics_containers_bench_program.abc" \
  > "$work/interp.txt"
"$here/physics_containers_twin" > "$work/twin.txt"
node "$work/containers_bench.js" > "$work/node.txt"
printf '%-9s %14s %12s %12s %10s %10s %10s  %s\n' kernel "compiled (ms)" "interp (ms)" "c++ (ms)" "node (ms)" \
  comp/c++ comp/node checksums
paste -d ' ' "$work/compiled.txt" "$work/interp.txt" "$work/twin.txt" "$work/node.txt" |
  while read -r kernel cms csum _ ims isum _ tms tsum _ nms nsum; do
    ratio=$(awk -v a="$cms" -v b="$tms" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }')
    noderatio=$(awk -v a="$cms" -v b="$nms" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }')
    if [ "$csum" = "$isum" ] && [ "$csum" = "$tsum" ] && [ "$csum" = "$nsum" ]; then same="equal ($csum)"
    else same="DIFFER: $csum / $isum / $tsum / $nsum"; fi
    printf '%-9s %14s %12s %12s %10s %10s %10s  %s\n' "$kernel" "$cms" "$ims" "$tms" "$nms" "$ratio" "$noderatio" "$same"
  done
