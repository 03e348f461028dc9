#!/usr/bin/python3
"""(The system python, which has numpy and Pillow.) Runs the player's command (its arguments) at four screen sizes and checks what the game traces on
frame 10 against the letterbox worked out here in double arithmetic: the content area keeps 16:9 and
is centred, the view port covers the screen, the root layer is shrunk into the content area, and
the pointer maps window pixels onto the 1920x1080 design. The picture of frame 10 shows the test's
backdrop on the root layer inside the content area and the stage's white in the margins (region means;
the menu's frame is still hidden then). Prints one line per size."""
import os
import subprocess
import sys
import tempfile

import numpy
from PIL import Image

SIZES = [(1920, 1080), (2048, 1536), (2436, 1125), (1920, 1200)]
BACKDROP = (0x2E, 0x5A, 0x88)
ASPECTS = [16 / 9, 1.6, 4 / 3, 2.0]


def aspect_code(ratio):
    for code, value in enumerate(ASPECTS):
        if abs(ratio - value) < 0.01:
            return code
    return 4 if ratio < 4 / 3 else 5 if ratio >= 2 else 6


def expected(width, height):
    ratio = width / height
    if ratio >= 1.7777777778:
        content_h, content_w = height, height / 1080 * 1920
    else:
        content_w, content_h = width, width / 1920 * 1080
    x_offset, y_offset = (width - content_w) * 0.5, (height - content_h) * 0.5
    return {
        "viewport": [0, 0, width, height],
        "mapping": [content_w / 1920, 1920 / content_w, int(x_offset), int(y_offset)],
        "aspect": [aspect_code(ratio)],
        "root": [content_w / width, content_h / height, 1920 / width * int(x_offset), 1080 / height * int(y_offset)],
    }, (int(x_offset), int(y_offset), content_w, content_h)


def traced(output):
    values = {}
    for line in output.splitlines():
        words = line.split()
        if words and words[0] in ("viewport", "mapping", "aspect", "root"):
            values[words[0]] = [float(word) for word in words[1:]]
    return values


def region_means(picture, area):
    x, y, w, h = area
    pixels = numpy.asarray(Image.open(picture).convert("RGB"), dtype=float)
    inside = pixels[y + 2:int(y + h) - 2, x + 2:int(x + w) - 2].reshape(-1, 3).mean(axis=0)
    margins = []
    if y > 0:
        margins += [pixels[:y], pixels[int(y + h):]]
    if x > 0:
        margins += [pixels[:, :x], pixels[:, int(x + w):]]
    outside = [margin.reshape(-1, 3).mean(axis=0) for margin in margins]
    return inside, outside


def main(command):
    failures = 0
    for width, height in SIZES:
        with tempfile.TemporaryDirectory() as frames:
            # The window and the device's screen both take the size.
            size = "%dx%d" % (width, height)
            run = subprocess.run([command[0], "--size", size, "--png", frames] + command[1:], capture_output=True,
                                 text=True, timeout=300, env=dict(os.environ, LUMIO_DEVICE_SCREEN=size))
            want, area = expected(width, height)
            got = traced(run.stdout)
            problems = []
            for key, values in want.items():
                if key not in got or len(got[key]) != len(values) or \
                        any(abs(a - b) > 1e-9 * max(1, abs(b)) for a, b in zip(got[key], values)):
                    problems.append("%s %s, expected %s" % (key, got.get(key), values))
            inside, outside = region_means(os.path.join(frames, "frame-000010.png"), area)
            if numpy.abs(inside - BACKDROP).max() > 2:
                problems.append("content mean %s, expected the backdrop %s" % (inside.round(1), BACKDROP))
            for mean in outside:
                if mean.min() < 253:
                    problems.append("margin mean %s, expected the stage's white" % mean.round(1))
            if run.returncode != 0:
                problems.append("exit status %d" % run.returncode)
        print("%dx%d: %s" % (width, height, "; ".join(problems) if problems else "ok"))
        failures += bool(problems)
    if failures:
        sys.stdout.write(run.stdout + run.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
