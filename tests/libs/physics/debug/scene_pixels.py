#!/usr/bin/python3
"""(The system python, which has numpy.) Runs the player's command (its arguments) writing its frames,
passes its output through except the lines "scene ...", and draws what those lines say with cairo
(libcairo through ctypes): the vector debug drawer's figures worked out here from the drawing rules
(the identity colours of ids, outline colours with sleeping bodies' tones, angle indicators, the arbiter marks and their
background colours, the spring, the transform and its length scale by the fast reciprocal square
root), stroked in the drawer's thickness with round caps and joins and clipped to its rectangle.
The last frame must agree with cairo within the software rasteriser's tolerance against cairo:
pixels inside flat regions of cairo's picture within 1 level, every other pixel within 74 of one of
cairo's within a pixel of it (or of the range of their colours). Prints "frame: like cairo" or what
differs."""
import ctypes
import math
import os
import struct
import subprocess
import sys
import tempfile

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "player"))
from cairo_shapes import cairo  # noqa: E402
from frame_arrays import differing_pixels, read_arrays  # noqa: E402

cairo.cairo_arc.argtypes = [ctypes.c_void_p] + [ctypes.c_double] * 5
cairo.cairo_rectangle.argtypes = [ctypes.c_void_p] + [ctypes.c_double] * 4
cairo.cairo_clip.argtypes = [ctypes.c_void_p]
cairo.cairo_set_tolerance.argtypes = [ctypes.c_void_p, ctypes.c_double]

INTERIOR_LIMIT = 1
EDGE_LIMIT = 2 * 255 // 8 + 2 + 9


def fast_inverse_sqrt(x):
    """The estimate from the float's bits and one Newton step, as the engine computes it."""
    i = struct.unpack("<i", struct.pack("<f", x))[0]
    y = struct.unpack("<f", struct.pack("<i", (0x5F3759DF - (i >> 1)) & 0xFFFFFFFF))[0]
    return y * (y * (x * -0.5 * y) + 1.5)


def to_int32(v):
    if not math.isfinite(v):
        return 0
    n = int(v) & 0xFFFFFFFF
    return n - (1 << 32) if n >= 1 << 31 else n


def channels(c):
    return (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF


def identity(object_id):
    return to_int32(16777215 * math.exp(-(object_id % 500) / 1500))


def outline_colour(body_id, asleep, shape_id, bg):
    """A shape's outline: 20 % of 70 % of its own colour, 80 % of its body's tone (70 % of the body's
    colour, 40 % of that and 60 % of the background when the body sleeps)."""
    tone = [ch * 0.7 for ch in channels(identity(body_id))]
    if asleep:
        tone = [0.4 * t + 0.6 * b for t, b in zip(tone, channels(bg))]
    tone = [to_int32(t) for t in tone]
    own = [to_int32(ch * 0.7) for ch in channels(identity(shape_id))]
    return [to_int32(0.2 * s + 0.8 * t) for s, t in zip(own, tone)]


def mark_colour(bg, base):
    inv = channels(~bg & 0xFFFFFF)
    return [to_int32((178.5 if b == 0xFF else 0) + i * (1 - 0.7)) for i, b in zip(inv, channels(base))]


def normal_colour(bg):
    return [to_int32(i * 0.7 + b * (1 - 0.7)) for i, b in zip(channels(~bg & 0xFFFFFF), channels(bg))]


class Oracle:
    def __init__(self, width, height, frame_width, frame_height):
        self.surface = cairo.cairo_image_surface_create(1, frame_width, frame_height)  # RGB24
        self.cr = cairo.cairo_create(self.surface)
        cairo.cairo_set_tolerance(self.cr, 0.001)
        cairo.cairo_set_source_rgb(self.cr, 1, 1, 1)
        cairo.cairo_paint(self.cr)
        cairo.cairo_rectangle(self.cr, 0, 0, width, height)
        cairo.cairo_clip(self.cr)
        cairo.cairo_set_line_cap(self.cr, 1)
        cairo.cairo_set_line_join(self.cr, 1)
        self.matrix = (1, 0, 0, 1, 0, 0)
        self.xdet = 1.0
        self.size = (frame_width, frame_height)

    def set_transform(self, m):
        self.matrix = m
        det = abs(m[0] * m[3] - m[1] * m[2])
        self.xdet = 0 if det == 0 else 1 / fast_inverse_sqrt(det)

    def t(self, x, y):
        a, b, c, d, tx, ty = self.matrix
        return tx + (a * x + b * y), ty + (c * x + d * y)

    def colour(self, rgb):
        cairo.cairo_set_source_rgb(self.cr, rgb[0] / 255, rgb[1] / 255, rgb[2] / 255)

    def polyline(self, rgb, width, points):
        """A stroke through the world points."""
        self.colour(rgb)
        cairo.cairo_new_path(self.cr)
        cairo.cairo_move_to(self.cr, *self.t(*points[0]))
        for p in points[1:]:
            cairo.cairo_line_to(self.cr, *self.t(*p))
        cairo.cairo_set_line_width(self.cr, width)
        cairo.cairo_stroke(self.cr)

    def fill(self, rgb, points):
        self.colour(rgb)
        cairo.cairo_new_path(self.cr)
        cairo.cairo_move_to(self.cr, *self.t(*points[0]))
        for p in points[1:]:
            cairo.cairo_line_to(self.cr, *self.t(*p))
        cairo.cairo_fill(self.cr)

    def circle(self, rgb, width, centre, radius, filled=False):
        """A circle about a world centre, its radius in drawer units."""
        self.colour(rgb)
        cairo.cairo_new_path(self.cr)
        x, y = self.t(*centre)
        cairo.cairo_arc(self.cr, x, y, radius, 0, 2 * math.pi)
        if filled:
            cairo.cairo_fill(self.cr)
        else:
            cairo.cairo_set_line_width(self.cr, width)
            cairo.cairo_stroke(self.cr)

    def curve(self, rgb, width, start, control, end):
        """A quadratic curve through world points, as the equal cubic."""
        self.colour(rgb)
        (sx, sy), (qx, qy), (ex, ey) = self.t(*start), self.t(*control), self.t(*end)
        cairo.cairo_new_path(self.cr)
        cairo.cairo_move_to(self.cr, sx, sy)
        cairo.cairo_curve_to(self.cr, sx + 2 * (qx - sx) / 3, sy + 2 * (qy - sy) / 3,
                             ex + 2 * (qx - ex) / 3, ey + 2 * (qy - ey) / 3, ex, ey)
        cairo.cairo_set_line_width(self.cr, width)
        cairo.cairo_stroke(self.cr)

    def picture(self):
        cairo.cairo_surface_flush(self.surface)
        width, height = self.size
        stride = cairo.cairo_image_surface_get_stride(self.surface)
        raw = ctypes.string_at(cairo.cairo_image_surface_get_data(self.surface), stride * height)
        rows = np.frombuffer(raw, dtype=np.uint8).reshape(height, stride)[:, :4 * width].reshape(height, width, 4)
        return rows[:, :, [2, 1, 0]].astype(int)


def draw_scene(oracle, lines):
    """Draws the figures of the "scene" lines, in their order."""
    thickness, bg = 1.0, 0x333333
    for words in lines:
        kind, v = words[0], [float(w) for w in words[1:]]
        rgb = channels(int(v[-1])) if kind in ("line", "curve", "filled_circle", "circle_primitive",
                                              "filled_triangle", "aabb") else None
        if kind == "drawer":
            thickness, bg = v[2], int(v[3])
        elif kind == "transform":
            oracle.set_transform(v)
        elif kind == "circle":
            body_id, asleep, shape_id, cx, cy, r, turn = v
            colour = outline_colour(int(body_id), asleep, int(shape_id), bg)
            oracle.circle(colour, thickness, (cx, cy), r * oracle.xdet)
            c, s = math.cos(turn), math.sin(turn)
            oracle.polyline(colour, thickness, [(cx + 0.3 * r * c, cy + 0.3 * r * s), (cx + r * c, cy + r * s)])
        elif kind == "polygon":
            colour = outline_colour(int(v[0]), v[1], int(v[2]), bg)
            verts = list(zip(v[5::2], v[6::2]))
            oracle.polyline(colour, thickness, verts + [verts[0]])
            oracle.polyline(colour, thickness, [(v[3], v[4]), verts[0]])
        elif kind == "sensor":
            oracle.polyline(mark_colour(bg, 0x00FF00), thickness, [(v[0], v[1]), (v[2], v[3])])
        elif kind == "fluid":
            oracle.circle(mark_colour(bg, 0x0000FF), thickness, (v[0], v[1]), 0.75)
        elif kind == "collision":
            nx, ny, points = v[0], v[1], list(zip(v[2::2], v[3::2]))
            if len(points) == 2:
                (x0, y0), (x1, y1) = points
                on, ot = (-0.75, -0.661437828) if ny * x0 - nx * y0 < ny * x1 - nx * y1 else (0.75, 0.661437828)
                oracle.polyline(mark_colour(bg, 0x0000FF), thickness,
                                [(x0 + nx * on - ny * ot, y0 + ny * on + nx * ot), (x1 + nx * on + ny * ot, y1 + ny * on - nx * ot)])
                oracle.polyline(mark_colour(bg, 0xFF0000), thickness,
                                [(x0 - nx * on - ny * ot, y0 - ny * on + nx * ot), (x1 - nx * on + ny * ot, y1 - ny * on - nx * ot)])
                anchor = (0.5 * (x0 + x1), 0.5 * (y0 + y1))
            else:
                anchor = points[0]
                oracle.circle(mark_colour(bg, 0xFF00FF), thickness, anchor, 1.0)
            oracle.polyline(normal_colour(bg), thickness, [anchor, (anchor[0] + 5 * nx, anchor[1] + 5 * ny)])
        elif kind == "line":
            oracle.polyline(rgb, thickness, [(v[0], v[1]), (v[2], v[3])])
        elif kind == "curve":
            oracle.curve(rgb, thickness, (v[0], v[1]), (v[2], v[3]), (v[4], v[5]))
        elif kind == "filled_circle":
            oracle.circle(rgb, thickness, (v[0], v[1]), v[2] * oracle.xdet, filled=True)
        elif kind == "circle_primitive":
            oracle.circle(rgb, thickness, (v[0], v[1]), v[2] * oracle.xdet)
        elif kind == "filled_triangle":
            oracle.fill(rgb, [(v[0], v[1]), (v[2], v[3]), (v[4], v[5])])
        elif kind == "aabb":
            x0, y0, x1, y1 = v[:4]
            oracle.polyline(rgb, thickness, [(x0, y0), (x1, y0), (x1, y1), (x0, y1), (x0, y0)])
        elif kind == "filled_polygon":
            oracle.fill(channels(int(v[0])), list(zip(v[1::2], v[2::2])))
        elif kind == "polygon_primitive":
            verts = list(zip(v[1::2], v[2::2]))
            oracle.polyline(channels(int(v[0])), thickness, verts + [verts[0]])
        elif kind == "spring":
            spring(oracle, thickness, v)
        elif kind == "far_line":
            oracle.polyline(channels(int(v[4])), thickness, [clipped(v[0], v[1], v[2], v[3]), (v[2], v[3])])
        elif kind == "far_fill":
            # The triangle cut off where its two sides toward the far corner leave cairo's range.
            (x0, y0), (x1, y1), (fx, fy) = (v[0], v[1]), (v[2], v[3]), (v[4], v[5])
            oracle.fill(channels(int(v[6])), [(x0, y0), (x1, y1), clipped(fx, fy, x1, y1), clipped(fx, fy, x0, y0)])
        elif kind == "far_curve":
            # Within the picture the curve is its ends' tangents toward the far control point: it
            # bends from them by far less than a pixel there.
            for x, y in ((v[0], v[1]), (v[4], v[5])):
                oracle.polyline(channels(int(v[6])), thickness, [(x, y), clipped(v[2], v[3], x, y)])


def clipped(x0, y0, x1, y1, reach=2000.0):
    """The point of the segment from the far point (x0, y0) to (x1, y1) that lies `reach` from
    (x1, y1), which cairo's fixed-point coordinates hold."""
    length = math.hypot(x0 - x1, y0 - y1)
    return x1 + (x0 - x1) * reach / length, y1 + (y0 - y1) * reach / length


def spring(oracle, thickness, v):
    """Two quadratic curves a coil, reaching out `radius` either side of the line."""
    sx, sy, ex, ey, colour, coils, radius = v
    coils = int(coils)
    k = 1.0 / (coils * 4)
    qx, qy = (ex - sx) * k, (ey - sy) * k
    f = fast_inverse_sqrt(qx * qx + qy * qy)
    e, g = 2 * radius * (qy * f), 2 * radius * (qx * f)
    px, py = sx, sy
    for _ in range(coils):
        for side in (1, -1):
            control = ((qx + px) - side * e, (qy + py) + side * g)
            end = (2 * qx + px, 2 * qy + py)
            oracle.curve(channels(int(colour)), thickness, (px, py), control, end)
            px, py = end


def main(command):
    player, arguments = command[0], command[1:]
    size = arguments[arguments.index("--size") + 1]
    frame_width, frame_height = (int(n) for n in size.split("x"))
    with tempfile.TemporaryDirectory() as frames:
        run = subprocess.run([player, "--png", frames] + arguments, capture_output=True, text=True, timeout=120)
        lines = (run.stdout + run.stderr).splitlines()
        scene = [line.split()[1:] for line in lines if line.startswith("scene ")]
        for line in lines:
            if not line.startswith("scene "):
                print(line)
        pictures = sorted(os.listdir(frames))
        if run.returncode != 0 or not pictures or not scene:
            print("frame: the player failed (%d)" % run.returncode)
            return 1
        got = read_arrays([os.path.join(frames, pictures[-1])])[0]
    drawer = next(words for words in scene if words[0] == "drawer")
    oracle = Oracle(int(drawer[1]), int(drawer[2]), frame_width, frame_height)
    draw_scene(oracle, scene)
    want = oracle.picture()
    if got.shape != want.shape:
        print("frame: %s, not %s" % (got.shape, want.shape))
        return 1
    padded = np.pad(want, ((1, 1), (1, 1), (0, 0)), mode="edge")
    around = [padded[dy:dy + frame_height, dx:dx + frame_width] for dy in range(3) for dx in range(3)]
    flat = np.all([(pixels == want).all(axis=2) for pixels in around], axis=0)
    interior = int((np.abs(got - want).max(axis=2)[flat] > INTERIOR_LIMIT).sum())
    edges = differing_pixels(got, want, EDGE_LIMIT, blends=True)
    drawn = int((want.min(axis=2) < 250).sum())
    faults = []
    if interior:
        faults.append("%d interior pixels differ" % interior)
    if edges:
        faults.append("%d edge pixels differ" % edges)
    print("frame: " + (", ".join(faults) if faults else "like cairo") + (" (%d pixels drawn)" % drawn if faults else ""))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
