#!/bin/sh
# The 2D GPU framework's per-frame geometry work (geom_script_bench.ls) compiled ahead of time, the
# same block on the interpreter, and its Node.js twin, in one run: milliseconds per kernel, the
# compiled program's time relative to Node's, and whether the checksums agree.
# Usage: bench/geom_script_bench/geom_script_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR geom_script_bench tools/lsrun/lsrun`)
here=$(cd "$(dirname "$0")" && pwd)
exec sh "$here/../script_bench_table.sh" "${1:?usage: geom_script_bench.sh BUILD_DIR}" geom_script_bench \
  "$here/geom_script_bench.js" ms
