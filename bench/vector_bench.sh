#!/bin/sh
# Vector.<Number> arithmetic on our interpreter against Node.js, in one run: compiles
# vector_bench.ls, runs it and vector_bench.js, and prints a table of milliseconds per kernel
# (checksums must agree). Usage: bench/vector_bench.sh BUILD_DIR
set -e
build=${1:?usage: vector_bench.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/lsc/lsc" -o "$work/vector_bench.abc" -L "$build/script/builtin.abc" -L "$build/tools/lsrun/lsrun.abc" \
  "$here/vector_bench.ls"
"$build/tools/lsrun/lsrun" "$work/vector_bench.abc" > "$work/ours.txt"
node "$here/vector_bench.js" > "$work/node.txt"
printf '%-10s %12s %12s %10s  %s\n' kernel "ours (ms)" "node (ms)" ratio checksums
paste -d ' ' "$work/ours.txt" "$work/node.txt" | while read -r name ms sum name2 nms nsum; do
  ratio=$(awk -v a="$ms" -v b="$nms" 'BEGIN { if (b > 0) printf "%.1fx", a / b; else print "-" }')
  same=$([ "$sum" = "$nsum" ] && echo "equal" || echo "DIFFER: $sum vs $nsum")
  printf '%-10s %12s %12s %10s  %s\n' "$name" "$ms" "$nms" "$ratio" "$same"
done
