#!/bin/sh
# with_debugging_tool.sh COMMAND... MOVIE: runs the command as a player launched for debugging (the
# movie's folder becomes its bundle, naming a free loopback port to listen on) beside the debugging
# tool of debugging_tool.py, which connects there and drives the session; then prints what the tool
# saw. The movies of one folder take turns, since they share its bundle.
set -u
for last in "$@"; do :; done
dir=$(dirname "$last")
here=$(dirname "$0")
report=$(mktemp) || exit 2
exec 9> "$dir/.debugging_tool.lock"
flock 9
port=$(python3 "$here/debugging_tool.py" --bundle "$dir") || exit 2
python3 "$here/debugging_tool.py" "$port" "$here/$(basename "$last" .lmv).ls" > "$report" 2>&1 &
tool=$!
"$@"
status=$?
wait "$tool"
cat "$report"
rm -f "$report"
exit "$status"
