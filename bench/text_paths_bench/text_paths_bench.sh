#!/bin/sh
# The kernels of text_paths_bench.ls compiled ahead of time, the same block on the interpreter, and
# the Node.js twin, in one run: nanoseconds per operation of each kernel, the compiled kernel's time
# relative to Node's, and whether the checksums agree.
# Usage: bench/text_paths_bench/text_paths_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR text_paths_bench tools/lsrun/lsrun`)
here=$(cd "$(dirname "$0")" && pwd)
exec sh "$here/../script_bench_table.sh" "${1:?usage: text_paths_bench.sh BUILD_DIR}" text_paths_bench \
  "$here/text_paths_bench.js" ns
