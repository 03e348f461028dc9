#!/bin/sh
# The tweening library's timeline benchmark in one run: compiled with the library (as movies ship it),
# the same blocks on the interpreter, and the same sources on Node (bench/ls_to_js); milliseconds per
# kernel, the compiled program's relative to Node's (the goal is at most 1.5x), and whether the
# checksums agree.
# Usage: bench/tween/timeline/timeline_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR tween_timeline_bench tools/lsrun/lsrun`)
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: timeline_bench.sh BUILD_DIR}
sh "$here/../../library_bench_table.sh" "$build" tween/timeline/tween_timeline_bench "$here/timeline_bench.ls" tween
