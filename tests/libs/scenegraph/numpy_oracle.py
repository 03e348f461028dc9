#!/usr/bin/python3
"""Runs a scene-graph test's player command and checks its data lines against numpy.

A data line is KIND|LABEL|INPUTS|OUTPUTS (numbers separated by spaces); this script recomputes
OUTPUTS from INPUTS in float64 and prints "KIND LABEL INPUTS: ok within 1e-9" when every value lies
within 1e-9 (relative to values above 1), else what differed. The engine's Matrix3D holds its
values as 32-bit floats, so what passes through one (FLOAT32_KINDS) is held to float32 precision:
2^-20 of the line's largest value. Any other line passes through as it is, so
the test's expected output holds the verdicts and the exact error texts. The player's exit status
is this script's.

Matrices are column-vector 3x3 (2D) or 4x4 (3D) arrays; a 2D matrix (a, b, c, d, tx, ty) is
[[a, c, tx], [b, d, ty], [0, 0, 1]], a 3D one's raw data is column-major.
"""
import subprocess
import sys

import numpy as np

TOLERANCE = 1e-9
FLOAT32_TOLERANCE = 2.0 ** -20
FLOAT32_KINDS = ("between3D", "cameraIn", "local3DToGlobal", "globalToLocal3D", "perspective")


def matrix2d(a, b, c, d, tx, ty):
    return np.array([[a, c, tx], [b, d, ty], [0.0, 0.0, 1.0]])


def values2d(m):
    return [m[0, 0], m[1, 0], m[0, 1], m[1, 1], m[0, 2], m[1, 2]]


def embed3d(m):
    """A 2D matrix acting on x and y of 3D space."""
    out = np.identity(4)
    out[0:2, 0:2] = m[0:2, 0:2]
    out[0:2, 3] = m[0:2, 2]
    return out


def from_raw(raw):
    return np.array(raw, dtype=float).reshape(4, 4).T


def to_raw(m):
    return list(m.T.reshape(16))


def translation(x, y):
    return matrix2d(1, 0, 0, 1, x, y)


def rotation(angle):
    return matrix2d(np.cos(angle), np.sin(angle), -np.sin(angle), np.cos(angle), 0, 0)


def local_matrix(x, y, pivot_x, pivot_y, scale_x, scale_y, skew_x, skew_y, angle):
    """Scale, then skew (x by skewX from the y axis, y by skewY from the x axis), then turn, then move,
    about the pivot."""
    skew = matrix2d(np.cos(skew_y), np.sin(skew_y), -np.sin(skew_x), np.cos(skew_x), 0, 0)
    scale = matrix2d(scale_x, 0, 0, scale_y, 0, 0)
    return translation(x, y) @ rotation(angle) @ skew @ scale @ translation(-pivot_x, -pivot_y)


def plane_crossing(a, b):
    """Where the line through 3D points a and b meets z = 0."""
    t = -a[2] / (b[2] - a[2])
    return [a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])]


class Tree:
    """The nodes of a test, by name: local matrices and parents."""

    def __init__(self):
        self.local = {"stage": np.identity(3)}
        self.parent = {"stage": None}
        self.camera = None

    def add(self, name, parent, placement):
        self.local[name] = local_matrix(*placement)
        self.parent[name] = None if parent == "-" else parent

    def base(self, name):
        while self.parent[name] is not None:
            name = self.parent[name]
        return name

    def to_top(self, name):
        """From the node's space to the space above its tree's top node."""
        m = np.identity(3)
        while name is not None:
            m = self.local[name] @ m
            name = self.parent[name]
        return m

    def between(self, source, target):
        top = np.identity(3) if target == "-" else self.to_top(target)
        return np.linalg.inv(top) @ self.to_top(source)

    def to_stage3d(self, name):
        return embed3d(self.between(name, "stage"))


def perspective(x, y, width, height, stage_width, stage_height, camera):
    """The projection from its definition: the camera looks along +z at the stage plane; the part
    (x, y, width, height) of the stage spans the clip square; depth from 1 to 20 focal lengths."""
    if stage_width <= 0:
        stage_width = width
    if stage_height <= 0:
        stage_height = height
    if camera is None:
        camera = [stage_width / 2, stage_height / 2, stage_width / np.tan(0.5) / 2]
    focal = abs(camera[2])
    offset_x = camera[0] - stage_width / 2
    offset_y = camera[1] - stage_height / 2
    far, near = focal * 20, 1.0
    scale_x, scale_y = stage_width / width, stage_height / height
    projection = np.zeros((4, 4))
    projection[0, 0] = 2 * focal / stage_width * scale_x
    projection[1, 1] = -2 * focal / stage_height * scale_y
    projection[0, 2] = scale_x - 1 - 2 * scale_x * (x - offset_x) / stage_width
    projection[1, 2] = -scale_y + 1 + 2 * scale_y * (y - offset_y) / stage_height
    projection[2, 2] = far / (far - near)
    projection[2, 3] = -far * near / (far - near)
    projection[3, 2] = 1
    move = np.identity(4)
    move[0:3, 3] = [-stage_width / 2 - offset_x, -stage_height / 2 - offset_y, focal]
    return projection @ move


def region_corners_reach_clip_corners(inputs, m):
    """The part's top-left corner lands on (-1, 1) of the clip square, its bottom-right on (1, -1)."""
    x, y, width, height = inputs[0:4]
    for corner, clip in (((x, y), (-1, 1)), ((x + width, y + height), (1, -1))):
        p = m @ np.array([corner[0], corner[1], 0, 1])
        if not np.allclose(p[0:2] / p[3], clip, rtol=0, atol=TOLERANCE):
            return False
    return True


def suitable_factor(factor, up):
    """The nearest integer or reciprocal of one, by closed form."""
    if up:
        return float(np.ceil(factor)) if factor >= 0.5 else 1 / np.floor(1 / factor)
    return float(np.floor(factor)) if factor >= 1 else 1 / np.ceil(1 / factor)


def fit(mode, inputs):
    width, height = inputs[2:4]
    into = inputs[4:8]
    factors = (into[2] / width, into[3] / height)
    factor = 1.0
    if mode.startswith("showAll"):
        factor = min(factors)
        if mode.endswith("pixelPerfect"):
            factor = suitable_factor(factor, False)
    elif mode.startswith("noBorder"):
        factor = max(factors)
        if mode.endswith("pixelPerfect"):
            factor = suitable_factor(factor, True)
    w, h = width * factor, height * factor
    return [into[0] + (into[2] - w) / 2, into[1] + (into[3] - h) / 2, w, h]


def snap(inputs):
    pixel, a, b, c, d, tx, ty = inputs
    e = 1e-4
    unit = lambda p, q: abs(p * p - 1) < e and abs(q * q - 1) < e
    if abs(b) < e and abs(c) < e:
        snaps = unit(a, d)
    elif abs(a) < e and abs(d) < e:
        snaps = unit(b, c)
    else:
        snaps = False
    if snaps:
        # Halves go up, as the script's Math.round does.
        tx, ty = np.floor(tx / pixel + 0.5) * pixel, np.floor(ty / pixel + 0.5) * pixel
    return [a, b, c, d, tx, ty]


def built(kind, base, args):
    """A matrix built in place: a prepended transformation acts first, an appended skew last."""
    if kind == "prependMatrix":
        return base @ matrix2d(*args)
    if kind == "prependTranslation":
        return base @ translation(*args)
    if kind == "prependScale":
        return base @ matrix2d(args[0], 0, 0, args[1], 0, 0)
    if kind == "prependRotation":
        return base @ rotation(args[0])
    skew = local_matrix(0, 0, 0, 0, 1, 1, args[0], args[1], 0)
    return base @ skew if kind == "prependSkew" else skew @ base


def bounds(points):
    points = np.array(points)
    low, high = points.min(axis=0), points.max(axis=0)
    return [low[0], low[1], high[0] - low[0], high[1] - low[1]]


def corners(x, y, width, height):
    return [(x, y), (x + width, y), (x, y + height), (x + width, y + height)]


def intersect(inputs):
    r1, r2 = inputs[0:4], inputs[4:8]
    left, top = max(r1[0], r2[0]), max(r1[1], r2[1])
    right, bottom = min(r1[0] + r1[2], r2[0] + r2[2]), min(r1[1] + r1[3], r2[1] + r2[3])
    if left > right or top > bottom:
        return [0, 0, 0, 0]
    return [left, top, right - left, bottom - top]


def bounds_projected(inputs):
    rect, m, camera = inputs[0:4], from_raw(inputs[4:20]), inputs[20:23]
    crossings = []
    for x, y in corners(*rect):
        p = m @ np.array([x, y, 0, 1])
        crossings.append(plane_crossing(camera, p[0:3]))
    return bounds(crossings)


def expected(kind, label, inputs, tree):
    """The values numpy gives for a data line, or None when the line is a declaration."""
    if kind == "node":
        return None
    if kind in ("between", "between3D"):
        source, target = label.split(">")
        m = tree.between(source, target)
        return values2d(m) if kind == "between" else to_raw(embed3d(m))
    if kind in ("localToGlobal", "globalToLocal"):
        m = tree.between(label, tree.base(label))
        if kind == "globalToLocal":
            m = np.linalg.inv(m)
        return list((m @ np.array([inputs[0], inputs[1], 1]))[0:2])
    if kind == "camera":
        width, height, offset_x, offset_y, field_of_view = inputs
        focal = width / (np.tan(field_of_view / 2) * 2)
        tree.camera = np.array([width / 2 + offset_x, height / 2 + offset_y, -focal, 1])
        return list(tree.camera[0:3])
    if kind == "cameraIn":
        return list((np.linalg.inv(tree.to_stage3d(label)) @ tree.camera)[0:3])
    if kind == "local3DToGlobal":
        p = tree.to_stage3d(label) @ np.array(inputs + [1])
        return plane_crossing(tree.camera, p)
    if kind == "globalToLocal3D":
        return list(np.linalg.inv(tree.to_stage3d(label)) @ np.array(inputs + [0, 1]))
    if kind == "ortho":
        x, y, width, height = inputs
        a, d = 2 / width, -2 / height
        return [a, 0, 0, d, -1 - a * x, 1 - d * y]
    if kind == "perspective":
        camera = inputs[6:9] if len(inputs) > 6 else None
        m = perspective(*inputs[0:6], camera)
        return to_raw(m) if region_corners_reach_clip_corners(inputs, m) else None
    if kind == "fit":
        return fit(label, inputs)
    if kind == "snap":
        return snap(inputs)
    if kind.startswith("prepend") or kind == "skew":
        return values2d(built(kind, matrix2d(*inputs[0:6]), inputs[6:]))
    if kind == "transformPoint":
        return list((matrix2d(*inputs[0:6]) @ np.array(inputs[6:8] + [1]))[0:2])
    if kind == "intersect":
        return intersect(inputs)
    if kind == "bounds":
        m = matrix2d(*inputs[4:10])
        return bounds([(m @ np.array([x, y, 1]))[0:2] for x, y in corners(*inputs[0:4])])
    if kind == "boundsProjected":
        return bounds_projected(inputs)
    if kind == "transform3D":
        return list(from_raw(inputs[0:16]) @ np.array(inputs[16:19] + [1]))
    raise ValueError("unknown data line kind " + kind)


def within(got, want, float32):
    got, want = np.array(got, dtype=float), np.array(want, dtype=float)
    if got.shape != want.shape:
        return False
    both_nan = np.isnan(got) & np.isnan(want)
    if float32:
        close = np.abs(got - want) <= FLOAT32_TOLERANCE * max(1.0, float(np.nanmax(np.abs(want))))
    else:
        close = np.abs(got - want) <= TOLERANCE * np.maximum(1.0, np.abs(want))
    return bool(np.all(both_nan | close | (got == want)))


def check(line, tree):
    kind, label, inputs_text, outputs_text = line.split("|")
    inputs = [float(v) for v in inputs_text.split()] if kind != "node" else inputs_text.split()
    if kind == "node":
        tree.add(label, inputs[0], [float(v) for v in inputs[1:]])
        return None
    outputs = [float(v) for v in outputs_text.split()]
    name = " ".join(part for part in (kind, label, inputs_text) if part)
    want = expected(kind, label, inputs, tree)
    if want is None:
        return name + ": the part does not reach the clip square's corners"
    float32 = kind in FLOAT32_KINDS
    if within(outputs, want, float32):
        return name + (": ok within float32 precision" if float32 else ": ok within 1e-9")
    return name + ": got " + " ".join(repr(v) for v in outputs) + ", numpy " + " ".join(repr(float(v)) for v in want)


def main():
    run = subprocess.run(sys.argv[1:], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    tree = Tree()
    for line in run.stdout.splitlines():
        verdict = check(line, tree) if line.count("|") == 3 else line
        if verdict is not None:
            print(verdict)
    sys.stdout.flush()
    return run.returncode


if __name__ == "__main__":
    sys.exit(main())
