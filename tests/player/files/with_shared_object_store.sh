#!/bin/sh
# with_shared_object_store.sh COMMAND...: runs the player twice over one store of shared objects. Between
# the runs an independent reader prints every stored object file (its header and AMF0 slots), and
# writes two files the player must judge: one of a format it does not know and one of the older format
# whose stored name differs from the asked one in letter case, and a file in the local files' folder of
# the user store.
set -u
"$@"
first=$?
python3 "$(dirname "$0")/shared_object_files.py" "${XDG_DATA_HOME:?}" --paths --plant-site || exit 2
"$@"
second=$?
[ "$first" -eq 0 ] || exit "$first"
exit "$second"
