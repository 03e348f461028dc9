#!/usr/bin/env python3
"""Runs the other engine's resting scenes (the program given first) and ours (the command after it,
printing resting_heights.ls's lines), and compares how deep each resting contact sits. The other
engine keeps a skin of 0.01 m (0.4 px at 40 px a metre) around each polygon, so its boxes rest
0.8 px further apart per contact than ours; with that taken off, the dropped box's overlap with the
floor must agree within the slop, 0.2 px, and wherever the other engine's stack stands (every box on
the one below it) ours must stand too, no contact of it deeper than the other's by more than the
slop (the other engine's stacked contacts sit about 0.5 px deep, ours about 0.25). Where ours stands
and theirs falls, that is reported and passes."""
import subprocess
import sys

SLOP = 0.2
SKIN = 0.8
FLOOR_TOP = 390.0
HALF = 20.0


def scenes(command):
    lines = subprocess.run(command, check=True, capture_output=True, text=True).stdout.split("\n")
    out, current = [], None
    for line in lines:
        words = line.split()
        if not words:
            continue
        if words[0] == "dt":
            current = {"run": " ".join(words[1:])}
            out.append(current)
        elif words[0] == "dropped":
            current["dropped"] = float(words[1])
        elif words[0] == "stack":
            current["stack"] = [float(w) for w in words[1:]]
    return out


def overlaps(heights, skin):
    """Each box's overlap with what is under it (the floor, then the box below), skin taken off."""
    result, below = [], FLOOR_TOP
    for y in heights:
        result.append(y + HALF - below + skin)
        below = y - HALF
    return result


def main():
    theirs, ours = scenes([sys.argv[1]]), scenes(sys.argv[2:])
    failures = []
    for t, o in zip(theirs, ours, strict=True):
        run = o["run"]
        drop_t = overlaps([t["dropped"]], SKIN)[0]
        drop_o = overlaps([o["dropped"]], 0)[0]
        if abs(drop_t - drop_o) > SLOP:
            failures.append(f"{run}: dropped box overlap {drop_o:.4f} against {drop_t:.4f}")
        stack_t = overlaps(t["stack"], SKIN)
        stack_o = overlaps(o["stack"], 0)
        stands_t = all(-1 < d < 5 for d in stack_t)
        stands_o = all(-1 < d < 5 for d in stack_o)
        print(f"{run}: dropped box overlap {drop_o:.3f} (other {drop_t:.3f}); stack stands {stands_o} "
              f"(other {stands_t}); top box at {o['stack'][-1]:.3f} (other {t['stack'][-1] + 10 * SKIN:.3f} "
              f"without its skins)")
        if stands_t and not stands_o:
            failures.append(f"{run}: our stack falls where the other stands")
        if stands_t:
            for k, (a, b) in enumerate(zip(stack_o, stack_t)):
                if a > b + SLOP:
                    failures.append(f"{run}: box {k} overlap {a:.4f} against {b:.4f}")
    for failure in failures:
        print("FAIL", failure)
    sys.exit(1 if failures else 0)


main()
