#!/usr/bin/env python3
"""Draws the stroke_grid movie in the cpu, direct and gpu render modes and checks each frame against cairo.

Usage: check_stroke_grid.py PLAYER MANIFEST MOVIE

MANIFEST is the movie's lmvc manifest (tests/player/display/stroke_grid.json), MOVIE the movie built from
it: stroked curves, caps and joins placed at several scales. cairo (libcairo through ctypes) strokes the
same paths (quadratic curves as the equal cubics) under each placement, the line width scaled as the
placement scales it (the mean of the two axes' scales), with the style's caps and joins, black on white.
Each mode's last frame must agree with cairo within the stated tolerance:
- inside the strokes (pixels cairo covers wholly, and their eight neighbours too) no pixel may be lighter
  than 96 of 255: a speck there is a hole in the stroke's mesh;
- outside them (pixels cairo leaves wholly white, with their neighbours) none may be darker than 160;
- the mean difference over the frame stays within 4 levels (edges anti-alias differently).
Prints one line per mode, "MODE: like cairo" or what went wrong, and exits 1 when any mode fails.
"""
import ctypes
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from cairo_shapes import cairo, path_commands, trace_path  # noqa: E402

INSIDE_LIMIT = 96
OUTSIDE_LIMIT = 160
MEAN_LIMIT = 4.0

CAPS = {'none': 0, 'round': 1, 'square': 2}
JOINS = {'miter': 0, 'round': 1, 'bevel': 2}


def grey_levels(surface):
    """The frame's grey levels (the mean of red, green and blue) row by row."""
    cairo.cairo_surface_flush(surface)
    width = cairo.cairo_image_surface_get_width(surface)
    height = cairo.cairo_image_surface_get_height(surface)
    stride = cairo.cairo_image_surface_get_stride(surface)
    data = cairo.cairo_image_surface_get_data(surface)
    raw = ctypes.string_at(data, stride * height)
    return width, height, [[sum(raw[y * stride + 4 * x:y * stride + 4 * x + 3]) / 3 for x in range(width)]
                           for y in range(height)]


def oracle(manifest):
    width, height = manifest['size']
    surface = cairo.cairo_image_surface_create(1, width, height)  # RGB24
    context = cairo.cairo_create(surface)
    cairo.cairo_set_source_rgb(context, 1, 1, 1)
    cairo.cairo_paint(context)
    cairo.cairo_set_source_rgb(context, 0, 0, 0)
    entries = manifest['frames'][0]
    shapes = {e['shape']['id']: e['shape'] for e in entries if 'shape' in e}
    for entry in entries:
        if 'place' not in entry:
            continue
        m = entry['place'].get('matrix', {})
        sx, sy, dx, dy = m.get('scaleX', 1.0), m.get('scaleY', 1.0), m.get('x', 0.0), m.get('y', 0.0)
        place = lambda px, py: (sx * px + dx, sy * py + dy)
        shape = shapes[entry['place']['id']]
        for path in shape['paths']:
            line = shape['lines'][path['line'] - 1]
            cairo.cairo_new_path(context)
            trace_path(context, path_commands(path['d']), place)
            cairo.cairo_set_line_width(context, line['width'] * (abs(sx) + abs(sy)) / 2)
            cairo.cairo_set_line_cap(context, CAPS[line.get('startCap', 'round')])
            cairo.cairo_set_line_join(context, JOINS[line.get('join', 'round')])
            cairo.cairo_set_miter_limit(context, line.get('miter', 3))
            cairo.cairo_stroke(context)
    return grey_levels(surface)


def compare(expected, frame_path):
    width, height, want = expected
    surface = cairo.cairo_image_surface_create_from_png(frame_path.encode())
    got_width, got_height, got = grey_levels(surface)
    if (got_width, got_height) != (width, height):
        return 'frame is %dx%d, not %dx%d' % (got_width, got_height, width, height)
    specks = stains = 0
    total = 0.0
    for y in range(height):
        for x in range(width):
            total += abs(got[y][x] - want[y][x])
            if x == 0 or y == 0 or x == width - 1 or y == height - 1:
                continue
            around = [want[y + j][x + i] for j in (-1, 0, 1) for i in (-1, 0, 1)]
            if max(around) == 0 and got[y][x] > INSIDE_LIMIT:
                specks += 1
            if min(around) == 255 and got[y][x] < OUTSIDE_LIMIT:
                stains += 1
    mean = total / (width * height)
    faults = []
    if specks:
        faults.append('%d light pixels inside the strokes' % specks)
    if stains:
        faults.append('%d dark pixels outside them' % stains)
    if mean > MEAN_LIMIT:
        faults.append('mean difference %.2f' % mean)
    return ', '.join(faults) or 'like cairo'


def main():
    player, manifest_path, movie = sys.argv[1:4]
    with open(manifest_path) as f:
        manifest = json.load(f)
    expected = oracle(manifest)
    width, height = manifest['size']
    failed = False
    with tempfile.TemporaryDirectory() as top:
        for mode in ('cpu', 'direct', 'gpu'):
            folder = os.path.join(top, mode)
            os.mkdir(folder)
            run = subprocess.run([player, '--headless', '--render', mode, '--frames', '3', '--size',
                                  '%dx%d' % (width, height), '--png', folder, movie],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            frames = sorted(os.listdir(folder))
            if run.returncode != 0 or not frames:
                print('%s: the player failed (%d): %s' % (mode, run.returncode, run.stdout.strip()))
                failed = True
                continue
            verdict = compare(expected, os.path.join(folder, frames[-1]))
            print('%s: %s' % (mode, verdict))
            failed = failed or verdict != 'like cairo'
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
