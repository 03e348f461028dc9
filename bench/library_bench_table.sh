#!/bin/sh
# A script library's benchmark three ways in one run (bench/script_bench_table.sh's table): its program
# compiled with the library as movies ship it, the same blocks on the interpreter, and the same sources
# on Node, transliterated by bench/ls_to_js from the library's sources (with what CMake wrote for it
# into the build tree, when it wrote any) and the benchmark's own sources (SOURCE.ls, which holds the
# program's top-level code, after the others).
# Usage: bench/library_bench_table.sh BUILD_DIR NAME SOURCE.ls LIBRARY [OTHER_SOURCE.ls...]
#        (NAME as script_bench_table.sh takes it; after `ninja -C BUILD_DIR PROGRAM tools/lsrun/lsrun`)
set -e
usage="usage: library_bench_table.sh BUILD_DIR NAME SOURCE.ls LIBRARY [OTHER_SOURCE.ls...]"
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?$usage}
name=${2:?$usage}
source=${3:?$usage}
library=${4:?$usage}
shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
generated=
[ -d "$build/script/libs/$library" ] && generated=$build/script/libs/$library
# shellcheck disable=SC2086 # no word when nothing was generated
python3 "$root/bench/ls_to_js/ls_to_js.py" -o "$work/twin.js" "$root/script/libs/$library" $generated "$@" "$source"
sh "$root/bench/script_bench_table.sh" "$build" "$name" "$work/twin.js" ms "$library"
