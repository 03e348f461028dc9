#!/usr/bin/env python3
"""The seeded polygons of the Shapely check: stars, spirals, combs, random simple rings (star-shaped
about a centre) and rings crossing themselves, up to 500 vertices, each with points to test for
containment, cutting lines (unbounded and bounded) and simplification tolerances. check_polygons.py
imports generate(); run as a script it writes polygons_fixture.ls, the same cases as script source for
the program that prints what the library makes of them (committed; run again after a change here)."""
import math
import os
import random


def star(rng, points, outer, inner):
    ring = []
    for i in range(2 * points):
        r = outer if i % 2 == 0 else inner
        a = math.pi * i / points + rng.uniform(-0.2, 0.2) * math.pi / points
        ring.append((r * math.cos(a), r * math.sin(a)))
    return ring


def spiral(turns, per_turn, width):
    out, back = [], []
    n = turns * per_turn
    for i in range(n + 1):
        a = 2 * math.pi * i / per_turn
        r = 10 + 3 * width * a / (2 * math.pi)
        out.append((r * math.cos(a), r * math.sin(a)))
        back.append(((r + width) * math.cos(a), (r + width) * math.sin(a)))
    return out + back[::-1]


def comb(rng, teeth, jitter):
    def j(v):
        return v + (rng.uniform(-jitter, jitter) if jitter else 0)
    ring = [(j(0), j(0)), (j(2 * teeth + 1), j(0))]
    for t in range(teeth, 0, -1):
        x = 2 * t
        ring += [(j(x + 1), j(5)), (j(x), j(5)), (j(x), j(1)), (j(x - 1), j(1))]
    ring += [(j(1), j(5)), (j(0), j(5))]
    return ring


def star_shaped(rng, n):
    ring = []
    for a in sorted(rng.uniform(0, 2 * math.pi) for _ in range(n)):
        r = rng.uniform(20, 100)
        ring.append((r * math.cos(a), r * math.sin(a)))
    return ring


def crossing(rng, n):
    return [(rng.uniform(-50, 50), rng.uniform(-50, 50)) for _ in range(n)]


def star_polygon(n, k, r):
    return [(r * math.cos(2 * math.pi * i * k / n), r * math.sin(2 * math.pi * i * k / n)) for i in range(n)]


def rounded(ring):
    return [(round(x, 6), round(y, 6)) for x, y in ring]


def generate():
    """Cases as dicts: ring, simple (as built), points, lines (x0, y0, x1, y1, bounded start, bounded
    end) and tolerances."""
    rng = random.Random(2027)
    shapes = [
        ("star 5", star(rng, 5, 100, 40), True), ("star 50", star(rng, 50, 100, 70), True),
        ("star 250", star(rng, 250, 100, 80), True), ("spiral", spiral(2, 40, 4), True),
        ("spiral tight", spiral(4, 60, 2), True), ("comb", comb(rng, 10, 0), True),
        ("comb jittered", comb(rng, 60, 0.05), True), ("random simple 12", star_shaped(rng, 12), True),
        ("random simple 200", star_shaped(rng, 200), True), ("random simple 500", star_shaped(rng, 500), True),
        ("crossing 6", crossing(rng, 6), False), ("crossing 20", crossing(rng, 20), False),
        ("crossing 60", crossing(rng, 60), False), ("star polygon 7/3", star_polygon(7, 3, 50), False),
        ("star polygon 11/4", star_polygon(11, 4, 50), False),
    ]
    cases = []
    for name, ring, simple in shapes:
        ring = rounded(ring)
        xs = [p[0] for p in ring]
        ys = [p[1] for p in ring]
        lo_x, hi_x, lo_y, hi_y = min(xs), max(xs), min(ys), max(ys)
        size = max(hi_x - lo_x, hi_y - lo_y)

        def inside_box():
            return (round(rng.uniform(lo_x, hi_x), 6), round(rng.uniform(lo_y, hi_y), 6))

        points = [inside_box() for _ in range(24)]
        lines = []
        for bounds in ((False, False), (True, True), (True, False)):
            a, b = inside_box(), inside_box()
            lines.append((a[0], a[1], b[0], b[1]) + bounds)
        cases.append({"name": name, "ring": ring, "simple": simple, "points": points, "lines": lines,
                      "tolerances": [round(size * 0.01, 6), round(size * 0.05, 6)]})
    return cases


def number(v):
    return repr(float(v)) if v != int(v) else str(int(v))


def write(path):
    rows = []
    for case in generate():
        ring = ", ".join(number(c) for p in case["ring"] for c in p)
        points = ", ".join(number(c) for p in case["points"] for c in p)
        lines = ", ".join("[" + ", ".join(number(c) for c in line[:4]) + ", " + ", ".join(
            "true" if b else "false" for b in line[4:]) + "]" for line in case["lines"])
        tolerances = ", ".join(number(t) for t in case["tolerances"])
        rows.append(f"      {{name: \"{case['name']}\", simple: {'true' if case['simple'] else 'false'},\n"
                    f"       ring: [{ring}],\n       points: [{points}],\n       lines: [{lines}],\n"
                    f"       tolerances: [{tolerances}]}}")
    with open(path, "w") as out:
        out.write("// Written by make_polygons.py: the seeded polygons of the Shapely check, with their points,\n"
                  "// cutting lines and tolerances.\n"
                  "package {\n  public class polygons_fixture {\n    public static const cases:Array = [\n")
        out.write(",\n".join(rows))
        out.write("];\n  }\n}\n")


if __name__ == "__main__":
    write(os.path.join(os.path.dirname(os.path.abspath(__file__)), "polygons_fixture.ls"))
