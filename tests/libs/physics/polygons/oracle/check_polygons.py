#!/usr/bin/env python3
"""Runs the command given (a program printing polygon_oracle.ls's lines) and judges every line against
Shapely (GEOS) and numpy on the cases of make_polygons.py: simplicity, area, winding, convexity and
containment; that each decomposition's pieces cover the input (for a ring crossing itself, its
even-odd region) with disjoint interiors and are simple, y-monotone, triangles (n - 2 of them when
no three vertices of the ring are collinear) or convex as promised (a simple piece may touch itself
at one of its vertices, where a loop of the ring inside another meets it, but no edge crosses or
touches another elsewhere); that no diagonal inside a monotone piece fails numpy's in-circle test after the
Delaunay flips; that simplification keeps forced vertices and stays within its tolerance (Hausdorff
distance); and that cuts cover the input, cut every stretch of the line inside the polygon whose ends
lie within the line's bounds, and no other, leaving the pieces of an unbounded line on one side."""
import subprocess
import sys

import numpy as np
from shapely.geometry import LinearRing, LineString, Point, Polygon
from shapely.ops import polygonize, unary_union

import make_polygons

RELATIVE = 1e-9


def parse_piece(text):
    vertices, forced = [], set()
    for token in text.split():
        mark = token.endswith("*")
        x, y = token.rstrip("*").split(",")
        vertices.append((float(x), float(y)))
        if mark:
            forced.add(vertices[-1])
    return vertices, forced


def read(output):
    cases, current = [], None
    for line in output.splitlines():
        label, _, rest = line.partition(" ")
        if label == "P":
            current = {"S": [], "F": [], "M": [], "T": [], "D": [], "X": [], "Y": [], "E": [], "K": {}}
            cases.append(current)
        elif label in ("Q", "C"):
            current[label] = rest.split()
        elif label in ("F", "E"):
            tolerance, _, piece = rest.partition(" ")
            current[label].append((float(tolerance), parse_piece(piece)))
        elif label == "K":
            index, _, piece = rest.partition(" ")
            current["K"].setdefault(int(index), []).append(parse_piece(piece)[0])
        elif label == "S":
            current[label].append(parse_piece(rest))
        else:
            current[label].append(parse_piece(rest)[0])
    return cases


def even_odd_inside(ring, x, y):
    inside = False
    for i, (cx, cy) in enumerate(ring):
        px, py = ring[i - 1]
        if (cy > y) != (py > y) and x < cx + (y - cy) / (py - cy) * (px - cx):
            inside = not inside
    return inside


def even_odd_region(ring):
    """The points of the plane that the ring winds around an odd number of times."""
    faces = polygonize(unary_union(LineString(ring + [ring[0]])))
    odd = [f for f in faces if even_odd_inside(ring, *f.representative_point().coords[0])]
    return unary_union(odd)


class Judge:
    def __init__(self):
        self.failures = []

    def check(self, ok, what):
        if not ok:
            self.failures.append(what)

    def covers(self, label, pieces, region, touching=False):
        polygons = []
        for i, p in enumerate(pieces):
            ok = len(p) >= 3 and Polygon(p).area > 0 and (LinearRing(p).is_simple or touching and touches_at_vertices(p))
            self.check(ok, f"{label}: piece {i} not simple: {p[:6]}")
            if ok:
                polygons.append(Polygon(p))
        union = unary_union(polygons)
        scale = region.area
        gap = union.symmetric_difference(region).area
        self.check(gap <= RELATIVE * scale, f"{label}: pieces do not cover the input ({gap} of {scale})")
        self.check(sum(p.area for p in polygons) - union.area <= RELATIVE * scale, f"{label}: pieces overlap")


def touches_at_vertices(piece):
    """Whether the ring's edges meet only at its vertices: noding its outline splits no edge, and the
    region it bounds is the one its outline's faces make."""
    noded = unary_union(LineString(piece + [piece[0]]))
    segments = sum(len(g.coords) - 1 for g in getattr(noded, "geoms", [noded]))
    polygon = Polygon(piece)
    return segments == len(piece) and abs(polygon.buffer(0).area - polygon.area) <= RELATIVE * polygon.area


def general_position(ring):
    """Whether no three vertices lie on one line: each triple is tested once, from its first vertex."""
    a = np.array(ring)
    n = len(a)
    for i in range(n - 2):
        d = a[i + 1:] - a[i]
        cross = d[:, None, 0] * d[None, :, 1] - d[:, None, 1] * d[None, :, 0]
        if np.any(cross[np.triu_indices(len(d), 1)] == 0):
            return False
    return True


def y_monotone(piece):
    n = len(piece)
    lo = min(range(n), key=lambda i: (piece[i][1], piece[i][0]))
    hi = max(range(n), key=lambda i: (piece[i][1], piece[i][0]))
    for step in (1, -1):
        i = lo
        while i != hi:
            j = (i + step) % n
            if piece[j][1] < piece[i][1]:
                return False
            i = j
    return True


def convex(piece, scale):
    a = np.array(piece)
    e1 = np.roll(a, -1, axis=0) - a
    e0 = a - np.roll(a, 1, axis=0)
    turns = e0[:, 0] * e1[:, 1] - e0[:, 1] * e1[:, 0]
    tolerance = RELATIVE * scale * scale
    return bool(np.all(turns >= -tolerance) or np.all(turns <= tolerance))


def edges(piece):
    return [frozenset((piece[i], piece[(i + 1) % len(piece)])) for i in range(len(piece))]


def in_circle(a, b, c, d):
    """Positive when d lies inside the circle through the counter-clockwise triangle a, b, c."""
    m = np.array([[p[0] - d[0], p[1] - d[1], (p[0] - d[0]) ** 2 + (p[1] - d[1]) ** 2] for p in (a, b, c)])
    return np.linalg.det(m)


def counter_clockwise(t):
    (ax, ay), (bx, by), (cx, cy) = t
    return t if (bx - ax) * (cy - ay) - (by - ay) * (cx - ax) > 0 else [t[0], t[2], t[1]]


def check_delaunay(judge, label, triangles, monotone, scale):
    constrained = {e for piece in monotone for e in edges(piece)}
    owners = {}
    for t in triangles:
        for e in edges(t):
            owners.setdefault(e, []).append(t)
    for e, ts in owners.items():
        if len(ts) != 2 or e in constrained:
            continue
        t, u = counter_clockwise(ts[0]), ts[1]
        d = next(p for p in u if p not in e)
        judge.check(in_circle(*t, d) <= RELATIVE * scale ** 4, f"{label}: diagonal {sorted(e)} fails the in-circle test")


def directed_hausdorff(points, ring):
    boundary = LinearRing(ring) if len(ring) >= 3 else LineString(ring + ring[:1]) if len(ring) == 2 else Point(ring[0])
    return max(boundary.distance(Point(p)) for p in points)


def check_cut(judge, label, ring, line, pieces, scale):
    polygon = Polygon(ring)
    judge.covers(label, pieces, polygon)
    x0, y0, x1, y1, bounded_start, bounded_end = line
    dx, dy = x1 - x0, y1 - y0
    if not bounded_start and not bounded_end:
        for i, p in enumerate(pieces):
            sides = [(py - y0) * dx - (px - x0) * dy for px, py in p]
            tolerance = RELATIVE * scale * scale
            judge.check(min(sides) >= -tolerance or max(sides) <= tolerance, f"{label}: piece {i} on both sides")
    far = 10 * scale / max(abs(dx), abs(dy))
    across = LineString([(x0 - far * dx, y0 - far * dy), (x0 + far * dx, y0 + far * dy)])
    stretches = polygon.intersection(across)
    for stretch in getattr(stretches, "geoms", [stretches]):
        if stretch.geom_type != "LineString" or stretch.length < 1e-6 * scale:
            continue
        ts = [((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy) for x, y in stretch.coords]
        inside_bounds = (not bounded_start or min(ts) >= -1e-12) and (not bounded_end or max(ts) <= 1 + 1e-12)
        m = stretch.interpolate(0.5, normalized=True)
        holding = [p for p in pieces if Polygon(p).contains(m) and LinearRing(p).distance(m) > 1e-7 * scale]
        judge.check(len(holding) == (0 if inside_bounds else 1),
                    f"{label}: stretch at {m.coords[0]} {'not cut' if inside_bounds else 'cut'}")


def main():
    output = subprocess.run(sys.argv[1:], check=True, capture_output=True, text=True).stdout
    results = read(output)
    cases = make_polygons.generate()
    judge = Judge()
    judge.check(len(results) == len(cases), f"{len(results)} cases printed, {len(cases)} made")
    for case, got in zip(cases, results):
        name, ring = case["name"], case["ring"]
        shape = LinearRing(ring)
        polygon = Polygon(ring)
        xs, ys = zip(*ring)
        scale = max(max(xs) - min(xs), max(ys) - min(ys))
        simple, area, winding, is_convex = got["Q"]
        judge.check((simple == "true") == shape.is_simple, f"{name}: isSimple {simple}")
        judge.check(abs(float(area) - polygon.area) <= RELATIVE * polygon.area, f"{name}: area {area} against {polygon.area}")
        judge.check(winding == ("CLOCKWISE" if shape.is_ccw else "ANTICLOCKWISE"), f"{name}: winding {winding}")
        region = polygon if case["simple"] else even_odd_region(ring)
        judge.covers(f"{name} simple pieces", [piece for piece, _ in got["S"]], region, touching=True)
        for (tolerance, (kept, _)), (piece, forced) in zip(got["F"], got["S"]):
            judge.check(forced <= set(kept), f"{name}: simplified piece lost a forced vertex")
            judge.check(directed_hausdorff(piece, kept) <= tolerance * (1 + RELATIVE), f"{name}: simplified piece too far")
        judge.check(len(got["F"]) == len(got["S"]), f"{name}: a simplification per simple piece")
        if not case["simple"]:
            continue
        hull_gap = polygon.convex_hull.area - polygon.area
        judge.check((is_convex == "true") == (hull_gap <= RELATIVE * polygon.area), f"{name}: isConvex {is_convex}")
        points = case["points"]
        for (px, py), answer in zip(points, got["C"]):
            if shape.distance(Point(px, py)) > RELATIVE * scale:
                judge.check((answer == "true") == polygon.contains(Point(px, py)), f"{name}: contains ({px}, {py}) {answer}")
        judge.covers(f"{name} monotone", got["M"], polygon)
        for i, p in enumerate(got["M"]):
            judge.check(y_monotone(p), f"{name}: monotone piece {i} is not")
        for key in "TD":
            judge.covers(f"{name} triangles {key}", got[key], polygon)
            judge.check(all(len(t) == 3 for t in got[key]), f"{name}: a piece of {key} not a triangle")
            count_ok = len(got[key]) == len(ring) - 2 if general_position(ring) else len(got[key]) <= len(ring) - 2
            judge.check(count_ok, f"{name}: {len(got[key])} triangles of {len(ring)} vertices")
        check_delaunay(judge, f"{name} delaunay", got["D"], got["M"], scale)
        for key in "XY":
            judge.covers(f"{name} convex {key}", got[key], polygon)
            for i, p in enumerate(got[key]):
                judge.check(convex(p, scale), f"{name}: convex piece {i} of {key} is not")
        for tolerance, (kept, _) in got["E"]:
            judge.check(set(kept) <= set(ring), f"{name}: simplified to a vertex not of the input")
            judge.check(directed_hausdorff(ring, kept) <= tolerance * (1 + RELATIVE), f"{name}: simplified too far at {tolerance}")
        for index, line in enumerate(case["lines"]):
            check_cut(judge, f"{name} cut {index}", ring, line, got["K"].get(index, []), scale)
    for failure in judge.failures[:40]:
        print(failure)
    print(f"{len(cases)} cases, {len(judge.failures)} failures")
    return 1 if judge.failures else 0


if __name__ == "__main__":
    sys.exit(main())
