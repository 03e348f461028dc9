#!/usr/bin/env python3
"""Expected results of the bitmap pixel operations, computed independently with numpy from their
formulas, written to fixtures/bitmap_ops.tables. Run from this folder: python3 make_bitmap_ops_tables.py

Each line of the output is `name: word word ...` (hexadecimal 32-bit words, or decimal scalars)."""
import math
import os
import numpy as np

W, H = 16, 8
OUT = {}


def emit(name, words):
    OUT[name] = [int(w) & 0xFFFFFFFF for w in np.asarray(words, dtype=np.int64).ravel()]


def words_of(a, r, g, b):
    return (a.astype(np.int64) << 24) | (r.astype(np.int64) << 16) | (g.astype(np.int64) << 8) | b.astype(np.int64)


def channels(words):
    w = np.asarray(words, dtype=np.int64)
    return (w >> 24) & 255, (w >> 16) & 255, (w >> 8) & 255, w & 255


def scale(words, factor):
    """Every channel times factor/255, rounded: t = c * f; (t + ((t + 127) >> 8) + 128) >> 8."""
    w = np.asarray(words, dtype=np.int64)
    f = np.asarray(factor, dtype=np.int64) & 255
    out = np.zeros_like(w)
    for shift in (0, 8, 16, 24):
        t = ((w >> shift) & 255) * f
        out |= ((t + ((t + 127) >> 8) + 128) >> 8) << shift
    return np.where(f == 0, 0, np.where(f == 255, w, out))


def unpremultiply(words):
    """Colour times 65280 // alpha, rounded; a channel above its alpha spills into the next (added)."""
    w = np.asarray(words, dtype=np.int64)
    a = (w >> 24) & 255
    factor = np.where(a > 0, 65280 // np.maximum(a, 1), 0)
    out = a << 24
    for shift in (16, 8, 0):
        out = out + ((((w >> shift) & 255) * factor + 127) >> 8 << shift)
    out &= 0xFFFFFFFF
    return np.where((w == 0) | (a == 255), w, out)


rng = np.random.default_rng(2026)


def premultiplied_pixels():
    a = rng.integers(0, 256, W * H)
    a[:4] = [0, 255, 1, 128]
    r, g, b = (np.minimum(rng.integers(0, 256, W * H), a) for _ in range(3))
    return words_of(a, r, g, b)


def opaque_pixels():
    return words_of(np.full(W * H, 255), *(rng.integers(0, 256, W * H) for _ in range(3)))


SRC_T, DST_T, SRC_O, DST_O = premultiplied_pixels(), premultiplied_pixels(), opaque_pixels(), opaque_pixels()
for name, words in (("transparentA", SRC_T), ("transparentB", DST_T), ("opaqueA", SRC_O), ("opaqueB", DST_O)):
    emit("input/" + name, words)


def stored(straight, alpha, opaque):
    colour = np.asarray(straight, dtype=np.int64) | 0xFF000000
    return colour if opaque else scale(colour, alpha)


def unpm(words, opaque):
    return np.asarray(words, dtype=np.int64) if opaque else unpremultiply(words)


# Colour transform: multipliers 8.8, offsets in channel units; tables clamp(floor((o*256 + i*m)/256)).
def table(m, o):
    return np.clip((o * 256 + np.arange(256) * m) >> 8, 0, 255)


def color_transform(words, opaque, am, ao, rm, ro, gm, go, bm, bo):
    w = np.asarray(words, dtype=np.int64)
    if rm == gm == bm == 256 and ro == go == bo == ao == 0:
        f = min(max(am, 0), 256)
        return ((f * ((w >> 8) & 0x00FF00FF)) & 0xFF00FF00) | (((f * (w & 0x00FF00FF)) >> 8) & 0x00FF00FF)
    ta, tr, tg, tb = table(am, ao), table(rm, ro), table(gm, go), table(bm, bo)
    ta[0] = 0
    a, r, g, b = channels(w)
    if am >= 256 and ao >= 0 and opaque:
        return words_of(ta[a], tr[r], tg[g], tb[b])
    recip = np.array([0] + [65280 // i for i in range(1, 256)])
    na = ta[a]

    def chan(t, c):
        u = np.where(a < 255, ((c * recip[a]) & 0xFFFF) // 256, c)
        return ((na + 1) * t[u]) >> 8

    return np.where(na == 0, 0, words_of(na, chan(tr, r), chan(tg, g), chan(tb, b)))


TRANSFORMS = {
    "alphaHalf": (128, 0, 256, 0, 256, 0, 256, 0),
    "offsets": (256, 0, 256, 40, 200, -30, 300, 10),
    "alphaDown": (200, -10, 256, 0, 128, 5, 256, 0),
    "alphaUp": (300, 20, 100, 0, 256, 0, 256, -20),
}
for name, t in TRANSFORMS.items():
    emit("colorTransform/%s/params" % name, t)
    emit("colorTransform/%s/transparent" % name, color_transform(SRC_T, False, *t))
    emit("colorTransform/%s/opaque" % name, color_transform(SRC_O, True, *t))

# copyChannel: byte of the un-premultiplied source into the un-premultiplied destination, stored again.
SHIFTS = {1: 16, 2: 8, 4: 0, 8: 24}
for sc, dc in ((1, 4), (8, 1), (2, 8), (4, 3), (5, 2)):
    for kind, (src, dst, opaque) in {"transparent": (SRC_T, DST_T, False), "opaque": (SRC_O, DST_O, True),
                                     "mixed": (SRC_T, DST_O, True)}.items():
        s = unpm(src, kind == "opaque")
        d = unpm(dst, opaque)
        v = (s >> SHIFTS[sc]) & 255 if sc in SHIFTS else np.zeros_like(s)
        if dc in SHIFTS:
            d = (d & ~(255 << SHIFTS[dc]) & 0xFFFFFFFF) | (v << SHIFTS[dc])
        emit("copyChannel/%d-%d/%s" % (sc, dc, kind), stored(d, d >> 24, opaque))

# merge: ((s*m + d*(256-m)) >> 8) & 255 per channel, multipliers unclamped.
for ms in ((256, 256, 256, 256), (0, 0, 0, 0), (128, 64, 200, 100), (300, -20, 512, 256)):
    for kind, (src, dst, so, do) in {"transparent": (SRC_T, DST_T, False, False),
                                     "opaque": (SRC_O, DST_O, True, True)}.items():
        sa, sr, sg, sb = channels(unpm(src, so))
        da, dr, dg, db = channels(unpm(dst, do))
        mix = [((s * m + d * (256 - m)) >> 8) & 255 for s, d, m in zip((sr, sg, sb, sa), (dr, dg, db, da), ms)]
        straight = words_of(np.zeros_like(sa), mix[0], mix[1], mix[2])
        emit("merge/%d_%d_%d_%d/%s" % (ms + (kind,)), stored(straight, mix[3], do))

# paletteMap: table lookups of the un-premultiplied source, summed with wrapping.
RED_TABLE = [(i * 0x010000 + (0x0100 if i > 200 else 0)) & 0xFFFFFFFF for i in range(256)]
ALPHA_TABLE = [((255 - i) << 24) for i in range(256)]
emit("paletteMap/redTable", RED_TABLE)
emit("paletteMap/alphaTable", ALPHA_TABLE)
for kind, (src, so, do) in {"transparent": (SRC_T, False, False), "opaque": (SRC_O, True, True)}.items():
    a, r, g, b = channels(unpm(src, so))
    for tables in ("red", "redAlpha"):
        rr = np.array(RED_TABLE)[r]
        aa = np.array(ALPHA_TABLE)[a] if tables == "redAlpha" else a << 24
        v = (rr + (g << 8) + b + aa) & 0xFFFFFFFF
        emit("paletteMap/%s/%s" % (tables, kind), stored(v, v >> 24, do))

# threshold: raw stored source AND mask against threshold AND mask.
OPS = [lambda v, t: v < t, lambda v, t: v > t, lambda v, t: v == t, lambda v, t: v != t,
       lambda v, t: v <= t, lambda v, t: v >= t]
for op in range(6):
    for copy in (0, 1):
        thr, colour, mask = 0x80000000, 0xFF00FF00, 0xFF000000
        v = SRC_T & mask
        passed = OPS[op](v, thr & mask)
        out = np.where(passed, colour, SRC_T if copy else DST_T)
        emit("threshold/%d/%d/result" % (op, copy), out)
        emit("threshold/%d/%d/count" % (op, copy), [int(passed.sum())])

# compare: differences of un-premultiplied words, stored premultiplied into a transparent bitmap.
def compare(t_words, u_words, t_opaque, u_opaque):
    t = np.asarray(t_words, dtype=np.int64) | (0xFF000000 if t_opaque else 0)
    u = np.asarray(u_words, dtype=np.int64) | (0xFF000000 if u_opaque else 0)
    same = t == u
    tu, uu = unpm(t, t_opaque), unpm(u, u_opaque)
    ta, tr, tg, tb = channels(tu)
    ua, ur, ug, ub = channels(uu)
    colour_diff = (tu & 0xFFFFFF) != (uu & 0xFFFFFF)
    v = np.where(colour_diff, words_of(np.full_like(ta, 255), (tr - ur) & 255, (tg - ug) & 255, (tb - ub) & 255),
                 (((ta - ua) & 255) << 24) | 0xFFFFFF)
    return np.where(same, 0, scale(v | 0xFF000000, v >> 24))


ALPHA_ONLY = (SRC_T & 0x00FFFFFF) | (np.minimum((SRC_T >> 24) + 3, 255) << 24)
emit("input/alphaOnly", ALPHA_ONLY)
emit("compare/transparent", compare(SRC_T, DST_T, False, False))
emit("compare/opaque", compare(SRC_O, DST_O, True, True))
emit("compare/alphaOnly", compare(SRC_T, ALPHA_ONLY, False, False))


# noise: the minimal standard generator, one draw per selected channel.
def msg_next(s):
    s = 16807 * (s % 127773) - 2836 * (s // 127773)
    return s + 2147483647 if s < 1 else s


def noise(seed, low, high, options, grey, opaque):
    s = 1 if seed == 0 else seed
    if s & 0xFFFFFFFF > 0x7FFFFFFE:
        s = 0x7FFFFFFE
    rng_range = high - low + 1
    out = []

    def draw():
        nonlocal s
        s = msg_next(s)
        return low + s % rng_range

    for _ in range(W * H):
        r = g = b = 0
        if grey:
            r = g = b = draw()
        else:
            r = draw() if options & 1 else 0
            g = draw() if options & 2 else 0
            b = draw() if options & 4 else 0
        colour = 0xFF000000 | r << 16 | g << 8 | b
        if opaque:
            out.append(colour)
        else:
            out.append(int(scale(colour, draw() if options & 8 else 255)))
    return out


for seed, low, high, options, grey in ((0, 0, 255, 7, 0), (12345, 10, 200, 15, 0), (-5, 0, 255, 8, 1),
                                       (99, 50, 50, 3, 0), (7, 0, 255, 0, 0)):
    for kind in ("transparent", "opaque"):
        emit("noise/%d_%d_%d_%d_%d/%s" % (seed, low, high, options, grey, kind),
             noise(seed, low, high, options, grey, kind == "opaque"))

# pixelDissolve: the Galois LFSR over the clip, (0, 0) first and uncounted.
TAPS = [0, 0, 0x3, 0x6, 0xC, 0x14, 0x30, 0x60, 0xB8, 0x110, 0x240, 0x500, 0xCA0, 0x1B00, 0x3500, 0x6000,
        0xB400, 0x12000, 0x20400, 0x72000, 0x90000, 0x140000, 0x300000, 0x420000, 0xD80000, 0x1200000,
        0x3880000, 0x7200000, 0x9000000, 0x14000000, 0x32800000, 0x48000000, 0xA3000000]


def dissolve_order(w, h, seed, count):
    bx = (w - 1).bit_length()
    mask = TAPS[bx + (h - 1).bit_length()]
    state = seed if seed else mask
    order = [(0, 0)]
    counted = 0
    while counted < count:
        x, y = state & ((1 << bx) - 1), state >> bx
        if x < w and y < h:
            order.append((x, y))
            counted += 1
        state = (state >> 1) ^ (mask if state & 1 else 0)
    return order, state


for seed, count in ((0, 0), (0, 40), (1234, 60), (0, 127), (77, 300)):
    order, state = dissolve_order(12, 6, seed, count)  # the clip of a 12 x 6 source rectangle
    emit("dissolve/%d_%d/order" % (seed, count), [x | y << 16 for x, y in order])
    emit("dissolve/%d_%d/state" % (seed, count), [state])


# perlinNoise: the SVG 1.1 feTurbulence reference code with the differences of this implementation
# (lattice position rounded to nearest, no half-pixel offset, zero gradients kept, channel clamping).
def perlin(seed, base_x, base_y, octaves, stitch, fractal, options, grey, opaque, offsets):
    BS, PN = 256, 4096
    s = seed if seed > 0 else 1 - int(math.fmod(seed, 0x7FFFFFFE))
    s = min(s, 0x7FFFFFFE)
    lattice = [0] * (BS + BS + 2)
    grad = [[[0.0, 0.0] for _ in range(BS + BS + 2)] for _ in range(4)]
    for k in range(4):
        for i in range(BS):
            lattice[i] = i
            g = []
            for _ in range(2):
                s = msg_next(s)
                g.append(((s % (BS + BS)) - BS) / BS)
            n = math.sqrt(g[0] * g[0] + g[1] * g[1])
            grad[k][i] = [g[0] / n, g[1] / n] if n else [0.0, 0.0]
    for i in range(BS - 1, 0, -1):
        s = msg_next(s)
        j = s % BS
        lattice[i], lattice[j] = lattice[j], lattice[i]
    for i in range(BS + 2):
        lattice[BS + i] = lattice[i]
        for k in range(4):
            grad[k][BS + i] = list(grad[k][i])
    fx = 1 / abs(base_x) if base_x else 0.0
    fy = 1 / abs(base_y) if base_y else 0.0
    sw = sh = wx = wy = 0
    if stitch:
        def fit(f, size):
            if not f:
                return f
            lo, hi = math.floor(f * size) / size, math.ceil(f * size) / size
            return lo if (f / lo if lo else math.inf) < hi / f else hi
        fx, fy = fit(fx, W), fit(fy, H)
        sw, sh = round(fx * W), round(fy * H)
        wx, wy = sw + PN, sh + PN
    colour_bits = [1] if grey else [b for b in (1, 2, 4) if options & b]
    alpha_channel = (not opaque) and bool(options & 8)
    count = len(colour_bits) + (1 if alpha_channel else 0)
    out = []
    for y in range(H):
        for x in range(W):
            sums = [0.0] * count
            csw, csh, cwx, cwy = sw, sh, wx, wy
            for o in range(octaves):
                sc = 2 ** o
                tx = (x + offsets[o][0]) * fx * sc + PN
                ty = (y + offsets[o][1]) * fy * sc + PN
                bx0 = round(tx - 0.5)
                by0 = round(ty - 0.5)
                rx0, ry0 = tx - bx0, ty - by0
                rx1, ry1 = rx0 - 1, ry0 - 1
                bx1, by1 = bx0 + 1, by0 + 1
                if stitch:
                    bx0 -= csw if bx0 >= cwx else 0
                    bx1 -= csw if bx1 >= cwx else 0
                    by0 -= csh if by0 >= cwy else 0
                    by1 -= csh if by1 >= cwy else 0
                bx0, bx1, by0, by1 = bx0 & 255, bx1 & 255, by0 & 255, by1 & 255
                i, j = lattice[bx0], lattice[bx1]
                b00, b10, b01, b11 = lattice[i + by0], lattice[j + by0], lattice[i + by1], lattice[j + by1]
                sx = rx0 * rx0 * (3 - 2 * rx0)
                sy = ry0 * ry0 * (3 - 2 * ry0)
                for n in range(count):
                    q = grad[n]
                    u, v = rx0 * q[b00][0] + ry0 * q[b00][1], rx1 * q[b10][0] + ry0 * q[b10][1]
                    a = u + sx * (v - u)
                    u, v = rx0 * q[b01][0] + ry1 * q[b01][1], rx1 * q[b11][0] + ry1 * q[b11][1]
                    b = u + sx * (v - u)
                    nz = a + sy * (b - a)
                    sums[n] += (255 / sc) * (nz if fractal else abs(nz))
                if stitch:
                    csw, csh = csw * 2, csh * 2
                    cwx, cwy = 2 * cwx - PN, 2 * cwy - PN
            vals = [(round(v + 255) >> 1) if fractal else round(v) for v in sums]
            alpha = min(max(vals[-1], 0), 255) if alpha_channel else 255
            rgb = {1: 0, 2: 0, 4: 0}
            if grey:
                rgb = {1: vals[0], 2: vals[0], 4: vals[0]}
            else:
                for n, bit in enumerate(colour_bits):
                    rgb[bit] = vals[n]
            r, g, b = (min(max(rgb[k], 0), alpha) for k in (1, 2, 4))
            out.append(alpha << 24 | r << 16 | g << 8 | b)
    return out


PERLIN_CASES = {
    "turbulence": (42, 7.0, 5.0, 2, False, False, 7, False, True, [(0, 0), (0, 0)]),
    "fractalAlpha": (-17, 6.5, 9.0, 3, False, True, 15, False, False, [(1.5, -2), (0, 3), (4, 0)]),
    "stitchedGrey": (5, 5.0, 3.0, 2, True, True, 7, True, True, [(0, 0), (0, 0)]),
    "blueOnly": (1000, 4.0, 4.0, 1, False, False, 4, False, True, [(0, 0)]),
    "zeroBase": (3, 0.0, 0.0, 2, False, True, 15, False, False, [(0, 0), (0, 0)]),
}
for name, case in PERLIN_CASES.items():
    emit("perlin/%s/params" % name, [case[0] & 0xFFFFFFFF])
    emit("perlin/%s" % name, perlin(*case))

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "..", "fixtures", "bitmap_ops.tables"), "w") as f:
    f.write("# generated by oracle/make_bitmap_ops_tables.py, do not edit\n")
    for name, words in OUT.items():
        f.write(name + ": " + " ".join("%x" % w for w in words) + "\n")


def first_zero_gradient():
    """The first seed whose gradient tables draw (256, 256), a vector of length 0: seed, table, index."""
    for seed in range(1, 100000):
        s = seed
        for k in range(4):
            for i in range(256):
                s = msg_next(s)
                gx = s % 512
                s = msg_next(s)
                if gx == 256 and s % 512 == 256:
                    return seed, k, i
    return 0, 0, 0


with open(os.path.join(here, "..", "fixtures", "bitmap_ops.tables"), "a") as f:
    f.write("perlin/zeroGradient: " + " ".join("%x" % v for v in first_zero_gradient()) + "\n")
