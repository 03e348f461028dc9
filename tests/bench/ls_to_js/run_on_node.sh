#!/bin/sh
# Transliterates one script program with bench/ls_to_js and runs it on Node, which prints what the
# program traces (run_output_test.sh compares it with the program's expected output).
# Usage: run_on_node.sh SOURCE_DIR PROGRAM.ls
set -e
root=${1:?usage: run_on_node.sh SOURCE_DIR PROGRAM.ls}
program=${2:?usage: run_on_node.sh SOURCE_DIR PROGRAM.ls}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/ls_to_js/ls_to_js.py" -o "$work/program.js" "$program"
node "$work/program.js"
