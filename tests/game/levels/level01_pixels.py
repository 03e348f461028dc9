#!/usr/bin/python3
"""(The system python, with numpy and Pillow.) Runs the player's command (its arguments, the movie
last) on the saved game of level01_pixels.slots/ (copied in by with_slots.sh) writing its frames, and
checks the picture of the first play-stage frame the movie names: a part of the room that no tree
covers shows the background "pozadi", the region of the atlas image "scena" that the atlas text
gives it, both read here from the level collection assetgen wrote into the bundle and cut with numpy
(ImageMagick's compare, PSNR of at least 35 dB). The host shows a Stage3D frame one frame later, so
the picture of frame N is the file of frame N + 1."""
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

import numpy
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
DESIGN = (1920, 1080)
# A part of the room that no tree covers, in design units: x, y, width, height.
BARE = (1100, 320, 300, 110)


def records(path):
    """The records of a collection: (kind, name, body)."""
    data = open(path, "rb").read()
    try:
        data = zlib.decompress(data, -15)
    except zlib.error:
        pass
    at = 0
    while at + 2 <= len(data):
        kind, length = data[at], data[at + 1]
        name = data[at + 2:at + 2 + length].decode("latin-1")
        at += 2 + length
        (size,) = struct.unpack_from("<i", data, at)
        yield kind, name, data[at + 4:at + 4 + size]
        at += 4 + size


def background(bundle):
    """The background's pixels as the atlas gives them, RGB."""
    found = {name: body for kind, name, body in records(os.path.join(bundle, "pondwick_graphics_o", "01vstavani.bsc"))}
    with tempfile.NamedTemporaryFile(suffix=".png") as png:
        png.write(found["scena"])
        png.flush()
        sheet = numpy.asarray(Image.open(png.name).convert("RGB"))
    text = found["scena_xml"].decode("utf-8-sig")
    region = re.search(r'name="pozadi0000" x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)"', text)
    x, y, width, height = (int(v) for v in region.groups())
    return sheet[y:y + height, x:x + width]


def psnr(a, b, folder):
    for name, pixels in (("a.png", a), ("b.png", b)):
        Image.fromarray(numpy.ascontiguousarray(pixels)).save(os.path.join(folder, name))
    run = subprocess.run(["compare", "-metric", "PSNR", os.path.join(folder, "a.png"), os.path.join(folder, "b.png"), "null:"],
                         capture_output=True, text=True)
    value = run.stderr.split()[0] if run.stderr else "0"
    return float("inf") if value == "inf" else float(value)


def main(command):
    bundle = os.path.dirname(os.path.abspath(command[-1]))
    with tempfile.TemporaryDirectory() as folder:
        run = subprocess.run([os.path.join(HERE, "with_slots.sh")] + command[:-1] + ["--png", folder, "--png-every", "1",
                             command[-1]], capture_output=True, text=True)
        lines = run.stdout.splitlines()
        named = [int(line.split()[-1]) for line in lines if line.startswith("first play-stage frame")]
        if not named:
            print("no play-stage frame named")
            return 1
        picture = numpy.asarray(Image.open(os.path.join(folder, "frame-%06d.png" % (named[0] + 1))).convert("RGB"))
        scale = picture.shape[1] / DESIGN[0]
        x, y, width, height = (int(round(v * scale)) for v in BARE)
        shown = picture[y:y + height, x:x + width]
        room = Image.fromarray(background(bundle)).resize((picture.shape[1], picture.shape[0]), Image.BILINEAR)
        expected = numpy.asarray(room)[y:y + height, x:x + width]
        value = psnr(shown, expected, folder)
        print("the first play-stage frame shows the background: PSNR at least 35 dB:", value >= 35)
        return run.returncode


sys.exit(main(sys.argv[1:]))
