#!/bin/sh
# with_telemetry_listener.sh COMMAND... MOVIE: runs the command as a player whose companion settings
# (LUMIO_TELEMETRY_SETTINGS) name a loopback telemetry listener, then prints what the listener read.
# TELEMETRY_EXTRA_SETTINGS adds settings; TELEMETRY_REPORT (read by the listener) picks its report.
set -u
for last in "$@"; do :; done
port_file="$(dirname "$last")/$(basename "$last" .lmv).telemetry_port"
report=$(mktemp) || exit 2
gate_file="$(dirname "$last")/$(basename "$last" .lmv).telemetry_gate"
rm -f "$port_file" "$gate_file"
python3 "$(dirname "$0")/telemetry_listener.py" "$port_file" > "$report" 2>&1 &
listener=$!
tries=0
while [ ! -s "$port_file" ] && [ "$tries" -lt 1000 ]; do
  sleep 0.01
  tries=$((tries + 1))
done
LUMIO_TELEMETRY_SETTINGS="TelemetryAddress=127.0.0.1:$(cat "$port_file");CPUCapture=1${TELEMETRY_EXTRA_SETTINGS:+;$TELEMETRY_EXTRA_SETTINGS}" "$@"
status=$?
wait "$listener"
cat "$report"
rm -f "$port_file" "$report"
exit "$status"
