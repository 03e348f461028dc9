#!/usr/bin/env python3
"""Writes the seeds of level_collection_fuzz from the levels' pack manifests (game/packs/levelNN.json):
for each level a collection of its image records and atlas texts as LevelCollectionEntry.ls reads it
(a choice byte, then the stored records), cut down to fit fast memory's 1,024 bytes: each picture a
solid PNG of its size over 32 (the loader's stand-in decoder reads its header), each atlas text the
atlas's first region, scaled alike, with its pivot unless the collection would not fit then. Each level's seed asks for a new context after the load; level
5's second seed holds its pictures as raw-pixel records (size over 128).
Usage: make_level_seeds.py OUT_DIR MANIFEST..."""
import json
import os
import struct
import sys
import zlib

FAST_MEMORY = 1024
RESTORE = 16
RAW_PIXELS = 8


def png(width, height, rgb):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    rows = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def name_of(text):
    return bytes([len(text)]) + text.encode("latin-1")


def image_record(name, width, height, rgb, raw, scale):
    width, height = max(1, width // scale), max(1, height // scale)
    if raw:
        pixels = (bytes([255]) + bytes(rgb)) * (width * height)
        return b"\x01" + name_of(name) + struct.pack("<iii", 12 + len(pixels), width, height) + pixels
    body = png(width, height, rgb)
    return b"\x01" + name_of(name) + struct.pack("<i", len(body)) + body


def text_record(name, regions, scale, pivots):
    text = "<TextureAtlas>"
    for region in regions[:1]:
        text += '<SubTexture name="%s" x="%d" y="%d" width="%d" height="%d"' % (
            region["name"], region["x"] // scale, region["y"] // scale, max(1, region["width"] // scale),
            max(1, region["height"] // scale))
        if pivots:
            text += ' pivotX="%d" pivotY="%d"' % (region.get("pivotX", 0) // scale, region.get("pivotY", 0) // scale)
        text += "/>"
    body = (text + "</TextureAtlas>").encode()
    return b"\x02" + name_of(name) + struct.pack("<i", len(body)) + body


def collection(manifest, raw, pivots):
    scale = 128 if raw else 32
    pack = next(c for c in manifest["collections"] if c.get("images"))
    records = b""
    for image in pack["images"]:
        colour = image.get("color", "808080")
        rgb = [int(colour[i:i + 2], 16) for i in (0, 2, 4)]
        records += image_record(image["name"], image["width"], image["height"], rgb, raw, scale)
    for atlas in pack.get("atlases", []):
        records += text_record(atlas["name"], atlas.get("regions", []), scale, pivots)
    return records


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for path in sys.argv[2:]:
        level = int(os.path.basename(path)[5:7])
        manifest = json.load(open(path))
        seeds = [("level%02d.bin" % level, (level - 1) | RESTORE, False)]
        if level == 5:
            seeds.append(("level05_pixels.bin", (level - 1) | RAW_PIXELS, True))
        for file, choice, raw in seeds:
            records = collection(manifest, raw, True)
            if len(records) > FAST_MEMORY:
                records = collection(manifest, raw, False)
            if len(records) > FAST_MEMORY:
                sys.exit("%s: the collection of %d bytes does not fit fast memory" % (file, len(records)))
            with open(os.path.join(out, file), "wb") as seed:
                seed.write(bytes([choice]) + records)


main()
