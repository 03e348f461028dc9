#!/bin/sh
# Script programs on our interpreter against Node.js, in one run: vector_bench (Vector.<Number>
# arithmetic) and json_bench (JSON.parse and JSON.stringify of a 5 MB document). Each program X is
# compiled from X.ls and run on lsrun, then X.js runs on Node; the table gives milliseconds per
# kernel, their ratio, and whether the checksums agree.
# Usage: bench/vector_bench.sh BUILD_DIR [PROGRAM...]   (default programs: vector_bench json_bench)
set -e
build=${1:?usage: vector_bench.sh BUILD_DIR [PROGRAM...]}
shift
[ $# -gt 0 ] || set -- vector_bench json_bench
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%-10s %12s %12s %10s  %s\n' kernel "ours (ms)" "node (ms)" ratio checksums
for program in "$@"; do
  "$build/tools/lsc/lsc" -o "$work/$program.abc" "$here/$program.ls"
  "$build/tools/lsrun/lsrun" "$work/$program.abc" > "$work/ours.txt"
  node "$here/$program.js" > "$work/node.txt"
  paste -d ' ' "$work/ours.txt" "$work/node.txt" | while read -r name ms sum name2 nms nsum; do
    ratio=$(awk -v a="$ms" -v b="$nms" 'BEGIN { if (b > 0) printf "%.1fx", a / b; else print "-" }')
    same=$([ "$sum" = "$nsum" ] && echo "equal" || echo "DIFFER: $sum vs $nsum")
    printf '%-10s %12s %12s %10s  %s\n' "$name" "$ms" "$nms" "$ratio" "$same"
  done
done
