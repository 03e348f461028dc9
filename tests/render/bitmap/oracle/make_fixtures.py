#!/usr/bin/python3
"""Makes the image decoder fixtures and their expected pixels with independent decoders.

PNG files are written here (every colour type and depth, Adam7, tRNS, gAMA, every filter); libpng
reads their samples (png_samples.c) and numpy applies the conversions our decoder must make. GIF
files come from ImageMagick and gifsicle; giflib's DGifSlurp (gif_slurp.c) gives the index plane and
palette. JPEG files come from ImageMagick; djpeg decodes them, at full size and scaled; deblocking and
CMYK are a numpy transcription of their formulas over libjpeg's unconverted components (jpeg_planes.c),
run by "jpegfilter" over the JPEG fixtures. JPEG XR files
come from JxrEncApp, or from jxrlib's encoder (jxr_encode_rows.c) for layouts JxrEncApp reads from no
image file; JxrDecApp decodes them and numpy premultiplies. Needs (only to run this script):
cc, libpng-dev, libgif-dev, libjpeg-dev, libjxr-dev, imagemagick, gifsicle, libjpeg-turbo-progs, libjxr-tools,
python3-numpy, python3-pil.

Writes into ../fixtures: NAME.{png,gif,jpg,jxr} and NAME.argb (uint32 width, height, then premultiplied
0xAARRGGBB words, little-endian) or NAME.idx (width, height, colour count, 256 Argb32 entries, then the
index plane).
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "fixtures")
TMP = tempfile.mkdtemp()


def build_tool(name, *flags):
    exe = os.path.join(TMP, name)
    subprocess.check_call(["cc", "-O1", "-o", exe, os.path.join(HERE, name + ".c"), *flags])
    return exe


def write_argb(name, argb):
    h, w = argb.shape
    with open(os.path.join(OUT, name + ".argb"), "wb") as f:
        f.write(struct.pack("<II", w, h))
        f.write(argb.astype("<u4").tobytes())


def pack_argb(a, r, g, b):
    return (a.astype(np.uint32) << 24) | (r.astype(np.uint32) << 16) | (g.astype(np.uint32) << 8) | b.astype(np.uint32)


def premultiply_shift(a, r, g, b):
    """Straight colour to premultiplied: alpha 0 gives 0, 255 keeps, else (c * a) >> 8."""
    a = a.astype(np.uint32)
    scale = lambda c: np.where(a == 255, c, (c.astype(np.uint32) * a) >> 8)
    out = pack_argb(a, scale(r), scale(g), scale(b))
    return np.where(a == 0, 0, out).astype(np.uint32)


# ---- PNG ------------------------------------------------------------------------------------------

def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filter_rows(rows, bpp):
    """Filters each row with type (row index % 5), so every filter is undone by the decoder."""
    out = bytearray()
    prev = bytes(len(rows[0])) if rows else b""
    for y, row in enumerate(rows):
        kind = y % 5
        out.append(kind)
        for i, x in enumerate(row):
            a = row[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            pred = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
            out.append((x - pred) & 0xFF)
        prev = row
    return bytes(out)


def pack_samples(samples, depth):
    """One row of samples (a flat list) to bytes at the given depth."""
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    if depth == 8:
        return bytes(samples)
    per = 8 // depth
    out = bytearray()
    for i in range(0, len(samples), per):
        byte = 0
        for j in range(per):
            s = samples[i + j] if i + j < len(samples) else 0
            byte |= s << (8 - depth * (j + 1))
        out.append(byte)
    return bytes(out)


def make_png(width, height, color_type, depth, samples, interlace=False, palette=None, trns=None, gama=None):
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[color_type]
    bpp = max(1, channels * depth // 8)

    def rows_of(xs, ys):
        return [pack_samples([v for x in xs for v in samples[y][x]], depth) for y in ys]

    if interlace:
        raw = b""
        for x0, y0, dx, dy in ADAM7:
            xs, ys = list(range(x0, width, dx)), list(range(y0, height, dy))
            if xs and ys:
                raw += filter_rows(rows_of(xs, ys), bpp)
    else:
        raw = filter_rows(rows_of(range(width), range(height)), bpp)
    data = b"\x89PNG\r\n\x1a\n"
    data += png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, color_type, 0, 0, 1 if interlace else 0))
    if gama is not None:
        data += png_chunk(b"gAMA", struct.pack(">I", gama))
    if palette is not None:
        data += png_chunk(b"PLTE", bytes(v for rgb in palette for v in rgb))
    if trns is not None:
        data += png_chunk(b"tRNS", trns)
    z = zlib.compress(raw, 9)
    # Two IDAT chunks: the inflate stream must run across chunk boundaries.
    data += png_chunk(b"IDAT", z[: len(z) // 2]) + png_chunk(b"IDAT", z[len(z) // 2 :])
    data += png_chunk(b"IEND", b"")
    return data


def libpng_expected(path, samples_tool, content_version):
    out = subprocess.check_output([samples_tool, path])
    header, rest = out.split(b"\n", 1)
    w, h, ctype, depth, row_bytes, npal, ntrns, has_tc, tr, tg, tb, tgray, gamma = map(int, header.split())
    pal = np.frombuffer(rest[: npal * 3], np.uint8).reshape(-1, 3)
    talpha = np.frombuffer(rest[npal * 3 : npal * 3 + ntrns], np.uint8)
    rows = np.frombuffer(rest[npal * 3 + ntrns :], np.uint8).reshape(h, row_bytes)
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
    if depth == 16:
        s16 = rows.reshape(h, w * channels, 2).astype(np.uint32)
        raw = (s16[..., 0] << 8) | s16[..., 1]
        eight = s16[..., 0]  # the high byte
    else:
        raw = rows[:, : w * channels].astype(np.uint32)
        eight = raw
    raw = raw.reshape(h, w, channels)
    eight = eight.reshape(h, w, channels)

    def grey8(v):
        return {1: (v & 1) * 255, 2: (v & 3) * 85, 4: (v & 15) * 17, 8: v & 255, 16: (v >> 8) & 255}[depth]

    a = np.full((h, w), 255, np.uint32)
    if ctype == 0:
        g = grey8(raw[..., 0])
        r, gg, b = g, g, g
    elif ctype == 3:
        entries = np.zeros((256, 4), np.uint32)
        entries[:npal, :3] = pal
        entries[:npal, 3] = 255
        entries[: len(talpha), 3] = talpha
        idx = raw[..., 0]
        r, gg, b, a = entries[idx, 0], entries[idx, 1], entries[idx, 2], entries[idx, 3]
    elif ctype == 2:
        r, gg, b = eight[..., 0], eight[..., 1], eight[..., 2]
    elif ctype == 4:
        r = gg = b = eight[..., 0]
        a = eight[..., 1]
    else:
        r, gg, b, a = eight[..., 0], eight[..., 1], eight[..., 2], eight[..., 3]
    key = None
    if has_tc and ctype == 0:
        v = grey8(np.uint32(tgray))
        key = (v, v, v)
    elif has_tc and ctype == 2:
        sel = (lambda v: (v >> 8) & 255) if depth == 16 else (lambda v: v & 255)
        key = (sel(tr), sel(tg), sel(tb))
    if gamma > 0:
        power = 1.0 / ((gamma / 100000.0) * 2.2)
        if content_version > 12 and abs(power - 1.0) < 0.05:
            power = 1.0
        base = np.arange(256) / (255.0 if content_version > 12 else 256.0)
        table = (np.power(base, power) * 255.0).astype(np.int64).astype(np.uint32)
        if table[255] != 0:
            r, gg, b = table[r], table[gg], table[b]
    out = premultiply_shift(np.asarray(a), np.asarray(r), np.asarray(gg), np.asarray(b))
    if key is not None:
        # The key is compared before gamma, on the 8-bit colour.
        if ctype == 0:
            g0 = grey8(raw[..., 0])
            mask = g0 == key[0]
        else:
            mask = (eight[..., 0] == key[0]) & (eight[..., 1] == key[1]) & (eight[..., 2] == key[2])
        out = np.where(mask, 0, out)
    return out.astype(np.uint32)


def png_fixtures():
    tool = build_tool("png_samples", "-lpng")
    rng = np.random.default_rng(7)
    W, H = 13, 11

    def grid(channels, maxv):
        return [[[int(v) for v in rng.integers(0, maxv + 1, channels)] for _ in range(W)] for _ in range(H)]

    cases = []
    for depth in (1, 2, 4, 8, 16):
        cases.append((f"png_grey{depth}", 0, depth, grid(1, (1 << depth) - 1), {}))
    for depth in (1, 2, 4, 8):
        n = 1 << depth
        pal = [tuple(int(v) for v in rng.integers(0, 256, 3)) for _ in range(n)]
        cases.append((f"png_palette{depth}", 3, depth, grid(1, n - 1), {"palette": pal}))
    pal = [tuple(int(v) for v in rng.integers(0, 256, 3)) for _ in range(256)]
    cases.append(("png_palette8_trns", 3, 8, grid(1, 255), {"palette": pal, "trns": bytes(range(0, 250, 5))}))
    cases.append(("png_rgb8", 2, 8, grid(3, 255), {}))
    cases.append(("png_rgb16", 2, 16, grid(3, 65535), {}))
    rgb = grid(3, 3)
    rgb = [[[v * 85 for v in px] for px in row] for row in rgb]
    cases.append(("png_rgb8_trns", 2, 8, rgb, {"trns": struct.pack(">HHH", 85, 170, 0)}))
    grey16 = [[[0x1212 if (x + y) % 3 == 0 else int(rng.integers(0, 65536))] for x in range(W)] for y in range(H)]
    cases.append(("png_grey16_trns", 0, 16, grey16, {"trns": struct.pack(">H", 0x1212)}))
    cases.append(("png_greyalpha8", 4, 8, grid(2, 255), {}))
    cases.append(("png_greyalpha16", 4, 16, grid(2, 65535), {}))
    cases.append(("png_rgba8", 6, 8, grid(4, 255), {}))
    cases.append(("png_rgba16", 6, 16, grid(4, 65535), {}))
    cases.append(("png_rgba8_adam7", 6, 8, grid(4, 255), {"interlace": True}))
    cases.append(("png_grey2_adam7", 0, 2, grid(1, 3), {"interlace": True}))
    pal16 = [tuple(int(v) for v in rng.integers(0, 256, 3)) for _ in range(16)]
    cases.append(("png_palette4_adam7", 3, 4, grid(1, 15), {"palette": pal16, "interlace": True}))
    cases.append(("png_rgb8_gama45455", 2, 8, grid(3, 255), {"gama": 45455}))
    cases.append(("png_rgb8_gama100000", 2, 8, grid(3, 255), {"gama": 100000}))
    for name, ctype, depth, samples, extra in cases:
        data = make_png(W, H, ctype, depth, samples, **extra)
        path = os.path.join(OUT, name + ".png")
        with open(path, "wb") as f:
            f.write(data)
        write_argb(name, libpng_expected(path, tool, 13))
    # Content of version 12 keeps the gamma table even near 1.
    write_argb("png_rgb8_gama45455_v12", libpng_expected(os.path.join(OUT, "png_rgb8_gama45455.png"), tool, 12))
    # A one-pixel Adam7 image: only the first pass holds data.
    data = make_png(1, 1, 6, 8, [[[10, 20, 30, 128]]], interlace=True)
    with open(os.path.join(OUT, "png_rgba8_adam7_1x1.png"), "wb") as f:
        f.write(data)
    write_argb("png_rgba8_adam7_1x1", libpng_expected(os.path.join(OUT, "png_rgba8_adam7_1x1.png"), tool, 13))


# ---- GIF ------------------------------------------------------------------------------------------

def write_ppm(path, rgb):
    h, w, _ = rgb.shape
    with open(path, "wb") as f:
        f.write(b"P6 %d %d 255\n" % (w, h))
        f.write(rgb.astype(np.uint8).tobytes())


def gif_expected(name, tool):
    out = subprocess.check_output([tool, os.path.join(OUT, name + ".gif")])
    header, rest = out.split(b"\n", 1)
    sw, sh, bg, count, transparent, left, top, iw, ih = map(int, header.split())
    colors = np.frombuffer(rest[:768], np.uint8).reshape(256, 3).astype(np.uint32)
    raster = np.frombuffer(rest[768 : 768 + iw * ih], np.uint8).reshape(ih, iw)
    entries = np.zeros(256, np.uint32)
    entries[:count] = 0xFF000000 | (colors[:count, 0] << 16) | (colors[:count, 1] << 8) | colors[:count, 2]
    if transparent >= 0:
        entries[transparent] = 0
    plane = np.full((sh, sw), bg, np.uint8)
    for y in range(ih):
        for x in range(iw):
            if left + x < sw and top + y < sh:
                plane[top + y, left + x] = raster[y, x] & (count - 1)
    with open(os.path.join(OUT, name + ".idx"), "wb") as f:
        f.write(struct.pack("<III", sw, sh, count))
        f.write(entries.astype("<u4").tobytes())
        f.write(plane.tobytes())


def gif_fixtures():
    tool = build_tool("gif_slurp", "-lgif")
    rng = np.random.default_rng(11)
    ppm = os.path.join(TMP, "in.ppm")
    smooth = np.zeros((13, 17, 3), np.uint8)
    smooth[..., 0] = np.arange(17)[None, :] * 15
    smooth[..., 1] = np.arange(13)[:, None] * 19
    smooth[..., 2] = 90
    write_ppm(ppm, smooth)

    def convert(name, *args, source=ppm):
        subprocess.check_call(["convert", source, *args, os.path.join(OUT, name + ".gif")])

    convert("gif_8colors", "-colors", "8")
    convert("gif_interlaced", "-colors", "8", "-interlace", "GIF")
    convert("gif_transparent", "-colors", "8", "-transparent", "#000000", "-fill", "#000000")
    noisy = rng.integers(0, 256, (64, 64, 3)).astype(np.uint8)
    write_ppm(ppm, noisy)
    convert("gif_256colors", "-colors", "256", "+dither")
    write_ppm(ppm, smooth)
    # An image placed partly outside a larger logical screen, by gifsicle.
    convert("gif_base", "-colors", "4")
    subprocess.check_call(["gifsicle", "--logical-screen", "24x20", "--position", "15,12",
                           os.path.join(OUT, "gif_base.gif"), "-o", os.path.join(OUT, "gif_offset.gif")])
    os.remove(os.path.join(OUT, "gif_base.gif"))
    # Two frames: only the first is decoded.
    ppm2 = os.path.join(TMP, "in2.ppm")
    write_ppm(ppm2, 255 - smooth)
    subprocess.check_call(["convert", "-delay", "10", ppm, ppm2, "-colors", "8",
                           os.path.join(OUT, "gif_animated.gif")])
    for name in ("gif_8colors", "gif_interlaced", "gif_transparent", "gif_256colors", "gif_offset", "gif_animated"):
        gif_expected(name, tool)


# ---- JPEG -----------------------------------------------------------------------------------------

def read_pnm(data):
    parts = data.split(maxsplit=4)
    kind, w, h = parts[0], int(parts[1]), int(parts[2])
    pixels = np.frombuffer(parts[4], np.uint8)
    if kind == b"P5":
        g = pixels.reshape(h, w).astype(np.uint32)
        return g, g, g
    rgb = pixels.reshape(h, w, 3).astype(np.uint32)
    return rgb[..., 0], rgb[..., 1], rgb[..., 2]


def djpeg_expected(name, scale=None):
    args = ["djpeg", "-pnm"] + (["-scale", scale] if scale else []) + [os.path.join(OUT, name + ".jpg")]
    r, g, b = read_pnm(subprocess.check_output(args))
    return pack_argb(np.full(r.shape, 255, np.uint32), r, g, b)


def jpeg_fixtures():
    ppm = os.path.join(TMP, "photo.ppm")
    yy, xx = np.mgrid[0:48, 0:64]
    photo = np.stack([(xx * 4) % 256, (yy * 5) % 256, ((xx + yy) * 3) % 256], -1).astype(np.uint8)
    photo[10:30, 20:40] = [250, 30, 60]
    write_ppm(ppm, photo)
    jobs = [("jpeg_420", ["-quality", "75", "-sampling-factor", "2x2"]),
            ("jpeg_444", ["-quality", "90", "-sampling-factor", "1x1"]),
            ("jpeg_grey", ["-quality", "80", "-colorspace", "Gray"]),
            ("jpeg_progressive", ["-quality", "70", "-interlace", "JPEG"])]
    for name, args in jobs:
        subprocess.check_call(["convert", ppm, *args, os.path.join(OUT, name + ".jpg")])
        write_argb(name, djpeg_expected(name))
    for denominator in (2, 4, 8):
        write_argb(f"jpeg_420_scale{denominator}", djpeg_expected("jpeg_420", f"1/{denominator}"))


# ---- JPEG deblocking and CMYK ---------------------------------------------------------------------

def jpeg_components(tool, name):
    """libjpeg's components before colour conversion, and the sums of quantisation tables 0 and 1."""
    data = subprocess.check_output([tool, os.path.join(OUT, name + ".jpg")])
    header, samples = data.split(b"\n", 1)
    w, h, n, sum0, sum1 = (int(v) for v in header.split())
    planes = np.frombuffer(samples, np.uint8).reshape(h, w, n).astype(np.int32)
    return planes, (None if sum0 < 0 else sum0), (None if sum1 < 0 else sum1)


def deblock_clip(d, n):
    m = np.abs(d)
    return np.where(m < n, d, np.where(m < 2 * n, np.sign(d) * (2 * n - m), 0))


def deblock_lines(src, dst, edge, n):
    """Filters across one edge: src[..., edge - 7 .. edge + 6] along the last axis (p6 .. q6), written
    into dst. The rule is chosen line by line."""
    p6, p5, p4, p3, p2, p1, p0, q0, q1, q2, q3, q4, q5, q6 = (src[..., edge - 7 + i] for i in range(14))
    line = [p3, p2, p1, p0, q0, q1, q2, q3]
    equal = sum((line[i] == line[i + 1]).astype(np.int32) for i in range(7))
    flat = equal >= 6
    d = deblock_clip((p1 - q1 + 3 * (q0 - p0) + 4) >> 3, n)
    sharp = {3: p3, 4: p2, 5: p1, 6: np.clip(p0 + d, 0, 255), 7: np.clip(q0 - d, 0, 255), 8: q1, 9: q2, 10: q3}
    s = p6 + p5 + p4 + p3 + p2 + p1 + p0 + 4
    smooth = {3: (s + p3) >> 3}
    s = s + q0 - p6
    smooth[4] = (s + p2) >> 3
    s = s + q1 - p5
    smooth[5] = (s + p1) >> 3
    s = s + q2 - p4
    smooth[6] = (s + p0) >> 3
    smooth[7] = (s + q3 + q0 - p3) >> 3
    s = s + q4 + q3 - p2 - p3
    smooth[8] = (s + q1) >> 3
    s = s + q5 - p1
    smooth[9] = (s + q2) >> 3
    smooth[10] = (q3 + q6 + s - p0) >> 3
    for i in range(3, 11):
        dst[..., edge - 7 + i] = np.clip(np.where(flat, smooth[i], sharp[i]), 0, 255)


def deblock_plane(plane, strength):
    """Vertical block edges from the plane into a copy, then horizontal edges back; border edges stay."""
    n = min(strength // 4, 127)
    h, w = plane.shape
    first = plane.copy()
    for edge in range(8, w, 8):
        deblock_lines(plane, first, edge, n)
    second = first.copy()
    for edge in range(8, h, 8):
        deblock_lines(first.T, second.T, edge, n)
    return second


def margined(channel):
    """The image 8 pixels in from the top left of a plane of (size + 31) cut to a multiple of 8, the
    margins repeating the nearest image pixel."""
    h, w = channel.shape
    ph, pw = (h + 31) & ~7, (w + 31) & ~7
    return np.pad(channel, ((8, ph - h - 8), (8, pw - w - 8)), mode="edge")


def deblocked_expected(tool, name, deblock_param):
    planes, sum0, sum1 = jpeg_components(tool, name)
    h, w, n = planes.shape
    scale = deblock_param  # no scale segment: 256 scaled by the parameter / 256
    luma = sum0 * scale // 16384 if sum0 is not None else 0
    chroma = (luma + sum1) * scale // 16384 if sum1 is not None else luma
    out = [deblock_plane(margined(planes[..., c]), luma if c == 0 else chroma)[8:8 + h, 8:8 + w] for c in range(n)]
    y = out[0]
    if n == 1:
        return pack_argb(np.full(y.shape, 255), y, y, y)
    cb, cr = out[1] - 128, out[2] - 128
    r = np.clip(y + ((cr * 91881) >> 16), 0, 255)
    g = np.clip(y - ((cr * 46802 + cb * 22554) >> 16), 0, 255)
    b = np.clip(y + ((cb * 116130) >> 16), 0, 255)
    return pack_argb(np.full(y.shape, 255), r, g, b)


def jpegfilter_fixtures():
    """Blocky grey and 4:2:0 JPEGs deblocked at two strengths, and a CMYK JPEG."""
    tool = build_tool("jpeg_planes", "-ljpeg")
    ppm = os.path.join(TMP, "blocky.ppm")
    yy, xx = np.mgrid[0:40, 0:56]
    photo = np.stack([(xx * 9 + yy * 2) % 256, (yy * 7) % 256, ((xx ^ yy) * 11) % 256], -1).astype(np.uint8)
    photo[12:27, 17:36] = [240, 200, 40]
    write_ppm(ppm, photo)
    for name, args in (("jpeg_blocky_grey", ["-colorspace", "Gray"]), ("jpeg_blocky_420", ["-sampling-factor", "2x2"])):
        subprocess.check_call(["convert", ppm, "-quality", "40", *args, os.path.join(OUT, name + ".jpg")])
        for param in (64, 1024):
            write_argb(f"{name}_deblock{param}", deblocked_expected(tool, name, param))
    ppm = os.path.join(TMP, "cmyk.ppm")
    yy, xx = np.mgrid[0:24, 0:40]
    photo = np.stack([(xx * 6) % 256, (yy * 10) % 256, ((xx + 2 * yy) * 5) % 256], -1).astype(np.uint8)
    write_ppm(ppm, photo)
    subprocess.check_call(["convert", ppm, "-colorspace", "CMYK", "-quality", "85", os.path.join(OUT, "jpeg_cmyk.jpg")])
    planes, _, _ = jpeg_components(tool, "jpeg_cmyk")
    c, m, y, k = (planes[..., i].astype(np.int64) for i in range(4))
    scale = lambda x: (x * k + x * k // 256 + 1) >> 8
    write_argb("jpeg_cmyk", pack_argb(np.full(c.shape, 255), scale(c), scale(m), scale(y)))


# ---- JPEG XR --------------------------------------------------------------------------------------

def jxr_fixtures():
    rng = np.random.default_rng(5)
    w, h = 37, 21
    rgba = rng.integers(0, 256, (h, w, 4)).astype(np.uint8)
    rgba[..., 3] = np.where(rgba[..., 3] < 40, 0, np.where(rgba[..., 3] > 220, 255, rgba[..., 3]))

    def encode(name, source, *args):
        subprocess.check_call(["JxrEncApp", "-i", source, "-o", os.path.join(OUT, name + ".jxr"), "-q", "1", *args],
                              stdout=subprocess.DEVNULL)

    def decoded(name, ext):
        out = os.path.join(TMP, name + "." + ext)
        subprocess.check_call(["JxrDecApp", "-i", os.path.join(OUT, name + ".jxr"), "-o", out],
                              stdout=subprocess.DEVNULL)
        raw = subprocess.check_output(["convert", out, "-depth", "8", "rgba:-"])
        return np.frombuffer(raw, np.uint8).reshape(h, w, 4).astype(np.uint32)

    bmp = os.path.join(TMP, "rgb.bmp")
    subprocess.run(["convert", "-size", f"{w}x{h}", "-depth", "8", "rgb:-", "BMP3:" + bmp],
                   input=rgba[..., :3].tobytes(), check=True)
    pgm = os.path.join(TMP, "grey.pgm")
    subprocess.run(["convert", "-size", f"{w}x{h}", "-depth", "8", "gray:-", pgm],
                   input=rgba[..., 0].tobytes(), check=True)
    tif = os.path.join(TMP, "rgba.tif")
    subprocess.run(["convert", "-size", f"{w}x{h}", "-depth", "8", "rgba:-", "-define", "tiff:alpha=unassociated",
                    tif], input=rgba.tobytes(), check=True)
    encode("jxr_bgr24", bmp, "-c", "0")
    encode("jxr_bgr24_tiled", bmp, "-c", "0", "-U", "2", "2")
    encode("jxr_grey8", pgm, "-c", "2")
    encode("jxr_bgra32_interleaved", tif, "-c", "22", "-a", "3")
    encode("jxr_bgra32_planar", tif, "-c", "22", "-a", "2")
    opaque = np.full((h, w), 255, np.uint32)
    for name in ("jxr_bgr24", "jxr_bgr24_tiled"):
        px = decoded(name, "bmp")
        write_argb(name, pack_argb(opaque, px[..., 0], px[..., 1], px[..., 2]))
    px = decoded("jxr_grey8", "pgm")
    write_argb("jxr_grey8", pack_argb(opaque, px[..., 0], px[..., 0], px[..., 0]))
    px = decoded("jxr_bgra32_interleaved", "tif")
    a = px[..., 3]
    write_argb("jxr_bgra32_interleaved", pack_argb(a, (px[..., 0] * a) >> 8, (px[..., 1] * a) >> 8, (px[..., 2] * a) >> 8))
    px = decoded("jxr_bgra32_planar", "tif")
    a = px[..., 3]
    rounded = lambda c: (c * a + ((c * a) >> 8) + 1) >> 8
    write_argb("jxr_bgra32_planar", pack_argb(a, rounded(px[..., 0]), rounded(px[..., 1]), rounded(px[..., 2])))


def srgb8(x):
    """The sRGB encoding of linear floats to 8 bits, rounded half away from zero."""
    x = x.astype(np.float64)
    v = np.where(x <= np.float32(0.003130805), 12.92 * x, 1.055 * np.power(np.maximum(x, 0), 1 / 2.4) - 0.055)
    return np.floor(np.clip(v * 255, 0, 255) + 0.5).astype(np.uint32)


def jxrdeep_fixtures():
    """Deeper JPEG XR layouts. 16-bit grey, RGB and RGBA with interleaved alpha, from 16-bit TIFFs:
    JxrDecApp's samples shifted right by 8, the RGBA ones premultiplied as (c * a) >> 8. 32-bit float
    RGB from a float TIFF: JxrDecApp's floats sRGB-encoded."""
    rng = np.random.default_rng(7)
    w, h = 37, 21

    def encode(name, channels, image_map, c_format, *args):
        samples = rng.integers(0, 65536, (h, w, channels)).astype("<u2")
        tif = os.path.join(TMP, name + ".tif")
        subprocess.run(["convert", "-size", f"{w}x{h}", "-depth", "16", "-endian", "LSB", f"{image_map}:-",
                        "-define", "tiff:alpha=unassociated", tif], input=samples.tobytes(), check=True)
        subprocess.check_call(["JxrEncApp", "-i", tif, "-o", os.path.join(OUT, name + ".jxr"), "-q", "1",
                               "-c", c_format, *args], stdout=subprocess.DEVNULL)
        out = os.path.join(TMP, name + "_out.tif")
        subprocess.check_call(["JxrDecApp", "-i", os.path.join(OUT, name + ".jxr"), "-o", out],
                              stdout=subprocess.DEVNULL)
        raw = subprocess.check_output(["convert", out, "-depth", "16", "-endian", "LSB", f"{image_map}:-"])
        return (np.frombuffer(raw, "<u2").reshape(h, w, channels) >> 8).astype(np.uint32)

    def encode_float(name, c_format):
        """RGB floats (from a float TIFF) as JxrDecApp writes them: a PFM, rows top first."""
        samples = rng.random((h, w, 3), np.float32)
        tif = os.path.join(TMP, name + ".tif")
        # ImageMagick warns (and exits 1) about a TIFF tag it writes anyway; the file is checked below.
        subprocess.run(["convert", "-size", f"{w}x{h}", "-depth", "32", "-define", "quantum:format=floating-point",
                        "-endian", "LSB", "rgb:-", tif], input=samples.tobytes(), stderr=subprocess.DEVNULL)
        assert os.path.getsize(tif) > w * h * 12
        subprocess.check_call(["JxrEncApp", "-i", tif, "-o", os.path.join(OUT, name + ".jxr"), "-q", "1",
                               "-c", c_format], stdout=subprocess.DEVNULL)
        out = os.path.join(TMP, name + "_out.pnm")
        subprocess.check_call(["JxrDecApp", "-i", os.path.join(OUT, name + ".jxr"), "-o", out],
                              stdout=subprocess.DEVNULL)
        data = open(out, "rb").read()
        kind, width, height, scale, pixels = data.split(b"\n", 4)
        assert kind == b"PF" and (int(width), int(height)) == (w, h) and float(scale) < 0
        return np.frombuffer(pixels, "<f4").reshape(h, w, 3)

    opaque = np.full((h, w), 255, np.uint32)
    f = srgb8(encode_float("jxr_rgb96float", "15"))
    write_argb("jxr_rgb96float", pack_argb(opaque, f[..., 0], f[..., 1], f[..., 2]))
    g = encode("jxr_grey16", 1, "gray", "3")
    write_argb("jxr_grey16", pack_argb(opaque, g[..., 0], g[..., 0], g[..., 0]))
    px = encode("jxr_rgb48", 3, "rgb", "10")
    write_argb("jxr_rgb48", pack_argb(opaque, px[..., 0], px[..., 1], px[..., 2]))
    px = encode("jxr_rgba64_interleaved", 4, "rgba", "23", "-a", "3")
    a = px[..., 3]
    write_argb("jxr_rgba64_interleaved",
               pack_argb(a, (px[..., 0] * a) >> 8, (px[..., 1] * a) >> 8, (px[..., 2] * a) >> 8))


def jxrpacked_fixtures():
    """Packed, CMYK and RGBE JPEG XR layouts, which JxrEncApp reads from no image file: numpy's rows
    coded losslessly by jxrlib's encoder (jxr_encode_rows.c). JxrDecApp decodes each file back to
    the same samples (checked here), and numpy applies the decoder's conversions to them: 5-, 6- and
    10-bit samples to 8 bits, CMYK to RGB, RGBE to linear floats encoded to sRGB, premultiplied BGRA
    clamped to its alpha."""
    tool = build_tool("jxr_encode_rows", *subprocess.check_output(["pkg-config", "--cflags", "--libs", "libjxr"],
                                                                   text=True).split())
    rng = np.random.default_rng(11)
    w, h = 37, 21

    def encode(name, guid_byte, samples, *alpha_mode):
        path = os.path.join(OUT, name + ".jxr")
        subprocess.run([tool, guid_byte, str(w), str(h), str(8 * samples.itemsize * samples.shape[2]), path,
                        *alpha_mode], input=samples.tobytes(), check=True)
        return path

    def decoded(path, ext, *args):
        out = os.path.join(TMP, os.path.basename(path) + "." + ext)
        subprocess.check_call(["JxrDecApp", "-i", path, "-o", out, *args], stdout=subprocess.DEVNULL)
        return out

    def decoded_words16(path):
        """The 16-bit words of the BMP JxrDecApp writes for a 16-bit layout (rows bottom up, 4-byte aligned)."""
        bmp = open(decoded(path, "bmp"), "rb").read()
        rows = np.frombuffer(bmp[struct.unpack_from("<I", bmp, 10)[0]:], np.uint8).reshape(h, -1)
        return rows[::-1, :2 * w].copy().view("<u2").reshape(h, w, 1)

    def decoded_rgb24(path):
        """JxrDecApp's own conversion to 24-bit RGB: each sample's top bits, unexpanded."""
        kind, size, depth, pixels = open(decoded(path, "pnm", "-c", "9"), "rb").read().split(b"\n", 3)
        assert kind == b"P6" and size == f"{w} {h}".encode() and depth == b"255"
        return np.frombuffer(pixels, np.uint8).reshape(h, w, 3).astype(np.uint32)

    expand5 = lambda x: (x << 3) | (x >> 2)
    expand6 = lambda x: (x << 2) | (x >> 4)
    opaque = np.full((h, w), 255, np.uint32)

    words = rng.integers(0, 1 << 15, (h, w, 1)).astype("<u2")
    v = words[..., 0].astype(np.uint32)
    r, g, b = (v >> 10) & 31, (v >> 5) & 31, v & 31
    assert (decoded_words16(encode("jxr_bgr555", "09", words)) == words).all()
    write_argb("jxr_bgr555", pack_argb(opaque, expand5(r), expand5(g), expand5(b)))

    words = rng.integers(0, 1 << 16, (h, w, 1)).astype("<u2")
    v = words[..., 0].astype(np.uint32)
    r, g, b = v >> 11, (v >> 5) & 63, v & 31
    assert (decoded_words16(encode("jxr_bgr565", "0a", words)) == words).all()
    write_argb("jxr_bgr565", pack_argb(opaque, expand5(r), expand6(g), expand5(b)))

    words = rng.integers(0, 1 << 30, (h, w, 1)).astype("<u4")
    v = words[..., 0].astype(np.uint32)
    r, g, b = (v >> 22) & 255, (v >> 12) & 255, (v >> 2) & 255
    assert (decoded_rgb24(encode("jxr_bgr101010", "14", words)) == np.stack([r, g, b], -1)).all()
    write_argb("jxr_bgr101010", pack_argb(opaque, r, g, b))

    cmyk = rng.integers(0, 256, (h, w, 4)).astype(np.uint8)
    raw = subprocess.check_output(["convert", decoded(encode("jxr_cmyk32", "1c", cmyk), "tif"), "-depth", "8",
                                   "cmyk:-"])
    assert raw == cmyk.tobytes()
    c, m, y, k = (cmyk[..., i].astype(np.int64) for i in range(4))
    rgb = [np.maximum(0, 255 - p - k).astype(np.uint32) for p in (c, m, y)]
    write_argb("jxr_cmyk32", pack_argb(opaque, *rgb))

    # Exponents around 136 keep most colours inside the sRGB range. The codec keeps colours, not
    # bytes: it renormalises mantissas, so the samples are the ones JxrDecApp decodes (a flat file).
    rgbe = rng.integers(0, 256, (h, w, 4)).astype(np.uint8)
    rgbe[..., 3] = rng.integers(126, 138, (h, w))
    written = open(decoded(encode("jxr_rgbe32", "3d", rgbe), "hdr"), "rb").read()
    header = f"\n-Y {h} +X {w}\n".encode()
    assert written[-w * h * 4 - len(header):-w * h * 4] == header
    rgbe = np.frombuffer(written[-w * h * 4:], np.uint8).reshape(h, w, 4)
    scale = np.ldexp(np.float32(1), rgbe[..., 3].astype(np.int32) - 136).astype(np.float32)
    f = [srgb8(rgbe[..., i].astype(np.float32) * scale) for i in range(3)]
    write_argb("jxr_rgbe32", pack_argb(opaque, *f))

    # Premultiplied BGRA with some colours above their alpha, the alpha interleaved and in a separate
    # plane: either way colours are clamped to their alpha, so that no stored pixel is an impossible
    # premultiplied one. JxrDecApp writes the samples as a TIFF of associated alpha, red first; PIL
    # tells where its raw samples start.
    pbgra = rng.integers(0, 256, (h, w, 4)).astype(np.uint8)
    b, g, r, a = (pbgra[..., i].astype(np.uint32) for i in range(4))
    for name, mode in (("jxr_pbgra32_interleaved", "3"), ("jxr_pbgra32_planar", "2")):
        tif = decoded(encode(name, "10", pbgra, mode), "tif")
        (_, _, offset, (rawmode, _, _)), = Image.open(tif).tile
        assert rawmode == "RGBa"
        raw = np.frombuffer(open(tif, "rb").read()[offset:offset + w * h * 4], np.uint8).reshape(h, w, 4)
        assert (raw == pbgra[..., [2, 1, 0, 3]]).all()
        write_argb(name, pack_argb(a, np.minimum(a, r), np.minimum(a, g), np.minimum(a, b)))


def tiff_samples(path, w, h, dtype, channels):
    """The samples of the one-strip TIFF JxrDecApp writes, in the image's own pixel format."""
    data = open(path, "rb").read()
    assert data[:2] == b"II"
    ifd = struct.unpack_from("<I", data, 4)[0]
    tags = {}
    for i in range(struct.unpack_from("<H", data, ifd)[0]):
        tag, kind, count, value = struct.unpack_from("<HHII", data, ifd + 2 + 12 * i)
        tags[tag] = (count, value & 0xFFFF if kind == 3 and count == 1 else value)
    (strips, offset), (_, length) = tags[273], tags[279]
    assert strips == 1
    if dtype is None:  # 1 bit a pixel, rows of whole bytes: one 0/1 sample per pixel
        rows = np.frombuffer(data[offset:offset + length], np.uint8).reshape(h, -1)
        return np.unpackbits(rows, axis=1)[:, :w, None]
    count = w * h * channels
    assert length == count * np.dtype(dtype).itemsize
    return np.frombuffer(data[offset:offset + count * np.dtype(dtype).itemsize], dtype).reshape(h, w, channels)


def jxrencoded_fixtures():
    """Fixed-point, half-float, float, 16-bit premultiplied, 1-bit, deeper CMYK and n-channel JPEG XR
    layouts, coded by jxrlib's encoder (jxr_encode_rows.c) from numpy samples. JxrDecApp decodes each file to a
    TIFF of the same layout; numpy applies the decoder's conversions to those samples: fixed point
    scaled by 2^-13 or 2^-24, halves and floats as they are, colours sRGB-encoded (linear for
    128bppPRGBAFloat), alpha linear; 16-bit samples shifted right by 8; a clear bit white; CMYK to RGB;
    the first three of n channels as red, green and blue; then alpha premultiplied, or colours clamped
    to it for the premultiplied layouts."""
    tool = build_tool("jxr_encode_rows", *subprocess.check_output(["pkg-config", "--cflags", "--libs", "libjxr"],
                                                                   text=True).split())
    rng = np.random.default_rng(13)
    # Two macroblocks each way, the second ones partly outside the image; lossless random samples
    # do not compress, so the pictures are small.
    w, h = 19, 17
    opaque = np.full((h, w), 255, np.uint32)

    def coded(name, guid_byte, samples, pixel_bits, dtype, channels, alpha_mode="0"):
        """Codes the rows, and returns JxrDecApp's samples of the file."""
        path = os.path.join(OUT, name + ".jxr")
        subprocess.run([tool, guid_byte, str(w), str(h), str(pixel_bits), path, alpha_mode],
                       input=samples.tobytes(), check=True)
        tif = os.path.join(TMP, name + ".tif")
        subprocess.check_call(["JxrDecApp", "-i", path, "-o", tif], stdout=subprocess.DEVNULL)
        return tiff_samples(tif, w, h, dtype, channels)

    # Colours a little outside 0..1 on both sides, so that clamping is exercised.
    floats = lambda channels: rng.uniform(-0.1, 1.2, (h, w, channels)).astype(np.float32)
    alpha8 = lambda f: np.floor(np.clip(f.astype(np.float32) * np.float32(255), 0, 255) + 0.5).astype(np.uint32)

    def write_floats(name, f, premultiplied=False, linear=False):
        colour = alpha8 if linear else srgb8
        if f.shape[2] == 1:
            v = srgb8(f[..., 0])
            write_argb(name, pack_argb(opaque, v, v, v))
            return
        r, g, b = (colour(f[..., i]) for i in range(3))
        if f.shape[2] == 3:
            write_argb(name, pack_argb(opaque, r, g, b))
            return
        a = alpha8(f[..., 3])
        if premultiplied:
            write_argb(name, pack_argb(a, np.minimum(a, r), np.minimum(a, g), np.minimum(a, b)))
        else:
            write_argb(name, pack_argb(a, (r * a) >> 8, (g * a) >> 8, (b * a) >> 8))

    # Fixed point: 16-bit samples of 13 fraction bits, 32-bit ones of 24; the padded 64-bit RGB keeps
    # a fourth, unused sample.
    for name, guid_byte, channels, padded, bits, alpha_mode in (
            ("jxr_grey16fixed", "13", 1, 1, 16, "0"), ("jxr_rgb48fixed", "12", 3, 3, 16, "0"),
            ("jxr_rgba64fixed", "1d", 4, 4, 16, "3"), ("jxr_rgb64fixed", "40", 3, 4, 16, "0"),
            ("jxr_grey32fixed", "3f", 1, 1, 32, "0"), ("jxr_rgb96fixed", "18", 3, 3, 32, "0"),
            ("jxr_rgba128fixed", "1e", 4, 4, 32, "3")):
        fraction = 13 if bits == 16 else 24
        samples = np.round(floats(padded) * (1 << fraction)).astype(f"<i{bits // 8}")
        decoded = coded(name, guid_byte, samples, bits * padded, f"<i{bits // 8}", channels, alpha_mode)
        write_floats(name, np.ldexp(decoded.astype(np.float64), -fraction).astype(np.float32))
    # Half floats, the RGBA one with its alpha in a separate plane (colours then scaled with rounding).
    for name, guid_byte, channels, padded, alpha_mode in (
            ("jxr_grey16half", "3e", 1, 1, "0"), ("jxr_rgb48half", "3b", 3, 3, "0"),
            ("jxr_rgb64half", "42", 3, 4, "0"), ("jxr_rgba64half_planar", "3a", 4, 4, "2")):
        decoded = coded(name, guid_byte, floats(padded).astype("<f2"), 16 * padded, "<f2", channels, alpha_mode)
        f = decoded.astype(np.float32)
        if alpha_mode != "2":
            write_floats(name, f)
            continue
        a = alpha8(f[..., 3])
        rounded = lambda c: (c * a + ((c * a) >> 8) + 1) >> 8
        write_argb(name, pack_argb(a, *(rounded(srgb8(f[..., i])) for i in range(3))))
    # Floats: RGB, RGBA, and premultiplied RGBA whose colours stay linear.
    for name, guid_byte, channels, padded, alpha_mode, premultiplied in (
            ("jxr_rgb128float", "1b", 3, 4, "0", False), ("jxr_rgba128float", "19", 4, 4, "3", False),
            ("jxr_prgba128float", "1a", 4, 4, "3", True)):
        decoded = coded(name, guid_byte, floats(padded).astype("<f4"), 32 * padded, "<f4", channels, alpha_mode)
        write_floats(name, decoded, premultiplied, linear=premultiplied)
    # 16-bit premultiplied RGBA: samples shifted right by 8, colours clamped to their alpha.
    decoded = coded("jxr_prgba64", "17", rng.integers(0, 65536, (h, w, 4)).astype("<u2"), 64, "<u2", 4, "3")
    r, g, b, a = (decoded[..., i].astype(np.uint32) >> 8 for i in range(4))
    write_argb("jxr_prgba64", pack_argb(a, np.minimum(a, r), np.minimum(a, g), np.minimum(a, b)))
    # One bit a pixel: a clear bit is white.
    bits = rng.integers(0, 2, (h, w)).astype(np.uint8)
    decoded = coded("jxr_blackwhite", "05", np.packbits(bits, axis=1), 1, None, 1)
    assert (decoded[..., 0] == bits).all()
    v = np.where(decoded[..., 0] == 0, 255, 0).astype(np.uint32)
    write_argb("jxr_blackwhite", pack_argb(opaque, v, v, v))
    # CMYK of 16 bits, and CMYK of 8 and 16 bits with interleaved alpha.
    cmyk_rgb = lambda s: [np.maximum(0, 255 - s[..., i].astype(np.int64) - s[..., 3]).astype(np.uint32)
                          for i in range(3)]
    decoded = coded("jxr_cmyk64", "1f", rng.integers(0, 65536, (h, w, 4)).astype("<u2"), 64, "<u2", 4)
    write_argb("jxr_cmyk64", pack_argb(opaque, *cmyk_rgb(decoded >> 8)))
    for name, guid_byte, dtype, shift in (("jxr_cmyka40", "2c", "u1", 0), ("jxr_cmyka80", "2d", "<u2", 8)):
        top = 256 if shift == 0 else 65536
        samples = rng.integers(0, top, (h, w, 5)).astype(dtype)
        decoded = coded(name, guid_byte, samples, 5 * 8 * np.dtype(dtype).itemsize, dtype, 5, "3") >> shift
        a = decoded[..., 4].astype(np.uint32)
        write_argb(name, pack_argb(a, *((c * a) >> 8 for c in cmyk_rgb(decoded))))
    # N channels of 8 and 16 bits (JxrDecApp decodes none of them with alpha).
    for name, guid_byte, channels, dtype in (("jxr_3channels24", "20", 3, "u1"), ("jxr_5channels40", "22", 5, "u1"),
                                             ("jxr_4channels64", "27", 4, "<u2")):
        top = 256 if dtype == "u1" else 65536
        samples = rng.integers(0, top, (h, w, channels)).astype(dtype)
        decoded = coded(name, guid_byte, samples, channels * 8 * np.dtype(dtype).itemsize, dtype, channels)
        decoded = decoded.astype(np.uint32) >> (0 if dtype == "u1" else 8)
        write_argb(name, pack_argb(opaque, decoded[..., 0], decoded[..., 1], decoded[..., 2]))
    # Luma and chroma at 4:2:0, 4:2:2 and 4:4:4, which the decoder refuses (JxrDecApp decodes none of
    # them): one macroblock each, rows sized by the library's bits for a unit of the layout.
    for name, guid_byte, pixel_bits in (("jxr_ycc420", "44", 48), ("jxr_ycc422", "45", 32), ("jxr_ycc444", "48", 24)):
        samples = rng.integers(0, 256, 16 * 16 * pixel_bits // 8).astype(np.uint8)
        subprocess.run([tool, guid_byte, "16", "16", str(pixel_bits), os.path.join(OUT, name + ".jxr")],
                       input=samples.tobytes(), check=True)


# ---- Row procedures and half-size levels -----------------------------------------------------------

EXPAND5 = np.array([0] + [8 * i + 7 for i in range(1, 32)], np.uint32)
EXPAND5[12], EXPAND5[28] = EXPAND5[11], EXPAND5[27]
DITHER = np.array([[7, 0, 5, 1], [2, 6, 4, 3], [4, 3, 7, 2], [0, 6, 1, 5]], np.uint32)


def random_premultiplied(rng, n):
    a = rng.integers(0, 256, n).astype(np.uint32)
    a[: n // 8] = 0
    a[n // 8 : n // 4] = 255
    c = [(rng.integers(0, 256, n).astype(np.uint32) * a) // 255 for _ in range(3)]
    return pack_argb(a, *c)


def rows_fixtures():
    """rowprocs.bin: n, then n sources, n destinations, the over results, the 32-to-16 dithers of the
    sources at x = i, y = 5, the blended dithers over 16-bit destinations, those destinations, n 16-bit
    words and their expansions (uint32 words, little-endian)."""
    rng = np.random.default_rng(3)
    n = 256
    src = random_premultiplied(rng, n)
    dst = random_premultiplied(rng, n)
    a = src >> 24
    keep = 256 - a
    low = (src & 0x00FF00FF) + ((((dst & 0x00FF00FF) * keep) >> 8) & 0x00FF00FF)
    high = (src & 0xFF00FF00) + ((((dst >> 8) & 0x00FF00FF) * keep) & 0xFF00FF00)
    over = np.where(a == 0, dst, np.where(a == 255, src, (low | high) & 0xFFFFFFFF)).astype(np.uint32)
    x = np.arange(n)
    t = DITHER[5 & 3, x & 3]
    q = lambda v: np.minimum(v, 31)
    chan = lambda w, s: (w >> s) & 255
    dither = (q((chan(src, 16) + t) >> 3) << 10) | (q((chan(src, 8) + t) >> 3) << 5) | q((chan(src, 0) + t) >> 3)
    dst16 = rng.integers(0, 32768, n).astype(np.uint32)
    blend = lambda d5, c: q((t + ((EXPAND5[d5] * keep) >> 8) + c) >> 3)
    blended = (blend((dst16 >> 10) & 31, chan(src, 16)) << 10) | (blend((dst16 >> 5) & 31, chan(src, 8)) << 5) | \
        blend(dst16 & 31, chan(src, 0))
    blended = np.where(a == 0, dst16, np.where(a == 255, dither, blended)).astype(np.uint32)
    words = rng.integers(0, 32768, n).astype(np.uint32)
    expanded = 0xFF000000 | (EXPAND5[(words >> 10) & 31] << 16) | (EXPAND5[(words >> 5) & 31] << 8) | EXPAND5[words & 31]
    with open(os.path.join(OUT, "rowprocs.bin"), "wb") as f:
        f.write(struct.pack("<I", n))
        for arr in (src, dst, over, dither, blended, dst16, words, expanded):
            f.write(arr.astype("<u4").tobytes())
    """levels.bin: width, height, the picture, then its 2 x 2 averages at half and quarter size."""
    w, h = 16, 12
    picture = random_premultiplied(rng, w * h).reshape(h, w)

    def half(p):
        c = [(p >> s) & 255 for s in (0, 8, 16, 24)]
        avg = [(ch[0::2, 0::2] + ch[1::2, 0::2] + ch[0::2, 1::2] + ch[1::2, 1::2]) >> 2 for ch in c]
        return (avg[3] << 24) | (avg[2] << 16) | (avg[1] << 8) | avg[0]

    l1 = half(picture)
    l2 = half(l1)
    with open(os.path.join(OUT, "levels.bin"), "wb") as f:
        f.write(struct.pack("<II", w, h))
        for arr in (picture, l1, l2):
            f.write(arr.astype("<u4").tobytes())


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    which = sys.argv[1:] or ["png", "gif", "jpeg", "jpegfilter", "jxr", "jxrdeep", "jxrpacked", "jxrencoded", "rows"]
    for kind in which:
        globals()[kind + "_fixtures"]()
