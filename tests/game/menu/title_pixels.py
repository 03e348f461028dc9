#!/usr/bin/python3
"""(The system python, which has numpy and Pillow.) Runs the player's command (its arguments) at three
screen sizes with the menu's bar open and checks frame 40: each bar button shows the region of the
menu pack's sheet that the atlas description gives its "_up" picture ("_over" for the selected level
selection's), cut here with numpy from
menu.bin and scaled to the screen (ImageMagick's compare, PSNR of at least 35 dB inside the button),
and the band outside the 16:9 picture that holds no button is the menu's black (region means). Prints one line
per size."""
import os
import re
import subprocess
import sys
import tempfile

import numpy
from PIL import Image

SIZES = [(1920, 1080, "T"), (2048, 1536, "L"), (2160, 1080, "S")]
# The bar of three buttons (no exit, full-screen or sign-in button) in each layout, design units.
BAR = {"T": {"load": (780, 55), "ach": (960, 55), "about": (1140, 55), "back": (1860, 55)},
       "L": {"load": (780, -55), "ach": (960, -55), "about": (1140, -55), "back": (1860, -55)},
       "S": {"load": (1970, 235), "ach": (1970, 415), "about": (1970, 595), "back": (1970, 55)}}
HERE = os.path.dirname(os.path.abspath(__file__))


def atlas():
    text = open(os.path.join(HERE, "..", "..", "..", "game", "movie", "menu1_png_atlas.xml")).read()
    return {m[0]: tuple(int(v) for v in m[1:]) for m in
            re.findall(r'name="(\w+)" x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)" pivotX="(\d+)" pivotY="(\d+)"', text)}


def sheet(bundle):
    raw = numpy.fromfile(os.path.join(bundle, "pondwick_graphics_o", "menu.bin"), dtype=numpy.uint8, count=2048 * 2048 * 4)
    argb = raw.reshape(2048, 2048, 4)
    return argb[:, :, 1:4]


def psnr(a, b, folder):
    Image.fromarray(numpy.ascontiguousarray(a)).save(os.path.join(folder, "a.png"))
    Image.fromarray(numpy.ascontiguousarray(b)).save(os.path.join(folder, "b.png"))
    run = subprocess.run(["compare", "-metric", "PSNR", os.path.join(folder, "a.png"), os.path.join(folder, "b.png"),
                          "null:"], capture_output=True, text=True)
    value = run.stderr.split()[0] if run.stderr else "0"
    return float("inf") if value == "inf" else float(value)


def main(command):
    bundle = os.path.dirname(os.path.abspath(command[-1]))
    regions, pixels = atlas(), sheet(bundle)
    for width, height, layout in SIZES:
        problems = []
        with tempfile.TemporaryDirectory() as frames:
            size = "%dx%d" % (width, height)
            run = subprocess.run([command[0], "--size", size, "--png", frames] + command[1:], capture_output=True,
                                 text=True, timeout=300, env=dict(os.environ, LUMIO_DEVICE_SCREEN=size))
            frame = numpy.asarray(Image.open(os.path.join(frames, "frame-000040.png")).convert("RGB"))
            if width / height >= 1.7777777778:
                content_w, content_h = height / 1080 * 1920, height
            else:
                content_w, content_h = width, width / 1920 * 1080
            scale = content_w / 1920
            xo, yo = int((width - content_w) / 2), int((height - content_h) / 2)
            for name, (x, y) in BAR[layout].items():
                # The open bar shows the level selection, so its button has the selected look.
                rx, ry, rw, rh, px, py = regions[name + ("_over0000" if name == "load" else "_up0000")]
                cut = pixels[ry:ry + rh, rx:rx + rw]
                shown_w, shown_h = round(rw * scale), round(rh * scale)
                expected = numpy.asarray(Image.fromarray(numpy.ascontiguousarray(cut)).resize((shown_w, shown_h), Image.BILINEAR))
                left, top = round(xo + (x - px) * scale), round(yo + (y - py) * scale)
                # Inside the button, clear of its scaled edges (the star's row reaches above the screen).
                inset = 8
                got = frame[max(top, 0):top + shown_h, left:left + shown_w]
                if top < 0:
                    expected = expected[-top:]
                value = psnr(expected[inset:-inset, inset:-inset], got[inset:-inset, inset:-inset], frames)
                if value < 35:
                    problems.append("%s at %d,%d: PSNR %.1f dB" % (name, left, top, value))
            # The band without the bar (below the picture in L, left of it in S) is the menu's black,
            # apart from the frame pieces in the 30 design pixels next to the picture.
            edge = int(31 * scale) + 1
            band = frame[height - yo + edge:] if layout == "L" else frame[:, :xo - edge] if layout == "S" else None
            if band is not None:
                mean = band.reshape(-1, 3).mean(axis=0)
                if mean.max() > 2:
                    problems.append("band mean %s, expected black" % mean.round(1))
            if run.returncode != 0:
                problems.append("exit status %d" % run.returncode)
        print("%s: %s" % (size, "; ".join(problems) if problems else "ok"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
