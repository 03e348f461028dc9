#!/usr/bin/env python3
"""Recompresses an uncompressed movie with Python's own zlib or lzma, independently of the composer.

usage: recompress.py zlib|lzma IN.lmv OUT.lmv

zlib: "CWS", the body as one zlib stream. lzma: "ZWS", then the compressed length (4 bytes,
little-endian), the 5 properties bytes and the raw LZMA data (with its end mark).
"""
import lzma
import struct
import sys
import zlib


def main():
    method, source, target = sys.argv[1:4]
    movie = open(source, "rb").read()
    if movie[:3] != b"FWS":
        sys.exit("recompress.py: %s is not an uncompressed movie" % source)
    header, body = movie[:8], movie[8:]
    if method == "zlib":
        out = b"C" + header[1:] + zlib.compress(body, 9)
    elif method == "lzma":
        alone = lzma.compress(body, format=lzma.FORMAT_ALONE)
        properties, data = alone[:5], alone[13:]
        out = b"Z" + header[1:] + struct.pack("<I", len(data)) + properties + data
    else:
        sys.exit("recompress.py: unknown method " + method)
    open(target, "wb").write(out)


main()
