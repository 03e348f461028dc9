#!/bin/sh
# with_https_server.sh COMMAND... MOVIE: runs the command while two loopback HTTPS servers serve the
# movie's folder, one with a certificate of a test authority the command trusts (LUMIO_TLS_TRUST_ANCHORS)
# and one with a certificate of an authority it does not; their ports are in https_ports.txt beside the
# movie. The servers and their certificates are removed afterwards.
set -u
for last in "$@"; do :; done
folder=$(dirname "$last")
port_file="$folder/https_ports.txt"
certificates=$(mktemp -d)
rm -f "$port_file"
python3 "$(dirname "$0")/https_fixture_server.py" "$folder" "$port_file" "$certificates" > /dev/null 2>&1 &
server=$!
tries=0
while [ ! -f "$port_file" ] && [ "$tries" -lt 2000 ]; do
  sleep 0.01
  tries=$((tries + 1))
done
LUMIO_TLS_TRUST_ANCHORS="$certificates/trusted.crt" "$@"
status=$?
kill "$server" 2> /dev/null
wait "$server" 2> /dev/null
rm -f "$port_file"
rm -rf "$certificates"
exit "$status"
