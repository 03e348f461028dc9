#!/usr/bin/python3
"""Writes fixtures/blur.txt: the box-blur kernels and the blur filter, by numpy (exact) and by
ImageMagick's convolution with the same box per pass (a tolerance of one per pass). Run it from any
directory with /usr/bin/python3 (numpy) and ImageMagick installed; commit the result."""

import math
import os
import subprocess

import numpy as np

import filter_model as fm

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "fixtures", "blur.txt")
CONVERT = "/usr/bin/convert"


def magick_box(gray, params, passes):
    """ImageMagick convolving each row of an 8-bit gray image with the box, `passes` times, edges
    repeated."""
    n, a, c, _ = params
    w = a * (2 * n + 1) + 2 * c
    weights = [c / w] + [a / w] * (2 * n + 1) + [c / w]
    kernel = "%dx1:%s" % (len(weights), ",".join("%.12f" % v for v in weights))
    h, length = gray.shape
    args = [CONVERT, "-size", "%dx%d" % (length, h), "-depth", "8", "gray:-", "-virtual-pixel", "edge"]
    for _ in range(passes):
        args += ["-morphology", "Convolve", kernel]
    args += ["-depth", "8", "gray:-"]
    out = subprocess.run(args, input=gray.astype(np.uint8).tobytes(), capture_output=True, check=True).stdout
    return np.frombuffer(out, dtype=np.uint8).reshape(h, length).astype(np.int64)


def kernel_cases(writer, rng):
    # (channels, length, lines, passes, amount): sub-pixel amounts, the cap at half the line and at
    # 254, no blur at 1 and NaN, many passes.
    table = [
        (1, 9, 3, 1, 2.0), (1, 9, 3, 1, 1.0), (1, 12, 2, 2, 2.3), (1, 40, 3, 3, 3.75), (1, 40, 2, 1, 6.5),
        (1, 64, 2, 2, 12.25), (1, 33, 2, 15, 5.5), (1, 20, 2, 1, 300.0), (1, 1, 3, 1, 4.0), (1, 7, 2, 1, math.nan),
        (4, 9, 3, 1, 2.0), (4, 16, 3, 2, 3.3), (4, 40, 2, 3, 7.9), (4, 80, 2, 1, 33.3), (4, 30, 2, 15, 4.5),
        (4, 600, 1, 1, 300.0),
    ]
    for i, (channels, length, lines, passes, amount) in enumerate(table):
        if channels == 1:
            data = rng.integers(0, 256, size=(lines, length))
            data[:, : length // 3] = 0
            flat = data[..., None]
        else:
            data = fm.premultiplied_image(rng, length, lines)
            flat = fm.unpack(data)
        params = fm.box_params(length, amount)
        out = fm.box_blur_lines(flat, passes, amount)
        expected = out[..., 0] if channels == 1 else fm.pack(out)
        fields = dict(channels=channels, length=length, lines=lines, passes=passes, amount=amount,
                      input=data, expected=expected.T)
        if params is not None:
            # Per channel through ImageMagick; the pixel kernel's transparent pixels are cleared after.
            magick = [magick_box(flat[..., k], params, passes) for k in range(flat.shape[-1])]
            fields["magick"] = (magick[0] if channels == 1 else fm.pack(np.stack(magick, axis=-1))).T
        writer.case("kernel%d" % i, **fields)


def blur_filter(src, blur_x, blur_y, quality, sx, sy, target_w, target_h):
    """The blur filter over a whole source into a target whose pixel (0, 0) lies at the source point
    (-ex, -ey); the strategy follows the filter's rules (latest content version, no workers)."""
    h, w = src.shape
    f = fm.pass_factor(quality)
    bx, by = fm.scaled_blur(blur_x, sx), fm.scaled_blur(blur_y, sy)
    ex, ey = fm.lrint(bx * f + 1.0) >> 1, fm.lrint(by * f + 1.0) >> 1
    x0, x1 = max(0, 0), min(w + 2 * ex, target_w)
    y0, y1 = 0, min(h + 2 * ey, target_h)
    whole = (x0, x1, y0, y1) == (0, target_w, 0, target_h)
    tw, th = x1 - x0, y1 - y0
    in_place = whole and not ((blur_x - 1) * sx + 1 > tw // 2 or (blur_y - 1) * sy + 1 > th // 2)
    mx, my = (0, 0) if in_place else (ex + 1, ey + 1)
    # The region in source coordinates: the output area moved back by the extents, plus margins.
    rx0, ry0 = x0 - ex - mx, y0 - ey - my
    rw, rh = tw + 2 * mx, th + 2 * my
    buf = np.zeros((rh, rw), dtype=np.int64)
    for y in range(rh):
        for x in range(rw):
            sx_, sy_ = rx0 + x, ry0 + y
            if 0 <= sx_ < w and 0 <= sy_ < h:
                buf[y, x] = src[sy_, sx_]
    if quality > 0 and (bx > 1.00001 or by > 1.00001):
        buf = fm.blur_image(buf, quality, bx, by)
    target = np.zeros((target_h, target_w), dtype=np.int64)
    target[y0:y1, x0:x1] = buf[my:my + th, mx:mx + tw]
    return target, ("in place" if in_place else "margins"), (ex, ey)


def filter_cases(writer, rng):
    src = fm.premultiplied_image(rng, 14, 10, transparent_border=2)
    # (blurX, blurY, quality, scale x, scale y, extra target pixels): extra 0 makes the target exactly
    # the output, which blurs in place unless the blur is wide for it.
    table = [
        (2.0, 2.0, 1, 1.0, 1.0, 0), (2.0, 2.0, 1, 1.0, 1.0, 3), (3.3, 1.7, 2, 1.0, 1.0, 0), (3.3, 1.7, 2, 1.0, 1.0, 4),
        (5.5, 4.25, 3, 1.0, 1.0, 2), (1.0, 6.0, 1, 1.0, 1.0, 0), (0.5, 0.5, 1, 1.0, 1.0, 0), (4.0, 4.0, 0, 1.0, 1.0, 0),
        (7.7, 2.2, 15, 1.0, 1.0, 1), (12.0, 3.0, 4, 1.0, 1.0, 0), (3.0, 5.0, 2, 2.0, 0.5, 0), (6.0, 2.5, 1, 0.5, 2.0, 5),
        (2.6, 2.6, 7, 1.0, 1.0, 0), (9.0, 9.0, 11, 1.0, 1.0, 2),
    ]
    for i, (blur_x, blur_y, quality, sx, sy, extra) in enumerate(table):
        f = fm.pass_factor(quality)
        ex = fm.lrint(fm.scaled_blur(blur_x, sx) * f + 1.0) >> 1
        ey = fm.lrint(fm.scaled_blur(blur_y, sy) * f + 1.0) >> 1
        tw, th = 14 + 2 * ex + extra, 10 + 2 * ey + extra
        target, strategy, _ = blur_filter(src, blur_x, blur_y, quality, sx, sy, tw, th)
        writer.case("filter%d" % i, blurX=blur_x, blurY=blur_y, quality=quality, scale=[sx, sy], size=[14, 10],
                    targetSize=[tw, th], inPlace=int(strategy == "in place"), source=src, expected=target)


def main():
    rng = np.random.default_rng(49)
    writer = fm.FixtureWriter(OUT, "box-blur kernels (numpy exact, ImageMagick per pass) and the blur filter")
    kernel_cases(writer, rng)
    filter_cases(writer, rng)
    writer.close()


if __name__ == "__main__":
    main()
