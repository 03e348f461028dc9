#!/usr/bin/env python3
"""Reads a telemetry stream from a loopback TCP server and prints it, object by object.

Usage: amf3_stream_reader.py PORT REQUEST_HEX

Connects to 127.0.0.1:PORT, sends the bytes REQUEST_HEX gives (a request of the client), reads until
the server closes, and prints one line per top-level AMF3 object: the class name, "inline" or "ref"
for its traits, the members as name=value, and the object's bytes in hex.
"""
import socket
import struct
import sys


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0
        self.strings = []
        self.traits = []

    def byte(self):
        value = self.data[self.pos]
        self.pos += 1
        return value

    def u29(self):
        value = 0
        for i in range(4):
            b = self.byte()
            if i == 3:
                return value << 8 | b
            value = value << 7 | (b & 0x7F)
            if not b & 0x80:
                return value
        return value

    def string_body(self):
        header = self.u29()
        if not header & 1:
            return self.strings[header >> 1]
        text = self.data[self.pos:self.pos + (header >> 1)].decode()
        self.pos += header >> 1
        if text:
            self.strings.append(text)
        return text

    def value(self):
        marker = self.byte()
        if marker == 0x01:
            return "null"
        if marker in (0x02, 0x03):
            return "true" if marker == 0x03 else "false"
        if marker == 0x04:
            bits = self.u29()
            return str(bits - (1 << 29) if bits & (1 << 28) else bits)
        if marker == 0x05:
            (number,) = struct.unpack(">d", self.data[self.pos:self.pos + 8])
            self.pos += 8
            return repr(number)
        if marker == 0x06:
            return '"' + self.string_body() + '"'
        if marker == 0x0A:
            return self.object()[0]
        if marker == 0x0C:
            length = self.u29() >> 1
            data = self.data[self.pos:self.pos + length]
            self.pos += length
            return "bytes:" + data.hex()
        if marker in (0x0D, 0x0E, 0x0F):
            return self.vector(marker)
        raise ValueError("marker %d" % marker)

    def vector(self, marker):
        """An int (0x0D), uint (0x0E) or double (0x0F) vector as [a,b,...]; the double vector's entries
        are shown as their 64-bit patterns, which is how the telemetry carries tick times in them."""
        header = self.u29()
        if not header & 1:
            raise ValueError("vector reference")
        self.pos += 1  # fixed-length flag
        size, kind = (8, ">Q") if marker == 0x0F else (4, ">i" if marker == 0x0D else ">I")
        values = []
        for _ in range(header >> 1):
            values.append(struct.unpack(kind, self.data[self.pos:self.pos + size])[0])
            self.pos += size
        return "[" + ",".join(str(value) for value in values) + "]"

    def object(self):
        header = self.u29()
        if header & 3 == 1:
            name, members = self.traits[header >> 2]
            how = "ref"
        else:
            name = self.string_body()
            members = [self.string_body() for _ in range(header >> 4)]
            self.traits.append((name, members))
            how = "inline"
        fields = " ".join("%s=%s" % (member, self.value()) for member in members)
        return "%s %s %s" % (name, how, fields), how


def main():
    connection = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=10)
    connection.sendall(bytes.fromhex(sys.argv[2]))
    data = b""
    while True:
        chunk = connection.recv(65536)
        if not chunk:
            break
        data += chunk
    reader = Reader(data)
    while reader.pos < len(data):
        start = reader.pos
        if reader.byte() != 0x0A:
            raise ValueError("not an object at %d" % start)
        text, _ = reader.object()
        print(text, data[start:reader.pos].hex())


if __name__ == "__main__":
    main()
