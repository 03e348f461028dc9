#!/usr/bin/env python3
"""Plays the colours test's movie and recomputes with numpy every JSON line it traces: the colour
transform a tint, removeTint or colorTransform tween reaches at a ratio (the end transform from the
case's value and start, the channels that differ mixed linearly; a display object keeps multipliers
in 1/256 steps and whole offsets, truncated toward zero), and the hexColors values per channel.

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


def main():
    run = subprocess.run(sys.argv[1:-1] + ["--frames", "2", sys.argv[-1]], check=True, capture_output=True,
                         text=True)
    failures = []
    transforms = hexes = 0
    for line in run.stdout.splitlines():
        if not line.startswith("{"):
            continue
        case = json.loads(line)
        if case["plugin"] == "hexColors":
            hexes += 1
            failures += check_hex(case)
        else:
            transforms += 1
            failure = check_transform(case)
            if failure:
                failures.append(failure)
    if transforms < 30 or hexes < 4:
        failures.append(f"only {transforms} colour transform and {hexes} hexColors lines were traced")
    if failures:
        print("\n".join(failures))
        return 1
    print(f"{transforms} colour transforms and {hexes} hexColors steps match")
    return 0


if __name__ == "__main__":
    sys.exit(main())
