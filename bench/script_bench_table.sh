#!/bin/sh
# One script benchmark three ways in one run: its program compiled ahead of time
# (BUILD_DIR/bench/FOLDER/PROGRAM), the same block on the interpreter (lsrun) and its Node.js twin. Each
# prints one line per kernel: its name, its figure in UNIT and a checksum. The table gives the
# figures, the compiled kernel's relative to Node's, and whether the checksums agree. Both of our
# runs leave out the sampler (-Dnosampler), which would link a profiling record on every call.
# NAME is FOLDER/PROGRAM, or PROGRAM alone when its folder has its name; the LIBRARY blocks
# (BUILD_DIR/script/libs/LIBRARY.abc) are loaded by the interpreter before the program, in order.
# Usage: bench/script_bench_table.sh BUILD_DIR NAME NODE_TWIN.js UNIT [LIBRARY...]
#        (after `ninja -C BUILD_DIR PROGRAM tools/lsrun/lsrun`)
set -e
usage="usage: script_bench_table.sh BUILD_DIR NAME NODE_TWIN.js UNIT [LIBRARY...]"
build=${1:?$usage}
name=${2:?$usage}
twin=${3:?$usage}
unit=${4:?$usage}
shift 4
case "$name" in
  */*) folder=${name%/*} program=${name##*/} ;;
  *) folder=$name program=$name ;;
esac
blocks=
for library in "$@"; do blocks="$blocks $build/script/libs/$library.abc"; done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/$folder/$program" -Dnosampler > "$work/compiled.txt"
# shellcheck disable=SC2086 # one word per block
"$build/tools/lsrun/lsrun" -Dnosampler $blocks "$build/bench/$folder/${program}_program.abc" > "$work/interp.txt"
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
