#!/usr/bin/env python3
"""Writes the PNG fixture of the Loader tests and prints the pixel table libpng decodes from it.

The fixture is an 8 x 6 RGBA picture, Adam7-interlaced, written here with zlib alone: colours from a
formula, every fifth pixel fully transparent (alpha only 0 or 255, so that a premultiplied store gives
the colours back exactly). The table is libpng's reading of the file (its simplified API through
ctypes), one line per row as the test script prints it: "row Y: AARRGGBB ..." with a fully transparent
pixel as 00000000, the value a BitmapData reports for it.

Run: python3 make_loader_png.py ../loader_image.png > table.txt
"""
import ctypes
import struct
import sys
import zlib

WIDTH, HEIGHT = 8, 6
# Adam7: (x start, y start, x step, y step) of the seven passes.
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def pixel(x, y):
    if (x + y * WIDTH) % 5 == 3:
        return (17 * x, 40 * y, 99, 0)
    return ((37 * x + 11 * y) % 256, (53 * y + 7 * x * x) % 256, (x * y * 29 + 5) % 256, 255)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png_bytes():
    raw = bytearray()
    for x0, y0, dx, dy in ADAM7:
        xs = list(range(x0, WIDTH, dx))
        ys = list(range(y0, HEIGHT, dy))
        if not xs or not ys:
            continue
        for y in ys:
            # Filter type 1 (Sub) on odd rows, none on even rows: both paths of the unfiltering.
            row = bytearray()
            for x in xs:
                row.extend(pixel(x, y))
            if y % 2:
                filtered = bytearray(row[:4])
                for i in range(4, len(row)):
                    filtered.append((row[i] - row[i - 4]) % 256)
                raw.append(1)
                raw.extend(filtered)
            else:
                raw.append(0)
                raw.extend(row)
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 1)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


class PngImage(ctypes.Structure):
    _fields_ = [("opaque", ctypes.c_void_p), ("version", ctypes.c_uint32), ("width", ctypes.c_uint32),
                ("height", ctypes.c_uint32), ("format", ctypes.c_uint32), ("flags", ctypes.c_uint32),
                ("colormap_entries", ctypes.c_uint32), ("warning_or_error", ctypes.c_uint32),
                ("message", ctypes.c_char * 64)]


def libpng_rgba(path):
    png = ctypes.CDLL("libpng16.so.16")
    image = PngImage()
    image.version = 1  # PNG_IMAGE_VERSION
    if not png.png_image_begin_read_from_file(ctypes.byref(image), path.encode()):
        raise SystemExit("libpng: " + image.message.decode())
    image.format = 3  # PNG_FORMAT_RGBA
    buffer = (ctypes.c_uint8 * (image.width * image.height * 4))()
    if not png.png_image_finish_read(ctypes.byref(image), None, buffer, 0, None):
        raise SystemExit("libpng: " + image.message.decode())
    return image.width, image.height, bytes(buffer)


def main():
    path = sys.argv[1]
    with open(path, "wb") as out:
        out.write(png_bytes())
    width, height, rgba = libpng_rgba(path)
    for y in range(height):
        words = []
        for x in range(width):
            r, g, b, a = rgba[(y * width + x) * 4:(y * width + x) * 4 + 4]
            words.append("%08x" % ((a << 24 | r << 16 | g << 8 | b) if a else 0))
        print("row %d: %s" % (y, " ".join(words)))


if __name__ == "__main__":
    main()
