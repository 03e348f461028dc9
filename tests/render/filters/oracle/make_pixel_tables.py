#!/usr/bin/python3
"""Writes fixtures/pixel.txt: the colour matrix (ImageMagick -color-matrix on straight colour for the
float path; numpy for the integer and alpha-only paths), the convolution (ImageMagick -morphology
Convolve with edge or constant virtual pixels) and the displacement map (numpy, four modes). Run with
/usr/bin/python3 and ImageMagick installed; commit the result."""

import math
import os
import subprocess

import numpy as np

import filter_model as fm

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "fixtures", "pixel.txt")
CONVERT = "/usr/bin/convert"


def magick_rgba(words, w, h, args):
    """ImageMagick over straight 0xAARRGGBB words; returns words."""
    ch = fm.unpack(words).reshape(-1, 4)
    raw = np.stack([ch[:, 1], ch[:, 2], ch[:, 3], ch[:, 0]], axis=-1).astype(np.uint8).tobytes()
    out = subprocess.run([CONVERT, "-size", "%dx%d" % (w, h), "-depth", "8", "rgba:-"] + args + ["-depth", "8", "rgba:-"],
                         input=raw, capture_output=True, check=True).stdout
    o = np.frombuffer(out, dtype=np.uint8).reshape(h, w, 4).astype(np.int64)
    return (o[..., 3] << 24) | (o[..., 0] << 16) | (o[..., 1] << 8) | o[..., 2]


def f32(v):
    return float(np.float32(v))


def matrix_path(m):
    if m[0] == 1 and m[6] == 1 and m[12] == 1 and 0 <= m[18] <= 1 and all(
            m[i] == 0 for i in range(20) if i not in (0, 6, 12, 18)):
        return "alpha"
    for r in range(4):
        row = m[5 * r:5 * r + 4]
        p, n, o = sum(v for v in row if v > 0), sum(v for v in row if v < 0), m[5 * r + 4]
        if 2048 * p + 4 * max(o, 0) > 32000 or 2048 * n + 4 * min(o, 0) < -32000:
            return "float"
    return "int"


def matrix_pixel(m, pixel, premultiplied_source, premultiplied_target):
    path = matrix_path(m)
    if path == "alpha":
        k = int(math.trunc(float(np.float32(m[18]) * np.float32(256.0))))
        return sum(((((pixel >> s) & 255) * k) >> 8) << s for s in (0, 8, 16, 24))
    s = fm.unpremultiply(pixel) if premultiplied_source else pixel
    clamp = lambda v: min(max(v, 0), 255)
    if s == 0:
        z = 0xFF000000 | clamp(fm.lrint(m[4])) << 16 | clamp(fm.lrint(m[9])) << 8 | clamp(fm.lrint(m[14]))
        return fm.argb_scale(z, clamp(fm.lrint(m[19]))) if premultiplied_target else z
    chans = [(s >> 16) & 255, (s >> 8) & 255, s & 255, s >> 24]
    if path == "int":
        im = [fm.lrint(f32(f32(v) * 2048.0)) for v in m]
        v = [sum(chans[c] * im[5 * r + c] for c in range(4)) + im[5 * r + 4] for r in range(4)]
        ch = lambda x: 0 if x < 0 else 255 if x > 0x7FFFF else x >> 11
        out = 0xFF000000 | ch(v[0]) << 16 | ch(v[1]) << 8 | ch(v[2])
        if v[3] < 522240 and premultiplied_target:
            return fm.argb_scale(out, 0 if v[3] < 0 else v[3] >> 11)
        return out
    v = []
    for r in range(4):
        total = m[5 * r + 4]
        for c in range(4):
            total += chans[c] * m[5 * r + c]
        v.append(clamp(fm.lrint(total)))
    out = 0xFF000000 | v[0] << 16 | v[1] << 8 | v[2]
    return fm.argb_scale(out, v[3]) if v[3] < 255 and premultiplied_target else out


def color_matrix_cases(writer, rng):
    w, h = 9, 6
    premultiplied = fm.premultiplied_image(rng, w, h)
    opaque = (rng.integers(0, 1 << 24, size=(h, w)) | 0xFF000000).astype(np.int64)
    identity = [1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0]
    matrices = {
        "alpha_only": identity[:18] + [0.5, 0],
        "int_half_red": [0.5] + identity[1:],
        "int_mix": [0.3, 0.59, 0.11, 0, 10, 0.3, 0.59, 0.11, 0, -20, 0.2, 0.2, 0.2, 0, 5, 0, 0, 0, 0.8, 12],
        "float_strong": [16, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0],
        "float_mix": [0.05, -0.4, 0.25, 0, -30.5, -0.3, 1.9, 0.6, 0, 40, 0.5, 15.5, -2.2, 0, 300, 0, 0, 0, 0.7, 30],
    }
    for name, m in matrices.items():
        m = [f32(v) for v in m]
        path = matrix_path(m)
        for target_kind, src in (("pargb", premultiplied), ("xrgb", opaque)):
            premul = target_kind == "pargb"
            expected = np.array([[matrix_pixel(m, int(p), premul, premul) for p in row] for row in src], dtype=np.int64)
            if not premul:
                expected |= 0xFF000000  # an XRGB target's alpha byte means nothing
            fields = dict(matrix=m, path=["alpha", "int", "float"].index(path), format=int(premul), size=[w, h],
                          source=src, expected=expected)
            if not premul and path == "float":
                rows = []
                for r in range(4):
                    rows += m[5 * r:5 * r + 4] + [0, m[5 * r + 4] / 255.0]
                rows += [0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1]
                matrix_text = "6x6: " + " ".join("%.9g" % v for v in rows)
                got = magick_rgba(src, w, h, ["-channel", "RGBA", "-color-matrix", matrix_text])
                fields["magick"] = got | 0xFF000000
            writer.case("matrix_%s_%s" % (name, target_kind), **fields)


def convolution_cases(writer, rng):
    w, h = 10, 7
    src = (rng.integers(0, 1 << 24, size=(h, w)) | 0xFF000000).astype(np.int64)
    table = [
        ("ones3", 3, 3, [1] * 9, 9.0, True, 0),
        ("edge_detect", 3, 3, [0, -1, 0, -1, 4, -1, 0, -1, 0], 1.0, True, 0),
        ("asym4x3", 4, 3, [1, 2, 0, -1, 0, 3, 1, 0, 2, 0, 1, 1], 8.0, True, 0),
        ("ones3_color", 3, 3, [1] * 9, 9.0, False, 0xFF20A0F0),
        ("wide5x2_color", 5, 2, [1, 0, 2, 0, 1, 0, 3, 0, 1, 0], 8.0, False, 0xFFFF0000),
        ("single", 1, 1, [2], 2.0, True, 0),
    ]
    for name, mx, my, weights, divisor, clamp, color in table:
        # ImageMagick convolves with the kernel turned half a turn (about its origin).
        ox, oy = mx // 2, my // 2
        turned = [weights[(my - 1 - i) * mx + (mx - 1 - j)] / divisor for i in range(my) for j in range(mx)]
        kernel = "%dx%d+%d+%d: %s" % (mx, my, mx - 1 - ox, my - 1 - oy, ",".join("%.9g" % v for v in turned))
        edge = ["-virtual-pixel", "edge"] if clamp else [
            "-virtual-pixel", "background", "-background", "#%06x" % (color & 0xFFFFFF)]
        got = magick_rgba(src, w, h, ["-alpha", "off"] + edge + ["-morphology", "Convolve", kernel])
        # The output grows by the matrix's half sizes; the reference covers the source area.
        writer.case("convolution_" + name, matrixX=mx, matrixY=my, weights=[f32(v) for v in weights], divisor=divisor,
                    clamp=int(clamp), color=color, size=[w, h], source=src, magick=got | 0xFF000000)


def displacement_cases(writer, rng):
    w, h = 9, 8
    src = fm.premultiplied_image(rng, w, h)
    mw, mh = 6, 5
    straight = rng.integers(0, 1 << 32, size=(mh, mw), dtype=np.uint64).astype(np.int64)
    straight[0, 0] = 0xFF808080  # no displacement
    straight[0, 1] = 0xFFFF0000  # red 255
    straight[1, 0] = 0xFF000000  # red 0
    mp = np.array([[fm.argb_scale(int(p) | 0xFF000000, int(p) >> 24) for p in row] for row in straight], dtype=np.int64)
    shifts = {1: 16, 2: 8, 4: 0, 8: 24}
    table = [
        ("wrap", 0, 1, 2, 9.0, -6.5, (2, 1), 0),
        ("clamp", 1, 1, 4, 12.0, 7.0, (1, 2), 0),
        ("ignore", 2, 2, 1, -14.0, 10.0, (3, 3), 0),
        ("color", 3, 8, 1, 8.0, -9.0, (2, 2), 0x80FF00FF),
        ("no_axis", 0, 3, 2, 20.0, 3.0, (0, 0), 0),
        ("half_pixel", 1, 1, 1, 1.0, 1.0, (0, 0), 0),
    ]
    for name, mode, cx, cy, scale_x, scale_y, point, color in table:
        scale_x, scale_y = f32(scale_x), f32(scale_y)
        un = [[fm.unpremultiply(int(p)) for p in row] for row in mp]

        def chan(n, comp):
            s = shifts.get(comp)
            return None if s is None else (n >> s) & 255

        max_x = max((abs(chan(n, cx) - 128) for row in un for n in row), default=0) if cx in shifts else 0
        max_y = max((abs(chan(n, cy) - 128) for row in un for n in row), default=0) if cy in shifts else 0
        ox = abs(int(math.trunc(scale_x * max_x / 256.0))) if mode == 3 else 0
        oy = abs(int(math.trunc(scale_y * max_y / 256.0))) if mode == 3 else 0
        pcolor = fm.argb_scale(color | 0xFF000000, color >> 24)
        tw, th = w + 2 * ox, h + 2 * oy
        target = np.zeros((th, tw), dtype=np.int64)
        for ty in range(th):
            for tx in range(tw):
                x, y = tx - ox, ty - oy
                target[ty, tx] = src[y, x] if 0 <= x < w and 0 <= y < h else pcolor
        kx, ky = int(math.trunc(scale_x * 256)), int(math.trunc(scale_y * 256))

        def read(u, v):
            if mode == 0:
                u, v = u % w, v % h
            elif mode == 3:
                if not (0 <= u < w and 0 <= v < h):
                    return pcolor
            else:
                u, v = min(max(u, 0), w - 1), min(max(v, 0), h - 1)
            return int(src[v, u])

        for y in range(max(-oy, point[1]), min(h + oy, point[1] + mh)):
            for x in range(max(-ox, point[0]), min(w + ox, point[0] + mw)):
                n = un[y - point[1]][x - point[0]]
                dx = ((chan(n, cx) - 128) * kx) >> 8 if cx in shifts else 0
                dy = ((chan(n, cy) - 128) * ky) >> 8 if cy in shifts else 0
                u, v = x + (dx >> 8), y + (dy >> 8)
                if mode == 2:
                    if not 0 <= u < w:
                        u = x
                    if not 0 <= v < h:
                        v = y
                fx, fy = dx & 255, dy & 255
                p00 = read(u, v)
                if fx == 0 and fy == 0:
                    out = p00
                else:
                    p10, p01, p11 = read(u + 1, v), read(u, v + 1), read(u + 1, v + 1)
                    w00, w10 = ((256 - fy) * (256 - fx)) >> 8, ((256 - fy) * fx) >> 8
                    w01, w11 = (fy * (256 - fx)) >> 8, (fy * fx) >> 8
                    out = 0
                    for s in (0, 8, 16, 24):
                        c = (((p00 >> s) & 255) * w00 + ((p10 >> s) & 255) * w10 + ((p01 >> s) & 255) * w01 +
                             ((p11 >> s) & 255) * w11) >> 8
                        out |= (c & 255) << s
                target[y + oy, x + ox] = out
        writer.case("displacement_" + name, mode=mode, components=[cx, cy], scale=[scale_x, scale_y], mapPoint=list(point),
                    color=color, size=[w, h], source=src, mapSize=[mw, mh], map=mp, targetSize=[tw, th], expected=target)


def main():
    rng = np.random.default_rng(4949)
    writer = fm.FixtureWriter(OUT, "colour matrix, convolution and displacement map")
    color_matrix_cases(writer, rng)
    convolution_cases(writer, rng)
    displacement_cases(writer, rng)
    writer.close()


if __name__ == "__main__":
    main()
