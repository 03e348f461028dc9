#!/bin/sh
# The physics vectors benchmark three ways in one run: compiled with the library, the same blocks on
# the interpreter (lsrun), and the same sources on Node (bench/ls_to_js, with the typed containers and
# public lists CMake wrote into the build tree); milliseconds per kernel, the compiled program's
# relative to Node's (the goal is at most 1.5x), and whether the checksums agree.
# Usage: bench/physics/vectors/vectors_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR physics_vectors_bench tools/lsrun/lsrun`)
set -e
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:?usage: vectors_bench.sh BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/ls_to_js/ls_to_js.py" -o "$work/vectors_bench.js" "$root/script/libs/physics" \
  "$build/script/libs/physics" "$root/bench/physics/vectors/vectors_bench.ls"
sh "$root/bench/script_bench_table.sh" "$build" physics/vectors/physics_vectors_bench "$work/vectors_bench.js" ms physics
