#!/bin/sh
# The scene graph's tree benchmark in one run: compiled with the library (as movies ship it), the same
# blocks on the interpreter, and the same sources on Node (bench/ls_to_js); milliseconds per kernel, the
# compiled program's relative to Node's (the goal is at most 1.5x), and whether the checksums agree.
# Usage: bench/scenegraph/tree/tree_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR scenegraph_tree_bench tools/lsrun/lsrun`)
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: tree_bench.sh BUILD_DIR}
sh "$here/../../library_bench_table.sh" "$build" scenegraph/tree/scenegraph_tree_bench "$here/tree_bench.ls" scenegraph
