#!/bin/sh
# with_http_server.sh COMMAND... MOVIE: runs the command while a loopback HTTP server serves the movie's
# folder; the port it took is in NAME.port beside the movie NAME.lmv (one file per movie, so that the
# movies of one folder may run at once). The server is stopped afterwards.
set -u
for last in "$@"; do :; done
folder=$(dirname "$last")
port_file="$folder/$(basename "$last" .lmv).port"
rm -f "$port_file"
python3 "$(dirname "$0")/http_fixture_server.py" "$folder" "$port_file" > /dev/null 2>&1 &
server=$!
tries=0
while [ ! -f "$port_file" ] && [ "$tries" -lt 1000 ]; do
  sleep 0.01
  tries=$((tries + 1))
done
"$@"
status=$?
kill "$server" 2> /dev/null
wait "$server" 2> /dev/null
rm -f "$port_file"
exit "$status"
