#!/bin/bash
# apitrace_counts.sh SUITE
# Runs the trace frames of the GL device's suite under apitrace and compares the calls the trace
# recorded, per entry point, with the counts of the device's dispatch table: every GL call goes
# through the table, and the table counts each one.
set -euo pipefail
suite=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
LUMIO_GL_CALL_COUNTS="$dir/counts.txt" apitrace trace --api egl -o "$dir/frames.trace" "$suite" \
  --gtest_filter='GLTraceFrames.*' > "$dir/run.log" 2>&1 || { cat "$dir/run.log"; exit 1; }
test -s "$dir/counts.txt" || { echo "the suite wrote no counts"; cat "$dir/run.log"; exit 1; }
# Calls the tracer adds itself are marked "fake", except that it records client-memory vertex
# pointers as fake calls at the draw that reads them (the device sets them before every draw); it
# records neither glGetError nor glGetString.
apitrace dump --color=never "$dir/frames.trace" | awk '!/\/\/ fake/ || /glVertexAttribPointer/' |
  grep -oE '^[0-9]+ gl[A-Za-z0-9]+\(' |
  awk '{print substr($2, 1, length($2) - 1)}' | sort | uniq -c | awk '{print $2, $1}' | sort > "$dir/traced.txt"
grep -vE '^gl(GetError|GetString) ' "$dir/counts.txt" | sort > "$dir/counted.txt"
diff "$dir/counted.txt" "$dir/traced.txt"
