#!/usr/bin/env python3
"""Plays the Bezier paths test's movie and recomputes with numpy every path it traces: the cubic
segments of each property (through the points with control points from the curviness, correlated
over the dimensions named, or from control points for "soft", "quadratic" and "cubic"; closed loops
get a segment added at each end while the control points are made), the arc-length table, the
position at each ratio the tween reached (extrapolated along the first or last segment beyond 0 and
1) and the direction of travel in degrees or radians.

Usage: check_bezier.py PLAYER [PLAYER_ARGS...] MOVIE
"""
import json
import subprocess
import sys

import numpy as np

RAD2DEG = 57.29577951308232


def resolve(entry, base):
    if isinstance(entry, str) and len(entry) > 1 and entry[1] == "=":
        return base + float(entry[0] + entry[2:])
    return float(entry)


def cubic(a, b, c, d):
    return np.array([a, b, c, d], dtype=np.float64)


def value_at(seg, t):
    """The Bernstein form of the cubic at t (any t: extrapolates)."""
    a, b, c, d = seg
    u = 1 - t
    return u ** 3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t ** 3 * d


def through(points, names, curviness, basic, correlate, prepend):
    first = prepend if prepend is not None else points[0]
    # A relative entry at the end (a string) never closes the loop.
    seamless = len(points) > 1 and all(not isinstance(points[-1][p], str) and abs(first[p] - points[-1][p]) <= 0.05
                                       for p in names)
    if seamless:
        points = ([prepend] if prepend is not None else []) + list(points)
        points.append(points[1])
        prepend = points[-3]
    anchors = {}
    for p in names:
        row = ([prepend] if prepend is not None else []) + list(points)
        anchors[p] = np.array([resolve(q[p], prepend[p]) if prepend is not None else float(q[p]) for q in row])
    correlated = [p for p in names if p in correlate.split(",")]
    count = len(next(iter(anchors.values()))) - 1
    r1 = np.zeros(count)
    r2 = np.zeros(count)
    for p in correlated:
        steps = np.diff(anchors[p])
        r1[:count - 1] += steps[:-1] ** 2
        r2[:count - 1] += steps[1:] ** 2
    r1, r2 = np.sqrt(r1), np.sqrt(r2)
    r3 = np.zeros(count)
    if not basic:
        for p in correlated:
            da = np.diff(anchors[p])
            with np.errstate(divide="ignore", invalid="ignore"):
                r3[:count - 1] += (da[1:] / r2[:count - 1] + da[:-1] / r1[:count - 1]) ** 2
        r3 = np.sqrt(r3)
    path = {}
    for p in names:
        x = anchors[p]
        segments = []
        cp1 = x[0]
        for i in range(count - 1):
            p1, p2, p3 = x[i], x[i + 1], x[i + 2]
            if p in correlated:
                divisor = 0.5 if basic else (r3[i] or 0.5)
                tl = (r1[i] + r2[i]) * curviness * 0.25 / divisor
                k1 = curviness * 0.5 if basic else (tl / r1[i] if r1[i] else 0)
                k2 = curviness * 0.5 if basic else (tl / r2[i] if r2[i] else 0)
                m1, m2 = p2 - (p2 - p1) * k1, p2 + (p3 - p2) * k2
                with np.errstate(invalid="ignore"):
                    q = (m2 - m1) * (3 * r1[i] / (r1[i] + r2[i]) + 0.5) / 4
                shift = p2 - (m1 + (0 if np.isnan(q) else q))
            else:
                m1, m2 = p2 - (p2 - p1) * curviness * 0.5, p2 + (p3 - p2) * curviness * 0.5
                shift = p2 - (m1 + m2) / 2
            m1, m2 = m1 + shift, m2 + shift
            b = p1 + (m1 - p1) * 0.6 if i == 0 else cp1
            segments.append(cubic(p1, b, m1, p2))
            cp1 = m2
        last_a, last_d = x[count - 1], x[count]
        segments.append(cubic(last_a, cp1, cp1 + (last_d - cp1) * 0.4, last_d))
        path[p] = segments[1:-1] if seamless else segments
    return path


def control_points(points, names, kind, start):
    step = 3 if kind == "cubic" else 2
    if kind == "soft":
        points = [start] + list(points)
    path = {}
    for p in names:
        given = [resolve(q[p], start[p]) for q in points]
        values = []
        for j, v in enumerate(given):
            if kind == "soft" and 1 < j < len(given) - 1:
                values.append((v + values[-1]) / 2)
            values.append(v)
        segments = []
        for j in range(0, len(values) - step, step):
            if kind == "cubic":
                segments.append(cubic(*values[j:j + 4]))
            else:
                a, b, c = values[j:j + 3]
                segments.append(cubic(a, (2 * b + a) / 3, (2 * b + c) / 3, c))
        path[p] = segments
    return path


def position(path, names, v, resolution):
    count = len(path[names[0]])
    if resolution == 0:
        index = 0 if v < 0 else count - 1 if v >= 1 else int(count * v)
        return index, (v - index / count) * count
    ts = np.arange(1, resolution + 1) / resolution
    squares = np.zeros((count, resolution))
    for p in names:
        for j, seg in enumerate(path[p]):
            offsets = np.array([value_at(seg, t) for t in ts]) - seg[0]
            squares[j] += np.diff(np.concatenate([[0.0], offsets])) ** 2
    within = np.cumsum(np.sqrt(squares), axis=1)
    ends = np.cumsum(within[:, -1])
    d = v * ends[-1]
    index = min(int(np.searchsorted(ends, d, side="right")), count - 1)
    d -= ends[index - 1] if index > 0 else 0.0
    steps = within[index]
    k = min(int(np.searchsorted(steps, d, side="right")), resolution - 1)
    s1 = steps[k - 1] if k > 0 else 0.0
    return index, (k + (d - s1) / (steps[k] - s1)) / resolution


def direction(path, x, y, index, t):
    def tangent(seg):
        a, b, c, d = seg
        p1, p2 = a + (b - a) * t, b + (c - b) * t
        p1 += (p2 - p1) * t
        p2 += (c + (d - c) * t - p2) * t
        return p2 - p1
    return np.arctan2(tangent(path[y][index]), tangent(path[x][index]))


def check(case):
    bezier = case["bezier"]
    if isinstance(bezier, list):
        bezier = {"values": bezier}
    start = case["start"]
    points = bezier["values"]
    names = list(points[0].keys())
    kind = "thru" if case["key"] == "bezierThrough" else bezier.get("type", "thru")
    current = {p: start[p] for p in names}
    if kind in ("soft", "quadratic", "cubic"):
        path = control_points(points, names, kind, current)
    else:
        prepend = None if all(current[p] == points[0][p] and not isinstance(points[0][p], str) for p in names) \
            else current
        path = through(points, names, bezier.get("curviness", 1), kind == "thruBasic",
                       bezier.get("correlate", "x,y,z"), prepend)
    resolution = bezier.get("timeResolution", 6)
    rotate = bezier.get("autoRotate")
    failures = []
    for v, x, y, rotation, angle in case["steps"]:
        index, t = position(path, names, v, resolution)
        want = {"x": value_at(path["x"][index], t), "y": value_at(path["y"][index], t)}
        got = {"x": x, "y": y}
        if rotate is True or isinstance(rotate, (int, float)) and not isinstance(rotate, bool):
            extra = 0 if rotate is True else rotate
            want["rotation"] = 0 if v == 0 else direction(path, "x", "y", index, t) * RAD2DEG + extra
            got["rotation"] = rotation
        elif isinstance(rotate, list):
            want["angle"] = 0 if v == 0 else direction(path, "x", "y", index, t)
            got["angle"] = angle
        for key, expected in want.items():
            if got[key] is None or abs(got[key] - expected) > 1e-7 * max(1.0, abs(expected)):
                failures.append(f"{case['name']} at ratio {v}: {key} {got[key]}, expected {expected}")
    return failures


def main():
    run = subprocess.run(sys.argv[1:-1] + ["--frames", "2", sys.argv[-1]], check=True, capture_output=True,
                         text=True)
    cases = [json.loads(line) for line in run.stdout.splitlines() if line.startswith("{")]
    failures = [failure for case in cases for failure in check(case)]
    if not cases:
        failures.append("the movie traced no path")
    if failures:
        print("\n".join(failures))
        return 1
    print(f"{len(cases)} paths match at every ratio")
    return 0


if __name__ == "__main__":
    sys.exit(main())
