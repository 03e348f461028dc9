#!/usr/bin/env python3
"""Draws the tint_pixels movie with the cpu renderer and compares its frame 12 with cairo's drawing
of what it must show: on white, the 200x100 rectangle at (40, 30) in 0x2060A0 tinted half-way towards
red. The colour follows from the tint at ratio 0.5: multipliers 0.5 and a red offset of 127.5, kept
as 128/256 and 127 by the display object and applied per channel as offset + (value x multiplier >> 8).
ImageMagick's compare must find the two within 40 dB PSNR over the rectangle and a 20-pixel margin
around it (over the whole mostly white frame a wrong colour would still pass).

Usage: check_tint_pixels.py PLAYER [PLAYER_ARGS...] MOVIE
"""
import math
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'player'))
from cairo_shapes import cairo  # noqa: E402

WIDTH, HEIGHT = 550, 400
# The part of the frame compared: left, top, width, height.
REGION = (20, 10, 240, 140)
FILL = (0x20, 0x60, 0xA0)
TINT = (0xFF, 0x00, 0x00)
RATIO = 0.5
MINIMUM_PSNR = 40.0

def tinted():
    multiplier = math.trunc((1 - RATIO) * 256)
    return tuple(math.trunc(RATIO * t) + (c * multiplier >> 8) for c, t in zip(FILL, TINT))


def draw_expected(path):
    left, top, width, height = REGION
    surface = cairo.cairo_image_surface_create(1, width, height)  # CAIRO_FORMAT_RGB24
    context = cairo.cairo_create(surface)
    cairo.cairo_set_source_rgb(context, 1.0, 1.0, 1.0)
    cairo.cairo_paint(context)
    red, green, blue = tinted()
    cairo.cairo_set_source_rgb(context, red / 255, green / 255, blue / 255)
    cairo.cairo_rectangle(context, 40 - left, 30 - top, 200, 100)
    cairo.cairo_fill(context)
    cairo.cairo_surface_write_to_png(surface, path.encode())


def main():
    with tempfile.TemporaryDirectory() as folder:
        expected = os.path.join(folder, 'expected.png')
        draw_expected(expected)
        frames = os.path.join(folder, 'frames')
        os.mkdir(frames)
        subprocess.run(sys.argv[1:-1] + ['--render', 'cpu', '--frames', '13', '--size', '%dx%d' % (WIDTH, HEIGHT),
                                         '--png', frames, sys.argv[-1]], check=True, stdout=subprocess.DEVNULL)
        frame = os.path.join(folder, 'region.png')
        subprocess.run(['convert', os.path.join(frames, 'frame-000012.png'), '-crop', '%dx%d+%d+%d' %
                        (REGION[2], REGION[3], REGION[0], REGION[1]), '+repage', frame], check=True)
        # compare prints the metric on standard error and exits 1 when the pictures differ at all.
        run = subprocess.run(['compare', '-metric', 'PSNR', frame, expected, 'null:'], capture_output=True, text=True)
        text = run.stderr.strip().split()[0] if run.stderr.strip() else ''
        psnr = math.inf if text == 'inf' else float(text)
    if psnr < MINIMUM_PSNR:
        print('frame 12 is %.2f dB from cairo, below %.0f dB (expected colour %s)' % (psnr, MINIMUM_PSNR, tinted()))
        return 1
    print('frame 12 matches cairo: PSNR %s dB, colour %s' % (text, tinted()))
    return 0


if __name__ == '__main__':
    sys.exit(main())
