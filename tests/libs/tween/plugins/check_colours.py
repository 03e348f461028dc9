#!/usr/bin/env python3
"""Plays a colour test's movie (colours or filters) and recomputes with numpy every JSON line it
traces: the colour transform a tint, removeTint or colorTransform tween reaches at a ratio (the end
transform from the case's value and start, the channels that differ mixed linearly; a display object
keeps multipliers in 1/256 steps and whole offsets, truncated toward zero), the hexColors values per
channel, and the colour matrices of the adjustment functions and of a colorMatrixFilter tween (5x5
products whose offsets are truncated toward zero; a filter keeps its matrix in single precision).

Usage: check_colours.py PLAYER [PLAYER_ARGS...] MOVIE
"""
import json
import subprocess
import sys

import numpy as np

# redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier, then the four offsets.
NAMES = ["redMultiplier", "greenMultiplier", "blueMultiplier", "alphaMultiplier",
         "redOffset", "greenOffset", "blueOffset", "alphaOffset"]
NEUTRAL = np.array([1, 1, 1, 1, 0, 0, 0, 0], dtype=np.float64)


def with_colour(end, colour):
    """A colour transform's colour: multipliers 0 and the bytes as offsets, alpha left alone."""
    end[0:3] = 0
    end[4:7] = [(colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF]


def end_transform(case, start):
    value = case["value"]
    if case["plugin"] in ("tint", "removeTint"):
        end = NEUTRAL.copy()
        if value is not None and case["plugin"] != "removeTint":
            with_colour(end, int(value))
        end[3], end[7] = start[3], start[7]
        return end
    end = start.copy()
    for key, entry in value.items():
        if key in ("tint", "color"):
            with_colour(end, int(entry))
        elif key in NAMES:
            end[NAMES.index(key)] = entry
    if "tintAmount" in value:
        amount = value["tintAmount"]
        end[4:7] *= amount / (1 - end[0:3].sum() / 3)
        end[0:3] = 1 - amount
    elif "exposure" in value:
        end[4:7] = 255 * (value["exposure"] - 1)
        end[0:3] = 1
    elif "brightness" in value:
        brightness = value["brightness"]
        end[4:7] = max(0.0, 255 * (brightness - 1))
        end[0:3] = 1 - abs(brightness - 1)
    return end


def stored(channels):
    """What a display object's colour transform keeps: multipliers in 1/256 steps, whole offsets."""
    kept = channels.copy()
    kept[0:4] = np.trunc(kept[0:4] * 256) / 256
    kept[4:8] = np.trunc(kept[4:8])
    return kept


def check_transform(case):
    start = np.array(case["start"], dtype=np.float64)
    end = end_transform(case, start)
    expected = start + (end - start) * case["ratio"]
    if case["on"] == "display":
        expected = stored(expected)
    got = np.array(case["got"], dtype=np.float64)
    if np.allclose(got, expected, rtol=0, atol=1e-9):
        return None
    return f"{case['plugin']} {case['value']} at {case['ratio']}: got {got.tolist()}, expected {expected.tolist()}"


def check_hex(case):
    failures = []
    for (start, end, got), ease in zip(case["cases"], case["eases"]):
        # A tween at its start or end takes ratio 0 or 1 without asking its ease.
        ratio = case["ratio"]
        if ease == "overshoot" and 0 < ratio < 1:
            ratio = 1.5 * ratio - 0.25
        shifts = np.array([16, 8, 0])
        starts = np.array([start >> 16, (start >> 8) & 0xFF, start & 0xFF], dtype=np.float64)
        ends = np.array([end >> 16, (end >> 8) & 0xFF, end & 0xFF], dtype=np.float64)
        channels = np.trunc(starts + ratio * (ends - starts)).astype(np.int64)
        expected = int(np.bitwise_or.reduce(np.left_shift(channels, shifts)))
        if got != expected:
            failures.append(f"hexColors {start:06x} to {end:06x} at {ratio}: got {got:#x}, expected {expected:#x}")
    return failures


LUM = np.array([0.212671, 0.71516, 0.072169])


def as_5x5(rows):
    full = np.eye(5)
    full[0:4, :] = np.array(rows, dtype=np.float64).reshape(4, 5)
    return full


def adjustment(kind, n, amount=1.0):
    """The 4x5 matrix of one adjustment; None when it changes nothing (no number)."""
    if n is None or (isinstance(n, float) and np.isnan(n)):
        return None
    rows = np.zeros((4, 5))
    rows[3, 3] = 1
    if kind == "brightness":
        rows[0:3, 0:3] = np.eye(3)
        rows[0:3, 4] = 100 * n - 100
    elif kind == "contrast":
        k = n + 0.01
        rows[0:3, 0:3] = np.eye(3) * k
        rows[0:3, 4] = 128 * (1 - k)
    elif kind == "saturation":
        rows[0:3, 0:3] = np.tile((1 - n) * LUM, (3, 1)) + np.eye(3) * n
    elif kind == "hue":
        a = np.radians(n)
        c, s = np.cos(a), np.sin(a)
        r, g, b = LUM
        rows[0, 0:3] = [r + c * (1 - r) - s * r, g - c * g - s * g, b - c * b + s * (1 - b)]
        rows[1, 0:3] = [r - c * r + 0.143 * s, g + c * (1 - g) + 0.14 * s, b - c * b - 0.283 * s]
        rows[2, 0:3] = [r - c * r - s * (1 - r), g - c * g + s * g, b + c * (1 - b) + s * b]
    elif kind == "threshold":
        rows[0:3, 0:3] = np.tile(256 * LUM, (3, 1))
        rows[0:3, 4] = -256 * n
    elif kind == "colorize":
        colour = np.array([(n >> 16) & 0xFF, (n >> 8) & 0xFF, n & 0xFF]) / 255
        rows[0:3, 0:3] = np.eye(3) * (1 - amount) + amount * np.outer(colour, LUM)
    return rows


def apply(rows, m):
    """rows after m: the 5x5 product, the adjustment's offsets truncated toward zero first."""
    if rows is None:
        return m
    first = as_5x5(rows)
    first[0:4, 4] = np.trunc(first[0:4, 4])
    product = first @ as_5x5(m)
    return product[0:4, :].reshape(20)


IDENTITY = np.array([1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0], dtype=np.float64)


def check_matrix(case):
    got = np.array(case["got"], dtype=np.float64)
    if case["plugin"] == "colorMatrix":
        kind, amount = case["adjust"], case["amount"]
        if kind == "colorize":
            expected = apply(adjustment("colorize", amount, 0.5), IDENTITY)
        elif kind == "colorize0":
            expected = apply(adjustment("colorize", amount, 0.0), IDENTITY)
        elif kind == "contrastThenHue":
            expected = apply(adjustment("hue", amount), apply(adjustment("contrast", 0.3), IDENTITY))
        else:
            expected = apply(adjustment(kind, amount), IDENTITY)
        tolerance = 1e-12
    else:
        end = IDENTITY
        for kind in ("brightness", "contrast", "hue", "saturation"):
            end = apply(adjustment(kind, case["vars"].get(kind)), end)
        expected = (IDENTITY + (end - IDENTITY) * case["ratio"]).astype(np.float32).astype(np.float64)
        tolerance = 1e-6
    if np.allclose(got, expected, rtol=0, atol=tolerance):
        return None
    return f"{case} : expected {expected.tolist()}"


def main():
    run = subprocess.run(sys.argv[1:-1] + ["--frames", "2", sys.argv[-1]], check=True, capture_output=True,
                         text=True)
    failures = []
    counts = {"transform": 0, "hex": 0, "matrix": 0}
    for line in run.stdout.splitlines():
        if not line.startswith("{"):
            continue
        case = json.loads(line)
        if case["plugin"] == "hexColors":
            counts["hex"] += 1
            failures += check_hex(case)
            continue
        kind, check = ("matrix", check_matrix) if case["plugin"].startswith("colorMatrix") \
            else ("transform", check_transform)
        counts[kind] += 1
        failure = check(case)
        if failure:
            failures.append(failure)
    if sum(counts.values()) == 0:
        failures.append("the movie traced no case")
    if failures:
        print("\n".join(failures))
        return 1
    print("match: %d colour transforms, %d hexColors steps, %d colour matrices" %
          (counts["transform"], counts["hex"], counts["matrix"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
