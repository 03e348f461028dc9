"""Stroked polylines drawn by cairo (libcairo through ctypes, bound by check_stroke_grid) on white."""
import ctypes
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "display"))
from check_stroke_grid import CAPS, JOINS, cairo  # noqa: E402

cairo.cairo_surface_destroy.argtypes = [ctypes.c_void_p]
cairo.cairo_destroy.argtypes = [ctypes.c_void_p]


def draw_strokes(width, height, strokes):
    """A height x width x 3 array of the strokes over white: each stroke is (colour as RRGGBB hex,
    line width, cap, join, miter limit, [x0, y0, x1, y1, ...]) in pixels, the cap and join by their
    script names ("none", "round", "square"; "miter", "round", "bevel")."""
    surface = cairo.cairo_image_surface_create(1, width, height)  # RGB24
    context = cairo.cairo_create(surface)
    cairo.cairo_set_source_rgb(context, 1, 1, 1)
    cairo.cairo_paint(context)
    for colour, line_width, cap, join, miter, points in strokes:
        value = int(colour, 16)
        cairo.cairo_set_source_rgb(context, (value >> 16) / 255.0, ((value >> 8) & 255) / 255.0, (value & 255) / 255.0)
        cairo.cairo_new_path(context)
        cairo.cairo_move_to(context, points[0], points[1])
        for k in range(2, len(points), 2):
            cairo.cairo_line_to(context, points[k], points[k + 1])
        cairo.cairo_set_line_width(context, line_width)
        cairo.cairo_set_line_cap(context, CAPS[cap])
        cairo.cairo_set_line_join(context, JOINS[join])
        cairo.cairo_set_miter_limit(context, miter)
        cairo.cairo_stroke(context)
    cairo.cairo_surface_flush(surface)
    stride = cairo.cairo_image_surface_get_stride(surface)
    raw = ctypes.string_at(cairo.cairo_image_surface_get_data(surface), stride * height)
    # Native-endian 0x00RRGGBB words: blue, green, red bytes on this little-endian host.
    rows = np.frombuffer(raw, dtype=np.uint8).reshape(height, stride)[:, :4 * width].reshape(height, width, 4)
    picture = rows[:, :, [2, 1, 0]].astype(int)
    cairo.cairo_destroy(context)
    cairo.cairo_surface_destroy(surface)
    return picture
