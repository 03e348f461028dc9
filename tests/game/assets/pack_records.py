#!/usr/bin/env python3
"""Runs the player (its arguments) in the movie's bundle, then walks the collection its script saved
with `collect` in the home folder: each record's kind, name and size, each image's PNG size (from its
header, read here), each animation's frame count and each text, so the expected output holds what the file holds."""
import os
import struct
import subprocess
import sys
import zlib

here = os.path.dirname(os.path.abspath(__file__))
status = subprocess.call([os.path.join(here, "..", "shell", "in_bundle.sh")] + sys.argv[1:])
path = os.path.join(os.environ["HOME"], "collect", "pondwick_graphics_o", "01vstavani.bsc")
data = zlib.decompress(open(path, "rb").read(), -15)
at = 0
while at < len(data):
    kind = data[at]
    length = data[at + 1]
    name = data[at + 2:at + 2 + length].decode("latin-1")
    at += 2 + length
    if kind == 3:
        # An animation: its rate, its frame table (uint16 length, int32 offsets), its frame data.
        (table,) = struct.unpack_from("<H", data, at + 1)
        (size,) = struct.unpack_from("<i", data, at + 3 + table)
        at += 3 + table + 4 + size
        print("python3: animation record", name, "frames", table // 4, "data", size)
        continue
    (size,) = struct.unpack_from("<i", data, at)
    body = data[at + 4:at + 4 + size]
    at += 4 + size
    if kind == 1 and body[:8] == b"\x89PNG\r\n\x1a\n":
        width, height = struct.unpack_from(">II", body, 16)
        print("python3: image record", name, "png", width, "x", height)
    else:
        print("python3: kind", kind, "record", name, "text", body.decode("utf-8"))
sys.exit(status)
