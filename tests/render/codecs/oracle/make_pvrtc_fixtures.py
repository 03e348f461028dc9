#!/usr/bin/env python3
"""Writes the PVRTC fixtures of the block decoder tests: pseudo-random 4-bit-per-pixel PVRTC blocks and
the pixels this separate decoder makes of them. No free PVRTC decoder exists, so this one is written
from the format's definition (the published reference decompressor's arithmetic), apart from the
engine's: it works word by word over the whole grid, as that decompressor does, where the engine works
pixel by pixel. Run once; its outputs are committed:

    python3 tests/render/codecs/oracle/make_pvrtc_fixtures.py tests/render/codecs/fixtures
"""
import random
import struct
import sys


def twiddle(grid_h, grid_w, y, x):
    # Bit k of y at 2k, bit k of x at 2k + 1, below log2 of the smaller side; the rest above.
    out, k = 0, 0
    while (1 << k) < min(grid_h, grid_w):
        out |= ((y >> k) & 1) << (2 * k)
        out |= ((x >> k) & 1) << (2 * k + 1)
        k += 1
    rest = (x if grid_h <= grid_w else y) >> k
    return out | rest << (2 * k)


def colour_a(w):
    if w & 0x8000:
        return [(w & 0x7C00) >> 10, (w & 0x3E0) >> 5, (w & 0x1E) | ((w & 0x1E) >> 4), 0xF]
    return [((w & 0xF00) >> 7) | ((w & 0xF00) >> 11), ((w & 0xF0) >> 3) | ((w & 0xF0) >> 7),
            ((w & 0xE) << 1) | ((w & 0xE) >> 2), (w & 0x7000) >> 11]


def colour_b(w):
    if w & 0x80000000:
        return [(w & 0x7C000000) >> 26, (w & 0x3E00000) >> 21, (w & 0x1F0000) >> 16, 0xF]
    return [((w & 0xF000000) >> 23) | ((w & 0xF000000) >> 27), ((w & 0xF00000) >> 19) | ((w & 0xF00000) >> 23),
            ((w & 0xF0000) >> 15) | ((w & 0xF0000) >> 19), (w & 0x70000000) >> 27]


def interpolate(p, q, r, s):
    """The 4 x 4 upscaled colours between four block colours, in 8 bits, indexed [y][x]."""
    out = [[None] * 4 for _ in range(4)]
    hp = [c * 4 for c in p]
    hr = [c * 4 for c in r]
    q_minus_p = [b - a for a, b in zip(p, q)]
    s_minus_r = [b - a for a, b in zip(r, s)]
    for x in range(4):
        result = [4 * c for c in hp]
        dy = [b - a for a, b in zip(hp, hr)]
        for y in range(4):
            out[y][x] = [(result[0] >> 6) + (result[0] >> 1), (result[1] >> 6) + (result[1] >> 1),
                         (result[2] >> 6) + (result[2] >> 1), (result[3] >> 4) + result[3]]
            result = [a + b for a, b in zip(result, dy)]
        hp = [a + b for a, b in zip(hp, q_minus_p)]
        hr = [a + b for a, b in zip(hr, s_minus_r)]
    return out


def decode(data, width, height):
    gw, gh = max(2, width // 4), max(2, height // 4)
    words = [struct.unpack_from('<II', data, 8 * i) for i in range(len(data) // 8)]

    def word(bx, by):
        return words[twiddle(gh, gw, by % gh, bx % gw)]

    pixels = [0] * (width * height)
    for wy in range(-1, gh - 1):
        for wx in range(-1, gw - 1):
            quad = [word(wx, wy), word(wx + 1, wy), word(wx, wy + 1), word(wx + 1, wy + 1)]
            up_a = interpolate(*[colour_a(c) for _, c in quad])
            up_b = interpolate(*[colour_b(c) for _, c in quad])
            for y in range(4):
                for x in range(4):
                    px, py = (wx * 4 + x + 2) % (gw * 4), (wy * 4 + y + 2) % (gh * 4)
                    if px >= width or py >= height:
                        continue
                    modulation, colour = word(px // 4, py // 4)
                    value = (modulation >> (2 * (4 * (py % 4) + px % 4))) & 3
                    punch = colour & 1
                    weight = ([0, 4, 4, 8] if punch else [0, 3, 5, 8])[value]
                    a, b = up_a[y][x], up_b[y][x]
                    c = [(a[i] * (8 - weight) + b[i] * weight) // 8 for i in range(4)]
                    if punch and value == 2:
                        c[3] = 0
                    pixels[py * width + px] = c[3] << 24 | c[0] << 16 | c[1] << 8 | c[2]
    return pixels


def main(out_dir):
    rng = random.Random(2026)
    for width, height in [(32, 32), (32, 8), (8, 32), (4, 4), (1, 1), (2, 8)]:
        blocks = max(2, width // 4) * max(2, height // 4)
        data = bytes(rng.getrandbits(8) for _ in range(8 * blocks))
        name = f'{out_dir}/pvrtc_{width}x{height}'
        with open(name + '.pvrtc', 'wb') as f:
            f.write(data)
        with open(name + '.argb', 'wb') as f:
            f.write(struct.pack(f'<{width * height}I', *decode(data, width, height)))


if __name__ == '__main__':
    main(sys.argv[1])
