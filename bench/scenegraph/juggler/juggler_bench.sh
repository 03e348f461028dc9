#!/bin/sh
# The scene graph's juggler benchmark in one run: compiled with the library (as movies ship it), the
# same blocks on the interpreter, and the same sources on Node (bench/ls_to_js); milliseconds per
# kernel, the compiled program's relative to Node's, and whether the checksums agree.
# Usage: bench/scenegraph/juggler/juggler_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR scenegraph_juggler_bench tools/lsrun/lsrun`)
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: juggler_bench.sh BUILD_DIR}
sh "$here/../../library_bench_table.sh" "$build" scenegraph/juggler/scenegraph_juggler_bench "$here/juggler_bench.ls" scenegraph
