#!/bin/sh
# The scene graph's text layout benchmark in one run: compiled with the library (as movies ship it),
# the same blocks on the interpreter, and the same sources on Node (bench/ls_to_js); milliseconds per
# kernel, the compiled program's relative to Node's (the goal is at most 1.5x), and whether the
# checksums agree.
# Usage: bench/scenegraph/text/text_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR scenegraph_text_bench tools/lsrun/lsrun`)
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: text_bench.sh BUILD_DIR}
sh "$here/../../library_bench_table.sh" "$build" scenegraph/text/scenegraph_text_bench "$here/text_bench.ls" scenegraph \
  "$here/MiniFontXml.ls"
