#!/bin/sh
# with_socket_peer.sh COMMAND... MOVIE: runs the command while the loopback socket peer runs; the port of
# its HTTP side is in NAME.peer_port beside the movie NAME.lmv (one file per movie, so that the movies of
# one folder may run at once). The peer is stopped afterwards.
set -u
for last in "$@"; do :; done
folder=$(dirname "$last")
port_file="$folder/$(basename "$last" .lmv).peer_port"
rm -f "$port_file"
python3 "$(dirname "$0")/socket_peer.py" "$port_file" > /dev/null 2>&1 &
peer=$!
tries=0
while [ ! -s "$port_file" ] && [ "$tries" -lt 1000 ]; do
  sleep 0.01
  tries=$((tries + 1))
done
"$@"
status=$?
kill "$peer" 2> /dev/null
wait "$peer" 2> /dev/null
rm -f "$port_file"
exit "$status"
