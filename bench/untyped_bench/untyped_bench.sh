#!/bin/sh
# The untyped programs three ways in one run: compiled ahead of time (the untyped_bench executable),
# the same bytecode block on the interpreter (lsrun) and the same programs on Node.js. Each prints
# one line per program: name, milliseconds of its rounds and its result; the table gives the
# milliseconds, the interpreter's and Node's time relative to the compiled program's, and whether
# the three results agree.
# Usage: bench/untyped_bench/untyped_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR untyped_bench tools/lsrun/lsrun`)
set -e
build=${1:?usage: untyped_bench.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/untyped_bench/untyped_bench" > "$work/compiled.txt"
"$build/tools/lsrun/lsrun" "$build/bench/untyped_bench/untyped_bench_program.abc" > "$work/interp.txt"
node "$here/driver.js" > "$work/node.txt"

echo "machine: $(nproc) cores, load average $(uptime | sed 's/.*load average: //')"
printf '%-11s %13s %13s %13s %12s %12s  %s\n' program "compiled (ms)" "interp (ms)" "node (ms)" \
  interp/comp comp/node checksums
paste -d ' ' "$work/compiled.txt" "$work/interp.txt" "$work/node.txt" |
  while read -r name cms csum _ ims isum _ nms nsum; do
    ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }'; }
    if [ "$csum" = "$isum" ] && [ "$csum" = "$nsum" ]; then same="equal ($csum)"
    else same="DIFFER: $csum / $isum / $nsum"; fi
    printf '%-11s %13s %13s %13s %12s %12s  %s\n' "$name" "$cms" "$ims" "$nms" \
      "$(ratio "$ims" "$cms")" "$(ratio "$cms" "$nms")" "$same"
  done
