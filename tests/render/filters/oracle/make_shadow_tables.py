#!/usr/bin/python3
"""Writes fixtures/shadow.txt: the drop shadow family (drop shadow, glow, bevel, gradient glow and
gradient bevel) on small sources, by a numpy reference built from the blurred alpha, the offset
sampling and the compositing rules of the shadow filters. Run with /usr/bin/python3; commit the result."""

import math
import os

import numpy as np

import filter_model as fm

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "fixtures", "shadow.txt")
QUARTER = 1.57079632


def offset(distance, angle, sx, sy):
    d = 0.0 if math.isnan(distance) else distance
    theta = QUARTER if math.isnan(angle) else angle + QUARTER
    gx, gy = sx * d * math.sin(theta), sy * d * math.cos(theta)
    phi, length = math.atan2(gx, gy), math.sqrt(gx * gx + gy * gy)
    u = fm.lrint(math.sin(phi) * length * 256 + 65536)
    v = fm.lrint(65536 - math.cos(phi) * length * 256)
    return (u >> 8) - 256, (v >> 8) - 256, u & 255, v & 255


def extents(r, sx, sy):
    f = fm.pass_factor(r["quality"])
    bx, by = fm.scaled_blur(r["blurX"], sx), fm.scaled_blur(r["blurY"], sy)
    return fm.lrint((bx * f + 1) * 0.5), fm.lrint((by * f + 1) * 0.5)


def bounds(r, b, c, k, sx, sy):
    fx0, fy0, _, _ = offset(r["distance"], r["angle"], sx, sy)
    ex, ey = extents(r, sx, sy)
    ox, oy, ex, ey = k * fx0, k * fy0, k * ex, k * ey
    x0, x1, y0, y1 = c
    if r["twoSided"]:
        x0, x1, y0, y1 = x0 - abs(ox) - ex, x1 + abs(ox) + ex, y0 - abs(oy) - ey, y1 + abs(oy) + ey
    else:
        x0, x1 = x0 + min(ox - ex, 0), x1 + max(ox + ex, 0)
        y0, y1 = y0 + min(oy - ey, 0), y1 + max(oy + ey, 0)
    if r["inner"]:
        x0, x1, y0, y1 = max(x0, b[0]), min(x1, b[1]), max(y0, b[2]), min(y1, b[3])
    return x0, x1, y0, y1


def gradient_ramp(stops):
    """The rasteriser's ramp: channels interpolated between the surrounding stops by ratio, then
    premultiplied by (alpha + 1) >> 8 (alpha 0 clears the colour)."""
    ramp = []
    for i in range(257):
        if not stops:
            ramp.append(0)
            continue
        ratios = [s[0] for s in stops]
        if i <= ratios[0]:
            a = b = stops[0]
        elif i >= ratios[-1]:
            a = b = stops[-1]
        else:
            k = max(j for j in range(len(stops)) if ratios[j] <= i)
            a, b = stops[k], stops[k + 1]
        lanes = []
        for shift in (0, 8, 16, 24):
            f, t = (a[1] >> shift) & 255, (b[1] >> shift) & 255
            lanes.append(f if b[0] - a[0] < 1 else (f * (b[0] - i) + t * (i - a[0])) // (b[0] - a[0]))
        alpha = lanes[3]
        for j in range(3):
            if alpha == 0:
                lanes[j] = 0
            elif alpha < 255:
                lanes[j] = ((alpha + 1) * lanes[j]) >> 8
        ramp.append(lanes[3] << 24 | lanes[2] << 16 | lanes[1] << 8 | lanes[0])
    return ramp


def effect_color(r, a, c1, c2, ramp):
    if ramp is not None:
        t = (a * r["strength"]) >> 8
        i = int((t + 256) / 2) if r["twoSided"] else t
        return ramp[min(max(i, 0), 255)]
    z = a * r["strength"]
    if a >= 0:
        return fm.argb_scale(c1, 255 if z > 65535 else z >> 8)
    return fm.argb_scale(c2, min((-z) >> 8, 255))


def shadow(src, r, sx, sy, ramp=None, inverts=True):
    """The target of a filter over the whole source, sized to the output, with the output's corner at
    the target's (0, 0); returns the target and its size."""
    h, w = src.shape
    b = (0, w, 0, h)
    out = bounds(r, b, b, 1, sx, sy)
    if r["inner"]:
        shift = (0, 0)
    else:
        ref = bounds(r, (0, 100, 0, 100), (0, 100, 0, 100), 1, sx, sy)
        shift = (-ref[0], -ref[2])
    tw, th = out[1] + shift[0], out[3] + shift[1]
    rows = (out[0], out[1], out[2], out[3])
    fx0, fy0, fx, fy = offset(r["distance"], r["angle"], sx, sy)
    if r["twoSided"]:
        region = (rows[0] - abs(fx0), rows[1] + abs(fx0), rows[2] - abs(fy0), rows[3] + abs(fy0))
    else:
        region = (rows[0] - fx0, rows[1] - fx0, rows[2] - fy0, rows[3] - fy0)
    ex, ey = extents(r, sx, sy)
    kx, ky = max(ex + 1, 0), max(ey + 1, 0)
    bw = region[1] - region[0] + 2 * kx + 1
    bh = region[3] - region[2] + 2 * ky + 1
    span_x, span_y = (r["blurX"] - 1) * sx + 1, (r["blurY"] - 1) * sy + 1
    if span_y > (bh >> 1):
        extra = fm.lrint(span_y - (bh >> 1))
        ky += extra
        bh += 2 * extra
    inverted = r["inner"] and inverts
    ox, oy = region[0] - kx, region[2] - ky
    buf = np.full((bh, bw), 255 if inverted else 0, dtype=np.int64)
    for y in range(bh):
        for x in range(bw):
            px, py = ox + x, oy + y
            if 0 <= px < w and 0 <= py < h:
                a = src[py, px] >> 24
                buf[y, x] = 255 - a if inverted else a
    if span_x > 1.00001 or span_y > 1.00001:
        rows_done = fm.box_blur_lines(buf[..., None], r["quality"], fm.scaled_blur(r["blurX"], sx))[..., 0]
        buf = fm.box_blur_lines(rows_done.T[..., None], r["quality"], fm.scaled_blur(r["blurY"], sy))[..., 0].T

    def at(x, y):
        bx, by = x - ox, y - oy
        if 0 <= bx < bw and 0 <= by < bh:
            return int(buf[by, bx])
        return None

    w11 = ((256 - fx) * (256 - fy)) >> 8
    w10 = ((256 - fx) * fy) >> 8
    w01 = ((256 - fy) * fx) >> 8
    w00 = 256 - w11 - w10 - w01

    def minus(x, y):
        x0, y0 = x - fx0 - 1, y - fy0 - 1
        p = [at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1), at(x0 + 1, y0 + 1)]
        if None in p:
            return 0
        return (w00 * p[0] + w10 * p[1] + w01 * p[2] + w11 * p[3]) >> 8

    def plus(x, y):
        x1, y1 = x + fx0, y + fy0
        p = [at(x1, y1), at(x1 + 1, y1), at(x1, y1 + 1), at(x1 + 1, y1 + 1)]
        if None in p:
            return 0
        return (w11 * p[0] + w01 * p[1] + w10 * p[2] + w00 * p[3]) >> 8

    c1 = fm.argb_scale(r["color"] | 0xFF000000, r["color"] >> 24)
    c2 = fm.argb_scale(r["color2"] | 0xFF000000, r["color2"] >> 24)
    target = np.zeros((th, tw), dtype=np.int64)

    def source(x, y):
        return int(src[y, x]) if 0 <= x < w and 0 <= y < h else 0

    for y in range(rows[2], rows[3]):
        for x in range(rows[0], rows[1]):
            t = target[y + shift[1], x + shift[0]]
            inside = 0 <= x < w and 0 <= y < h
            s = source(x, y)
            if (r["inner"] or r["full"]) and not r["knockout"] and r["compositeSource"]:
                t = s
            a = minus(x, y)
            if r["twoSided"]:
                a = plus(x, y) - a
            X = effect_color(r, a, c1, c2, ramp)
            if not r["inner"]:
                if r["knockout"]:
                    t = fm.argb_scale(X, 255 - (s >> 24)) if inside and not r["full"] else X
                else:
                    t = fm.over(X, t) if inside and r["full"] else X
            elif not inside:
                t = 0
            elif not r["compositeSource"] or r["knockout"]:
                t = fm.argb_scale(X, s >> 24)
            elif (t >> 24) == 255:
                t = fm.over(X, t)
            else:
                t = fm.argb_scale(fm.over(X, fm.unpremultiply(t) | 0xFF000000), t >> 24)
            if not r["knockout"] and not r["inner"] and r["compositeSource"] and not r["full"]:
                t = fm.over(s, t)
            target[y + shift[1], x + shift[0]] = t
    return target, (tw, th)


def record(**changes):
    r = dict(color=0xFF000000, color2=0xFF000000, blurX=4.0, blurY=4.0, quality=1, strength=256,
             angle=0.785398163, distance=4.0, inner=False, knockout=False, compositeSource=True, twoSided=False, full=False)
    r.update(changes)
    # Movie records carry these as 16.16 fixed point; the cases use values a record can hold.
    for key in ("blurX", "blurY", "angle", "distance"):
        r[key] = round(r[key] * 65536) / 65536
    return r


def source_image():
    """An 11 x 9 picture: a 5 x 4 block of half-transparent red and opaque blue, one soft pixel, and a
    transparent border."""
    img = np.zeros((9, 11), dtype=np.int64)
    for y in range(3, 7):
        for x in range(3, 8):
            img[y, x] = 0xFF2040C0 if x < 6 else fm.argb_scale(0xFFE03010, 160)
    img[1, 9] = fm.argb_scale(0xFF808080, 90)
    return img


def main():
    src = source_image()
    writer = fm.FixtureWriter(OUT, "drop shadow family: numpy from the blurred alpha, offset sampling and compositing")
    cases = []
    # Every row of the settings table, one-sided (a red drop shadow) and two-sided (a bevel).
    settings = [(False, False, True, False), (False, False, False, False), (False, True, True, False),
                (True, False, True, False), (True, False, False, False), (True, True, True, False),
                (False, False, True, True), (False, True, False, True)]
    for i, (inner, knockout, composite, full) in enumerate(settings):
        base = dict(inner=inner, knockout=knockout, compositeSource=composite, full=full, blurX=3.0, blurY=2.5)
        cases.append(("shadow_row%d" % i, 0, record(color=0xC0FF0000, distance=2.5, angle=0.5, **base), 1.0, 1.0))
        cases.append(("bevel_row%d" % i, 3, record(color=0xFFFFFFFF, color2=0xB0000080, twoSided=True, distance=2.0,
                                                   angle=0.785398163, **base), 1.0, 1.0))
    # Offsets, strength saturation, scale, many passes, quality 0, a glow.
    cases.append(("shadow_strength", 0, record(strength=512, distance=3.0, angle=math.pi / 2, quality=2), 1.0, 1.0))
    cases.append(("shadow_scaled", 0, record(distance=3.0, angle=2.2, blurX=2.0, blurY=5.0, quality=3), 2.0, 0.5))
    cases.append(("shadow_quality0", 0, record(quality=0, distance=0.0, color=0x80FFFF00), 1.0, 1.0))
    cases.append(("glow_inner", 2, record(color=0xFFFF0000, blurX=6.0, blurY=6.0, strength=512, angle=0.0, distance=0.0,
                                          inner=True), 1.0, 1.0))
    cases.append(("glow_knockout", 2, record(color=0xFF00FF00, blurX=5.0, blurY=3.0, strength=384, angle=0.0, distance=0.0,
                                             knockout=True, quality=2), 1.0, 1.0))
    for name, movie_id, r, sx, sy in cases:
        target, (tw, th) = shadow(src, r, sx, sy, inverts=movie_id in (0, 2))
        writer.case(name, movieId=movie_id, color=r["color"], color2=r["color2"], blur=[r["blurX"], r["blurY"]],
                    quality=r["quality"], strength=r["strength"], angle=r["angle"], distance=r["distance"],
                    flags=[int(r["inner"]), int(r["knockout"]), int(r["compositeSource"]), int(r["full"])],
                    scale=[sx, sy], source=src, size=[11, 9], targetSize=[tw, th], expected=target)
    # Gradient glow and bevel: stops (ratio, straight colour).
    gradients = [
        ("gradient_glow", 4, [(0, 0x00FFFFFF), (255, 0xFFFF0000)], record(inner=False, distance=2.0, quality=2)),
        ("gradient_glow_inner", 4, [(0, 0x00000000), (128, 0x8000FF00), (255, 0xFF0000FF)], record(inner=True)),
        ("gradient_bevel", 7, [(0, 0xFF000000), (128, 0x00808080), (255, 0xFFFFFFFF)],
         record(twoSided=True, inner=True, distance=2.0, angle=0.785398163)),
        ("gradient_bevel_outer", 7, [(0, 0xFF0000FF), (100, 0x00000000), (160, 0x00000000), (255, 0xFFFFFF00)],
         record(twoSided=True, inner=False, knockout=True, distance=1.5, angle=2.0, strength=384)),
    ]
    for name, movie_id, stops, r in gradients:
        ramp = gradient_ramp(stops)
        target, (tw, th) = shadow(src, r, 1.0, 1.0, ramp=ramp, inverts=False)
        writer.case(name, movieId=movie_id, ratios=[s[0] for s in stops], colors=[s[1] for s in stops],
                    blur=[r["blurX"], r["blurY"]], quality=r["quality"], strength=r["strength"], angle=r["angle"],
                    distance=r["distance"], flags=[int(r["inner"]), int(r["knockout"]), int(r["compositeSource"]), int(r["full"])],
                    scale=[1.0, 1.0], source=src, size=[11, 9], targetSize=[tw, th], ramp=ramp[:256], expected=target)
    writer.close()


if __name__ == "__main__":
    main()
