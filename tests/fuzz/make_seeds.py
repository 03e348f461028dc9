#!/usr/bin/env python3
"""Writes the hand-made seed inputs of the fuzz targets under corpus/<target>/ (run from anywhere;
the files are checked in, so this runs only when a seed changes). Each seed is a small valid or
nearly valid input in the target's own layout; the fuzzer finds the broken ones itself."""
import lzma
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def amf3_string(text):
    data = text.encode()
    return bytes([0x06, (len(data) << 1) | 1]) + data


# An AMF3 stream: a dynamic anonymous object {a: 1, b: "xy"}, then a dense array of two integers.
AMF3_VALUES = (bytes([0x0A, 0x0B, 0x01, 0x03, 0x61, 0x04, 0x01, 0x03, 0x62]) + amf3_string("xy") + bytes([0x01])
               + bytes([0x09, 0x05, 0x01, 0x04, 0x07, 0x04, 0x08]))


def lzma_with_length(data):
    """The engine's LZMA layout: properties, then the 64-bit uncompressed length, then the data."""
    packed = lzma.compress(data, format=lzma.FORMAT_ALONE)
    return packed[:5] + struct.pack("<Q", len(data)) + packed[13:]


def fixed(v):
    return struct.pack("<i", round(v * 65536))


def rgba(argb):
    return bytes([(argb >> 16) & 255, (argb >> 8) & 255, argb & 255, argb >> 24])


# A filter list of the eight movie kinds with an unknown id (9) between them: count, then id and
# record per filter.
FILTER_LIST = (bytes([9])
               + bytes([0]) + rgba(0x80102030) + fixed(4) + fixed(4) + fixed(0) + fixed(4) + struct.pack("<H", 256) + b"\x21"
               + bytes([1]) + fixed(6) + fixed(2) + bytes([2 << 3])
               + bytes([9])
               + bytes([2]) + rgba(0xFF00FF00) + fixed(3) + fixed(3) + struct.pack("<H", 512) + b"\x21"
               + bytes([3]) + rgba(0xFFFFFFFF) + rgba(0xFF000000) + fixed(2) + fixed(2) + fixed(1.5707963) + fixed(2)
               + struct.pack("<H", 256) + b"\x21"
               + bytes([4, 2]) + rgba(0x00FFFFFF) + rgba(0xFFFF0000) + bytes([0, 255]) + fixed(2) + fixed(2) + fixed(0)
               + fixed(0) + struct.pack("<H", 256) + b"\x21"
               + bytes([5, 3, 5]) + struct.pack("<2f", 15, 1) + struct.pack("<15f", *([1.0] * 15)) + rgba(0xFF336699) + b"\x03"
               + bytes([6]) + struct.pack("<20f", *[1.0 if i in (0, 6, 12) else 0.5 if i == 18 else 0.0 for i in range(20)])
               + bytes([7, 3]) + rgba(0xFF000000) + rgba(0x00808080) + rgba(0xFFFFFFFF) + bytes([0, 128, 255]) + fixed(3)
               + fixed(3) + fixed(0.7) + fixed(2) + struct.pack("<H", 256) + b"\xa1")


def utf_strings(*texts):
    return b"".join(struct.pack(">H", len(t.encode())) + t.encode() for t in texts)


# The first byte of a byte-stream seed: bits 0-1 the decompression (0 none, 1 zlib, 2 deflate,
# 3 LZMA); bits 2-3 the reading (0-1 objects, 2 UTF strings, 3 text); bits 4-7 the character set.
def stream(decompression, reading, charset=0):
    return bytes([decompression | reading << 2 | charset << 4])


def deflate_raw(data):
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
    return compressor.compress(data) + compressor.flush()


# A command_edges_fuzz input: content version, render scale selector (1 << n), the node matrix
# (translation as int16, a, b, c, d as floats), then Graphics calls: an op byte and its raw values.
def command_list(version, scale, matrix, *calls):
    tx, ty, a, b, c, d = matrix
    return struct.pack("<BBhhffff", version, scale, tx, ty, a, b, c, d) + b"".join(calls)


def gfx(op, *values, fmt=None):
    return bytes([op]) + (struct.pack("<" + fmt, *values) if fmt else struct.pack("<%dd" % len(values), *values))


SMALL = (0, 0, 0.2, 0.0, 0.0, 0.2)


def tree_record(rate, frames):
    """A tree animation in treeanim_record_fuzz's layout."""
    offsets = []
    data = b""
    for frame in frames:
        offsets.append(len(data))
        data += frame
    return struct.pack("<BB", rate, len(frames) - 1) + struct.pack("<%dH" % len(frames), *offsets) + data


def level_record(tag, name, body, length=None):
    """A record of a level collection: tag, name (length byte, then its bytes), length, body."""
    return bytes([tag, len(name)]) + name + struct.pack("<i", len(body) if length is None else length) + body


# A PNG file's signature and header chunk alone: the size the loader's stand-in decoder reads.
def png_header(width, height):
    body = b"IHDR" + struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + struct.pack(">I", 13) + body + struct.pack(">I", zlib.crc32(body))


SEEDS = {
    "block_parser_fuzz": {
        # A compiled-block stub: the zero version word, then a 20-byte digest no linked block has.
        "stub-unknown-digest.bin": bytes(4) + bytes(range(1, 21)),
    },
    "byte_stream_fuzz": {
        "objects-plain.bin": stream(0, 0) + AMF3_VALUES,
        "objects-zlib.bin": stream(1, 0) + zlib.compress(AMF3_VALUES),
        "utf-deflate.bin": stream(2, 2) + deflate_raw(utf_strings("h\u00e9llo", "\u65e5\u672c")),
        "objects-lzma.bin": stream(3, 0) + lzma_with_length(AMF3_VALUES),
        "text-shift-jis.bin": stream(0, 3, 3) + "\u65e5\u672c\u8a9e".encode("shift_jis"),
        "text-big5.bin": stream(0, 3, 5) + "\u4e2d\u6587".encode("big5"),
        "zlib-cut.bin": stream(1, 0) + zlib.compress(AMF3_VALUES)[:9],
    },
    "json_parser_fuzz": {
        "object.json": b'{"a": [1, -0, 2.5e-3, true, false, null], "b": {"c": "x\\u00e9\\ud83d\\ude00\\n"}}',
        "numbers.json": b"[0, -1, 1e400, 123456789012345678901234567890, 0.1]",
        "nested.json": b"[" * 40 + b"{}" + b"]" * 40,
        "trailing-comma.json": b'{"a": 1,}',
        "lone-surrogate.json": b'["\\udc00", "\\ud800x"]',
    },
    "regexp_pattern_fuzz": {
        # The first byte's bits are the flags g, i, m, s, x; the subject follows the first zero byte.
        "alternation.bin": b"\x01(a|b)*c\x00aabbc abc",
        "named-groups.bin": b"\x00(?P<year>\\d{4})-(?P<month>\\d\\d)\x002026-12 1999-01",
        "unicode-classes.bin": b"\x02\\p{L}+\\s\\w*\x00Gr\xc3\xbc\xc3\x9fe Welt",
        "lookaround-backreference.bin": b"\x04^(?=(\\w+))\\1(?<!x)$\x00one\ntwo",
        "nesting.bin": b"\x00" + b"(" * 60 + b"a" + b")" * 60 + b"\x00aaa",
        "extended.bin": b"\x10 a # comment\n b+\x00abbb",
    },
    "command_edges_fuzz": {
        # Ops: 0 fill (colour, alpha), 1 line style, 2 gradient, 3 move, 4 line, 5 curve, 6 cubic,
        # 7 end fill, 8 round rectangle, 9 complex round rectangle, 10 path, 11 triangles.
        "filled-triangle.bin": command_list(13, 2, SMALL, gfx(0, 0xFF0000, 1.0, fmt="Id"), gfx(3, 2.0, 2.0),
                                            gfx(4, 30.0, 4.0), gfx(4, 10.0, 30.0)),
        "stroked-cubic.bin": command_list(44, 2, SMALL, gfx(1, 4.0, 0x00FF00, 0, 1, 1, 3.0, fmt="dIBBBd"),
                                          gfx(3, 1.0, 1.0), gfx(6, 40.0, 0.0, -10.0, 40.0, 30.0, 30.0)),
        "gradient-round-rect.bin": command_list(10, 3, SMALL, gfx(2, 1, 64.0, 192.0, 0.01, 0.0, 0.0, 0.01, 16.0, 16.0,
                                                                  1, 0.5, fmt="BddddddddBd"),
                                                gfx(8, 2.0, 2.0, 28.0, 20.0, 12.0, float("nan"))),
        "non-numbers.bin": command_list(8, 1, SMALL, gfx(0, 0x123456, float("nan"), fmt="Id"),
                                        gfx(3, float("inf"), float("-inf")), gfx(4, 1e300, float("nan")),
                                        gfx(5, -1e300, 1e-300, float("nan"), 3.0)),
        "path-and-triangles.bin": command_list(13, 2, SMALL, gfx(0, 0x0000FF, 1.0, fmt="Id"),
                                               bytes([10, 3]) + struct.pack("<bbb", 1, 2, 2)
                                               + struct.pack("<6d", 1, 1, 30, 1, 15, 30) + b"\x01",
                                               bytes([11, 3]) + struct.pack("<BBB", 0, 1, 2)
                                               + struct.pack("<6d", 1, 1, 30, 1, 15, 30)),
        "degenerate-matrix.bin": command_list(9, 4, (100, -100, 0.0, 0.0, 0.0, 0.0), gfx(0, 0xFFFFFF, 1.0, fmt="Id"),
                                              gfx(9, 0.0, 0.0, 10.0, 10.0, 80.0, 80.0, 0.0, 0.0)),
    },
    "number_text_fuzz": {
        # Radix byte, switch byte, text.
        "hex-prefix.bin": b"\x00\x00 0x1F ",
        "exponent.bin": b"\x0a\x04-1.5e300",
        "radix-36.bin": b"\x24\x00zz9",
        "infinity.bin": b"\x00\x04 -Infinity\t",
        "loose-prefix.bin": b"\x0a\x01 12.5abc",
        "long-digits.bin": b"\x02\x04" + b"1" * 80,
    },
    "filter_record_fuzz": {
        # Mode byte (bit 0: the stream's length set), then the list record.
        "eight-kinds.bin": b"\x00" + FILTER_LIST,
        "eight-kinds-length.bin": b"\x01" + FILTER_LIST,
        "cut-blur.bin": b"\x00" + FILTER_LIST[:30],
        "empty.bin": b"\x00\x00",
    },
    "bitmap_transfers_fuzz": {
        # Width, height, mode (transparent, little-endian, transfer), the rectangle's doubles, the data.
        "bytes-in-short.bin": bytes([4, 3, 1]) + struct.pack("<4d", 1, 0.5, 2.4, 9) + bytes(range(23)),
        "words-in-huge-rect.bin": bytes([2, 2, 4]) + struct.pack("<4d", -1e300, float("nan"), float("inf"), 3)
                                  + struct.pack("<3I", 0xFF0000FF, 0x80808080, 0x12345678),
        "bytes-out-little.bin": bytes([3, 3, 0x0B]) + struct.pack("<4d", -2, -2, 4, 4),
    },
    "date_text_fuzz": {
        "full.txt": b"Tue Jan 2 10:20:30 GMT+0100 2024",
        "utc.txt": b"Sat Jan 1 00:00:00 2000 UTC",
        "slashes.txt": b"1/2/99 12:30 PM",
        "offset.txt": b"Mar 3 1970 23:59:59 -0500",
        "out-of-range.txt": b"Feb 31 2001 25:61:99",
    },
    "texture_atlas_fuzz": {
        # Atlas XML; the input's length picks the atlas texture's scale.
        "numbers.xml": b'<A><SubTexture name="a" x="1e308" y="-0" width="Infinity" height="0x10" rotated="True"/>'
                       b'<SubTexture name="" x="" frameWidth="1" frameHeight="-1" pivotX="NaN"/></A>',
        "same-names.xml": b'<A><SubTexture name="Ab" x="1" y="1" width="2" height="2" frameX="3" frameWidth="9"'
                          b' frameHeight="9"/><SubTexture name="ab"/><SubTexture name="Ab" width="1"/></A>',
        "no-regions.xml": b"<A><B><SubTexture name='deep'/></B>text</A>",
    },
    "level_collection_fuzz": {
        # The choice byte alone (level 4, a new context asked for): an empty collection, whose first
        # record is missing.
        "empty.bin": b"\x13",
        # Level 5's two pictures whole and its first atlas text cut inside its first element.
        "text-cut.bin": b"\x04" + level_record(1, b"scena", png_header(60, 33)) + level_record(1, b"scena2", png_header(16, 5))
                        + level_record(2, b"scena_xml", b'<TextureAtlas><SubTexture name="po'),
        # Level 1's first record longer than the collection: the walk refuses it.
        "past-end.bin": b"\x00" + level_record(1, b"scena", png_header(60, 33), 0x7FFFFFFF),
        # Level 5 in raw pixels: a picture wider than any bitmap, and one whose pixels are too few.
        "raw-sizes.bin": b"\x0c" + level_record(1, b"scena", struct.pack("<ii", 9000, 1), 12)
                         + level_record(1, b"scena2", struct.pack("<ii", 4, 4) + bytes(8), 20),
    },
    "treeanim_record_fuzz": {
        # The entry's layout: rate, frame count, one uint16 offset a frame, the frame data. A key frame
        # of a group (with alpha) holding image "a", and image "b"; an update frame changing all three.
        "nested.bin": tree_record(1, [b"\x00" + b"\x02" + struct.pack("<6f", 1, 0, 0, 1, 5, 6) + b"\x0a" + struct.pack("<f", 0.5)
                                      + b"\x01\x01a" + struct.pack("<6f", 2, 0, 0, 2, 1, 1) + b"\x63"
                                      + b"\x01\x01b" + struct.pack("<6f", 0, 1, -1, 0, 9, 9) + b"\x62",
                                      b"\x01" + b"\x0b" + struct.pack("<f", 3) + b"\x09" + b"\x09"
                                      + b"\x0a" + struct.pack("<f", 0.25) + b"\x0f" + struct.pack("<f", 4) + b"\x09"]),
        # Frames at offsets past the data, an empty key frame and an update frame of an empty tree.
        "past-end.bin": b"\x00\x03" + struct.pack("<4H", 0, 2, 3, 0xffff) + b"\x00\x62\x01",
    },
    "zud_header_fuzz": {
        # A newer-layout header (byte 6 is 255) whose byte 5 holds the level count, and an older one.
        "newer-levels.zud": b"ZUD\x00\x00\x0a\xff\x03\x00\x00\x00\x00\x03\x04\x03\x05",
        "newer-first-level.zud": b"ZUD\x00\x00\x07\xff\x03\x00\x00\x00\x00\x8c\x02\x02\x03",
        "older.zud": b"ZUD\x00\x00\x00\x05\x03\x03\x01",
        "cut.zud": b"ZUD\x00\x00\x00\xff",
    },
}

for target, seeds in SEEDS.items():
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
