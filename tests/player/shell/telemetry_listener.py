#!/usr/bin/env python3
"""The profiling client of the telemetry test: a loopback listener that reads one player's stream.

Usage: telemetry_listener.py PORT_FILE

Listens on a free port of 127.0.0.1, writes its number to PORT_FILE, takes one connection and reads it
until the player closes it (20 seconds at most), then prints the stream read with the session test's
independent AMF3 reader: the first 16 objects one a line (class, "inline" or "ref" traits, members),
values that change from run to run replaced by "(varies)", then the ".lmv." values in stream order,
and whether the frames' ".enter" markers came.
"""
import os
import socket
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "services", "misc", "oracle"))
from amf3_stream_reader import Reader  # noqa: E402

# Records whose values depend on the run: the date and the processor count.
VARYING = ('name=".tlm.date"', 'name=".platform.cpucount"')


def main():
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    listener.settimeout(20)
    with open(sys.argv[1] + ".tmp", "w") as port_file:
        port_file.write(str(listener.getsockname()[1]))
    os.rename(sys.argv[1] + ".tmp", sys.argv[1])
    try:
        connection, _ = listener.accept()
    except socket.timeout:
        print("telemetry: no connection")
        return
    connection.settimeout(20)
    data = b""
    while True:
        chunk = connection.recv(65536)
        if not chunk:
            break
        data += chunk
    reader = Reader(data)
    lines = []
    while reader.pos < len(data):
        if reader.byte() != 0x0A:
            print("telemetry: not an object at", reader.pos - 1)
            return
        lines.append(reader.object()[0])
    for line in lines[:16]:
        if any(name in line for name in VARYING):
            line = line[:line.index(" value=")] + " value=(varies)"
        print("telemetry:", line)
    for line in lines[16:]:
        if line.startswith(".value") and 'name=".lmv.' in line and ".lmv.frame" not in line:
            print("telemetry:", line.split(" ", 2)[2])
    print("telemetry: .enter markers", any(line.startswith(".time") and 'name=".enter"' in line for line in lines))


if __name__ == "__main__":
    main()
