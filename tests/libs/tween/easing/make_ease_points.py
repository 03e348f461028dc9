#!/usr/bin/env python3
"""Writes ease_points.txt into each folder named: for every ease the oracle test checks, 1,000 random
progress values p in (0, 1) and the ease's closed form at p, one "NAME P VALUE" line each (repr, so
that the script reads back the same doubles).

Usage: make_ease_points.py FOLDER...
"""
import math
import random
import sys

TWO_PI = 2 * math.pi


def power(kind, exponent):
    def ease(p):
        if kind == "out":
            return 1 - (1 - p) ** exponent
        if kind == "in":
            return p ** exponent
        return (2 * p) ** exponent / 2 if p < 0.5 else 1 - (2 * (1 - p)) ** exponent / 2
    return ease


def elastic(kind, amplitude, period):
    amplitude = amplitude or 1
    period = period or (0.45 if kind == "inOut" else 0.3)
    try:
        shift = period / TWO_PI * math.asin(1 / amplitude)
    except ValueError:  # an amplitude below 1: no phase shift
        shift = 0

    def wave(q, growth):
        return amplitude * 2 ** (growth * q) * math.sin((q - shift) * TWO_PI / period)

    def ease(p):
        if kind == "in":
            return -wave(p - 1, 10)
        if kind == "out":
            return wave(p, -10) + 1
        q = 2 * p - 1
        return -0.5 * wave(q, 10) if 2 * p < 1 else wave(q, -10) * 0.5 + 1
    return ease


EASES = {"Linear.ease": power("out", 1)}
for exponent, holder in ((1, "Power0"), (2, "Power1"), (3, "Power2")):
    for kind, field in (("out", "easeOut"), ("in", "easeIn"), ("inOut", "easeInOut")):
        EASES[f"{holder}.{field}"] = power(kind, exponent)
for kind, holder in (("in", "ElasticIn"), ("out", "ElasticOut"), ("inOut", "ElasticInOut")):
    EASES[f"{holder}.ease"] = elastic(kind, 1, 0.3)
EASES["ElasticOut.config(1.5,0.4)"] = elastic("out", 1.5, 0.4)
EASES["ElasticIn.config(0.5,0.2)"] = elastic("in", 0.5, 0.2)
EASES["ElasticInOut.config(0,0)"] = elastic("inOut", 0, 0)


def main():
    rng = random.Random(115)
    lines = []
    for name, ease in EASES.items():
        for _ in range(1000):
            p = rng.uniform(1e-6, 1 - 1e-6)
            lines.append(f"{name} {p!r} {ease(p)!r}")
    for folder in sys.argv[1:]:
        with open(f"{folder}/ease_points.txt", "w") as out:
            out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
