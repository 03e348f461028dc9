#!/bin/sh
# The physics vectors benchmark three ways in one run: compiled with the library, the same blocks on
# the interpreter (lsrun), and the same sources on Node (bench/ls_to_js, with the typed containers and
# public lists CMake wrote into the build tree); milliseconds per kernel, the compiled program's
# relative to Node's (the goal is at most 1.5x), and whether the checksums agree.
# Usage: bench/physics/vectors/vectors_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR physics_vectors_bench tools/lsrun/lsrun`)
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: vectors_bench.sh BUILD_DIR}
sh "$here/../../library_bench_table.sh" "$build" physics/vectors/physics_vectors_bench "$here/vectors_bench.ls" physics
