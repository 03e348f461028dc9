#!/bin/sh
# The interpreter benchmark's programs three ways in one run: compiled ahead of time (the aot_bench
# executable), the same bytecode block on the interpreter (lsrun) and the same programs on Node.js.
# Each prints one line per program: name, milliseconds of its rounds and its result; the table
# gives the milliseconds, the interpreter's and Node's time relative to the compiled program's, and
# whether the three results agree. With `untyped`, the programs without type annotations
# (untyped_programs.ls, the aot_bench_untyped executable) take the place of the typed ones. Both of
# our runs leave out the sampler (-Dnosampler), as a program that uses it would have every call watched.
# Usage: bench/aot_bench/aot_bench.sh BUILD_DIR [untyped]
#        (after `ninja -C BUILD_DIR aot_bench aot_bench_untyped tools/lsrun/lsrun`)
set -e
build=${1:?usage: aot_bench.sh BUILD_DIR [untyped]}
case "${2:-}" in
  "") program=aot_bench ;;
  untyped) program=aot_bench_untyped ;;
  *) echo "usage: aot_bench.sh BUILD_DIR [untyped]" >&2; exit 2 ;;
esac
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/aot_bench/$program" -Dnosampler > "$work/compiled.txt"
"$build/tools/lsrun/lsrun" -Dnosampler "$build/bench/aot_bench/${program}_program.abc" > "$work/interp.txt"
node "$here/driver.js" > "$work/node.txt"

echo "machine: $(nproc) cores, load average $(uptime | sed 's/.*load average: //')"
printf '%-14s %13s %13s %13s %12s %12s  %s\n' program "compiled (ms)" "interp (ms)" "node (ms)" \
  interp/comp comp/node checksums
paste -d ' ' "$work/compiled.txt" "$work/interp.txt" "$work/node.txt" |
  while read -r name cms csum _ ims isum _ nms nsum; do
    ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }'; }
    if [ "$csum" = "$isum" ] && [ "$csum" = "$nsum" ]; then same="equal ($csum)"
    else same="DIFFER: $csum / $isum / $nsum"; fi
    printf '%-14s %13s %13s %13s %12s %12s  %s\n' "$name" "$cms" "$ims" "$nms" \
      "$(ratio "$ims" "$cms")" "$(ratio "$cms" "$nms")" "$same"
  done
