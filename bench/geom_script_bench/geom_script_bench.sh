#!/bin/sh
# The 2D GPU framework's per-frame geometry work (geom_script_bench.ls) compiled ahead of time, the
# same block on the interpreter, and its Node.js twin, in one run. The table gives milliseconds per
# kernel, the compiled program's time relative to Node's, and whether the checksums agree.
# Usage: bench/geom_script_bench/geom_script_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR geom_script_bench tools/lsrun/lsrun`)
set -e
build=${1:?usage: geom_script_bench.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/geom_script_bench/geom_script_bench" -Dnosampler > "$work/compiled.txt"
"$build/tools/lsrun/lsrun" -Dnosampler "$build/bench/geom_script_bench/geom_script_bench_program.abc" > "$work/interp.txt"
node "$here/geom_script_bench.js" > "$work/node.txt"

echo "machine: $(nproc) cores, load average $(uptime | sed 's/.*load average: //')"
printf '%-9s %13s %13s %11s %11s  %s\n' kernel "compiled (ms)" "interp (ms)" "node (ms)" comp/node checksums
paste -d ' ' "$work/compiled.txt" "$work/interp.txt" "$work/node.txt" |
  while read -r name cms csum _ ims isum _ nms nsum; do
    ratio=$(awk -v a="$cms" -v b="$nms" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }')
    if [ "$csum" = "$isum" ] && [ "$csum" = "$nsum" ]; then same="equal ($csum)"
    else same="DIFFER: $csum / $isum / $nsum"; fi
    printf '%-9s %13s %13s %11s %11s  %s\n' "$name" "$cms" "$ims" "$nms" "$ratio" "$same"
  done
