"""cairo (libcairo through ctypes) for the pixel checks that draw the movies' shapes independently:
the functions they call, declared once, and the manifests' paths traced as cairo paths."""
import ctypes
import ctypes.util
import re

cairo = ctypes.CDLL(ctypes.util.find_library('cairo') or 'libcairo.so.2')
for name in ('cairo_image_surface_create', 'cairo_image_surface_create_from_png', 'cairo_create'):
    getattr(cairo, name).restype = ctypes.c_void_p
cairo.cairo_image_surface_create_from_png.argtypes = [ctypes.c_char_p]
cairo.cairo_create.argtypes = [ctypes.c_void_p]
cairo.cairo_image_surface_get_data.restype = ctypes.POINTER(ctypes.c_uint8)
for name in ('cairo_image_surface_get_data', 'cairo_image_surface_get_width', 'cairo_image_surface_get_height',
             'cairo_image_surface_get_stride', 'cairo_surface_flush', 'cairo_new_path', 'cairo_close_path',
             'cairo_stroke', 'cairo_fill', 'cairo_paint'):
    getattr(cairo, name).argtypes = [ctypes.c_void_p]
for name in ('cairo_move_to', 'cairo_line_to', 'cairo_in_fill'):
    getattr(cairo, name).argtypes = [ctypes.c_void_p, ctypes.c_double, ctypes.c_double]
cairo.cairo_in_fill.restype = ctypes.c_int
cairo.cairo_curve_to.argtypes = [ctypes.c_void_p] + [ctypes.c_double] * 6
cairo.cairo_rectangle.argtypes = [ctypes.c_void_p] + [ctypes.c_double] * 4
cairo.cairo_set_source_rgb.argtypes = [ctypes.c_void_p] + [ctypes.c_double] * 3
cairo.cairo_set_line_width.argtypes = [ctypes.c_void_p, ctypes.c_double]
cairo.cairo_set_miter_limit.argtypes = [ctypes.c_void_p, ctypes.c_double]
for name in ('cairo_set_line_cap', 'cairo_set_line_join', 'cairo_set_fill_rule'):
    getattr(cairo, name).argtypes = [ctypes.c_void_p, ctypes.c_int]
cairo.cairo_surface_write_to_png.argtypes = [ctypes.c_void_p, ctypes.c_char_p]


def path_commands(d):
    """The M, H, V, L, Q and Z commands of a manifest path, absolute, as (command, numbers)."""
    tokens = re.findall(r'[MHVLQZ]|-?[0-9.]+', d)
    commands, i = [], 0
    while i < len(tokens):
        command = tokens[i]
        count = {'M': 2, 'L': 2, 'H': 1, 'V': 1, 'Q': 4, 'Z': 0}[command]
        commands.append((command, [float(t) for t in tokens[i + 1:i + 1 + count]]))
        i += 1 + count
    return commands


def trace_path(context, commands, place):
    """Adds a path's commands to the context's current path, each point through place(x, y); a
    quadratic curve as the cubic that traces it."""
    cx = cy = 0.0
    for command, v in commands:
        if command == 'M':
            cx, cy = v
            cairo.cairo_move_to(context, *place(cx, cy))
        elif command in 'LHV':
            cx, cy = (v[0], v[1]) if command == 'L' else (v[0], cy) if command == 'H' else (cx, v[0])
            cairo.cairo_line_to(context, *place(cx, cy))
        elif command == 'Q':
            qx, qy, ex, ey = v
            c1 = (cx + 2 * (qx - cx) / 3, cy + 2 * (qy - cy) / 3)
            c2 = (ex + 2 * (qx - ex) / 3, ey + 2 * (qy - ey) / 3)
            cairo.cairo_curve_to(context, *place(*c1), *place(*c2), *place(ex, ey))
            cx, cy = ex, ey
        else:
            cairo.cairo_close_path(context)
