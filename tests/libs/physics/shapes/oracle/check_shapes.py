#!/usr/bin/env python3
"""Runs the command given after the Box2D oracle's path (a program printing shapes_oracle.ls's lines)
and recomputes every line: area, centroid and inertia of circles and polygons against their closed
forms in double precision (numpy, shapely's area and centroid) within 1e-12 relative and against
Box2D's ComputeMass at density 1 within 1e-5 relative (it computes in single precision); each
ring's verdict against shapely's validity, convex hull and area, and its cleaned vertices against the
vertices the generator added; each filter decision against the group and mask rule."""
import math
import subprocess
import sys

import numpy as np
from shapely.geometry import Polygon

TIGHT = 1e-12
SINGLE = 1e-5
EPSILON = 1e-8


def close(label, got, want, tolerance, failures, scale=None):
    got, want = np.asarray(got, dtype=float), np.asarray(want, dtype=float)
    scale = max(1e-300, float(np.max(np.abs(want)))) if scale is None else scale
    if np.max(np.abs(got - want)) > tolerance * scale:
        failures.append(f"{label}: got {got.tolist()} want {want.tolist()}")


def polygon_sums(xy):
    """Signed area, centroid and polar moment per unit mass about the origin, in numpy's doubles."""
    p, q = xy, np.roll(xy, -1, axis=0)
    cross = p[:, 0] * q[:, 1] - q[:, 0] * p[:, 1]
    area = cross.sum() / 2
    centroid = ((p + q) * cross[:, None]).sum(axis=0) / (6 * area)
    moment = (cross * ((p * p).sum(axis=1) + (p * q).sum(axis=1) + (q * q).sum(axis=1))).sum() / (6 * cross.sum())
    return area, centroid, moment


def check_masses(circles, polygons, box2d, failures):
    requests = [f"c {r!r} {x!r} {y!r}" for r, x, y, _, _ in circles]
    requests += ["p " + " ".join(repr(v) for v in xy.ravel()) for xy, _ in polygons]
    answers = subprocess.run([box2d], input="\n".join(requests) + "\n", check=True, capture_output=True,
                             text=True).stdout.splitlines()
    if len(answers) != len(requests):
        failures.append(f"Box2D answered {len(answers)} of {len(requests)} shapes")
        return
    for (r, x, y, area, inertia), answer in zip(circles, answers):
        label = f"circle r={r!r} at ({x!r}, {y!r})"
        close(label + " area", area, math.pi * r * r, TIGHT, failures)
        close(label + " inertia", inertia, r * r / 2 + x * x + y * y, TIGHT, failures)
        mass, cx, cy, about_centre = map(float, answer.split())
        close(label + " Box2D mass", area, mass, SINGLE, failures)
        close(label + " Box2D centroid inertia", area * (inertia - x * x - y * y), about_centre, SINGLE, failures)
    for (xy, got), answer in zip(polygons, answers[len(circles):]):
        area, cx, cy, inertia = got
        label = f"polygon {xy.tolist()}"
        signed, centroid, moment = polygon_sums(xy)
        extent = float(np.max(np.abs(xy)))
        close(label + " area", area, abs(signed), TIGHT, failures)
        close(label + " centroid", [cx, cy], centroid, TIGHT, failures, extent)
        close(label + " inertia", inertia, moment, TIGHT, failures)
        shape = Polygon(xy)
        close(label + " shapely area", area, shape.area, TIGHT, failures)
        close(label + " shapely centroid", [cx, cy], [shape.centroid.x, shape.centroid.y], TIGHT, failures, extent)
        mass, bx, by, about_centre = map(float, answer.split())
        close(label + " Box2D mass", area, mass, SINGLE, failures)
        close(label + " Box2D centroid", [cx, cy], [bx, by], SINGLE, failures, extent)
        close(label + " Box2D centroid inertia", area * (inertia - cx * cx - cy * cy), about_centre, SINGLE, failures)


def check_ring(tag, base, xy, verdict, cleaned, failures):
    label = f"ring {tag} {xy.tolist()}"
    # A ring with a vertex added within 1e-10 of another or on a side is judged as it was before.
    judged = cleaned if tag in ("neardup", "collinear") else xy
    shape = Polygon(judged) if len(judged) >= 3 else None
    area = abs(shape.area) if shape is not None else 0.0
    if area < EPSILON:
        expected = {"DEGENERATE"}
    elif shape.is_valid and shape.convex_hull.area - area <= 1e-9 * area:
        expected = {"VALID"}
    elif not shape.is_valid:
        expected = {"SELF_INTERSECTING", "CONCAVE"}
    else:
        expected = {"CONCAVE"}
    if verdict not in expected:
        failures.append(f"{label}: {verdict}, shapely says {sorted(expected)} (area {area})")
    if tag in ("neardup", "collinear") and len(cleaned) != base:
        failures.append(f"{label}: cleaned to {len(cleaned)} vertices, the ring had {base} before one was added")
    if tag in ("convex", "concave", "star", "bowtie") and len(cleaned) != len(xy):
        failures.append(f"{label}: cleaning removed {len(xy) - len(cleaned)} vertices of a ring without any to remove")
    if tag == "flat" and len(cleaned) != 0:
        failures.append(f"{label}: {len(cleaned)} collinear vertices kept")
    originals = {tuple(v) for v in xy.tolist()}
    if any(tuple(v) not in originals for v in cleaned.tolist()):
        failures.append(f"{label}: cleaned vertices {cleaned.tolist()} are not the ring's")
    if verdict == "VALID" and len(cleaned) >= 3:
        if Polygon(cleaned).symmetric_difference(Polygon(xy)).area > 1e-9 * area:
            failures.append(f"{label}: the cleaned ring {cleaned.tolist()} covers another area")


def admits(mask, group):
    return (mask & group) != 0


def check_filter(words, got, failures):
    a, b = words[:6], words[6:]
    want = [int(admits(a[2 * k + 1], b[2 * k]) and admits(b[2 * k + 1], a[2 * k])) for k in range(3)]
    want.append(want[0])
    if got != want:
        failures.append(f"filter {words}: got {got} want {want}")


def numbers(text):
    return np.array([float(v) for v in text.split()], dtype=float)


def main():
    box2d, command = sys.argv[1], sys.argv[2:]
    output = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    failures, circles, polygons, counts = [], [], [], {}
    for line in output.splitlines():
        kind, _, rest = line.partition(" ")
        counts[kind] = counts.get(kind, 0) + 1
        parts = [part.strip() for part in rest.split("|")]
        if kind == "circle":
            circles.append(tuple(numbers(parts[0])) + tuple(numbers(parts[1])))
        elif kind == "polygon":
            polygons.append((numbers(parts[0]).reshape(-1, 2), list(numbers(parts[1]))))
        elif kind == "ring":
            tag, base = parts[0].split()
            cleaned = numbers(parts[3]).reshape(-1, 2) if parts[3] else np.zeros((0, 2))
            check_ring(tag, int(base), numbers(parts[1]).reshape(-1, 2), parts[2], cleaned, failures)
        elif kind == "filter":
            check_filter([int(v) for v in parts[0].split()], [int(v) for v in parts[1].split()], failures)
        else:
            failures.append(f"unexpected line: {line}")
    check_masses(circles, polygons, box2d, failures)
    print("checked", ", ".join(f"{n} {kind}" for kind, n in sorted(counts.items())))
    for failure in failures[:30]:
        print(failure)
    if failures:
        print(f"{len(failures)} failures")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
