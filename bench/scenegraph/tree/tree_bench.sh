#!/bin/sh
# The scene graph's tree benchmark in one run: compiled with the library (as movies ship it), the same
# blocks on the interpreter, and the same sources on Node (bench/ls_to_js); milliseconds per kernel, the
# compiled program's relative to Node's (the goal is at most 1.5x), and whether the checksums agree.
# Usage: bench/scenegraph/tree/tree_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR scenegraph_tree_bench tools/lsrun/lsrun`)
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$here/../../..
build=${1:?usage: tree_bench.sh BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/ls_to_js/ls_to_js.py" -o "$work/tree_bench.js" "$root/script/libs/scenegraph" "$here/tree_bench.ls"
sh "$root/bench/script_bench_table.sh" "$build" scenegraph/tree/scenegraph_tree_bench "$work/tree_bench.js" ms scenegraph
