#!/bin/sh
# The kernels of aot_paths_bench.ls compiled ahead of time, the same block on the interpreter, and
# the Node.js twin, in one run. The table gives nanoseconds per iteration of each kernel, the
# compiled kernel's time relative to Node's, and whether the checksums agree. Both of our runs
# leave out the sampler (-Dnosampler).
# Usage: bench/aot_paths_bench/aot_paths_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR aot_paths_bench tools/lsrun/lsrun`)
set -e
build=${1:?usage: aot_paths_bench.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/aot_paths_bench/aot_paths_bench" -Dnosampler > "$work/compiled.txt"
"$build/tools/lsrun/lsrun" -Dnosampler "$build/bench/aot_paths_bench/aot_paths_bench_program.abc" > "$work/interp.txt"
node "$here/aot_paths_bench.js" > "$work/node.txt"

echo "machine: $(nproc) cores, load average $(uptime | sed 's/.*load average: //')"
printf '%-17s %13s %13s %11s %11s  %s\n' kernel "compiled (ns)" "interp (ns)" "node (ns)" comp/node checksums
paste -d ' ' "$work/compiled.txt" "$work/interp.txt" "$work/node.txt" |
  while read -r name cns csum _ ins isum _ nns nsum; do
    ratio=$(awk -v a="$cns" -v b="$nns" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }')
    if [ "$csum" = "$isum" ] && [ "$csum" = "$nsum" ]; then same="equal ($csum)"
    else same="DIFFER: $csum / $isum / $nsum"; fi
    printf '%-17s %13s %13s %11s %11s  %s\n' "$name" "$cns" "$ins" "$nns" "$ratio" "$same"
  done
