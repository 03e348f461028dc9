#!/bin/sh
# One script benchmark three ways in one run: its program compiled ahead of time
# (BUILD_DIR/bench/NAME/NAME), the same block on the interpreter (lsrun) and its Node.js twin. Each
# prints one line per kernel: its name, its figure in UNIT and a checksum. The table gives the
# figures, the compiled kernel's relative to Node's, and whether the checksums agree. Both of our
# runs leave out the sampler (-Dnosampler), which would link a profiling record on every call.
# Usage: bench/script_bench_table.sh BUILD_DIR NAME NODE_TWIN.js UNIT
#        (after `ninja -C BUILD_DIR NAME tools/lsrun/lsrun`)
set -e
build=${1:?usage: script_bench_table.sh BUILD_DIR NAME NODE_TWIN.js UNIT}
name=${2:?usage: script_bench_table.sh BUILD_DIR NAME NODE_TWIN.js UNIT}
twin=${3:?usage: script_bench_table.sh BUILD_DIR NAME NODE_TWIN.js UNIT}
unit=${4:?usage: script_bench_table.sh BUILD_DIR NAME NODE_TWIN.js UNIT}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/$name/$name" -Dnosampler > "$work/compiled.txt"
"$build/tools/lsrun/lsrun" -Dnosampler "$build/bench/$name/${name}_program.abc" > "$work/interp.txt"
node "$twin" > "$work/node.txt"

echo "machine: $(nproc) cores, load average $(uptime | sed 's/.*load average: //')"
printf '%-17s %13s %13s %11s %11s  %s\n' kernel "compiled ($unit)" "interp ($unit)" "node ($unit)" comp/node checksums
paste -d ' ' "$work/compiled.txt" "$work/interp.txt" "$work/node.txt" |
  while read -r kernel cfig csum _ ifig isum _ nfig nsum; do
    ratio=$(awk -v a="$cfig" -v b="$nfig" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }')
    if [ "$csum" = "$isum" ] && [ "$csum" = "$nsum" ]; then same="equal ($csum)"
    else same="DIFFER: $csum / $isum / $nsum"; fi
    printf '%-17s %13s %13s %11s %11s  %s\n' "$kernel" "$cfig" "$ifig" "$nfig" "$ratio" "$same"
  done
