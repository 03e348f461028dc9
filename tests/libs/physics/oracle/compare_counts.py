#!/usr/bin/env python3
"""Judges the library's interaction counts against Box2D's and Chipmunk's on CountScenes.h's scenes.

Usage: compare_counts.py BOX2D_COUNTS CHIPMUNK_COUNTS PROGRAM [BLOCK...]
(PROGRAM is counts.ls compiled, or lsrun followed by the library's block and counts.ls's block.)
Each program prints "<scene> <statistic> <value>" lines. Judged: in every engine, once every body is
removed, every interaction that began has ended; the library's BEGIN count of a scene lies within 5 %
of the span of the two oracles' counts (the oracles themselves differ: a settling pile's contacts part
and touch again as each solver jitters it); the impulse the rain's box took over the weight of its
circles times the run is within 2 % of Box2D's.
"""
import subprocess
import sys

SCENES = ["rain500", "ramp200"]
COUNT_TOLERANCE = 0.05
IMPULSE_TOLERANCE = 0.02


def statistics(command):
    output = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    table = {}
    for line in output.splitlines():
        fields = line.split()
        if len(fields) == 3:
            table[(fields[0], fields[1])] = float(fields[2])
    return table


def main():
    engines = {"box2d": statistics([sys.argv[1]]), "chipmunk": statistics([sys.argv[2]]),
               "library": statistics(sys.argv[3:])}
    failures = []
    for scene in SCENES:
        for name, table in engines.items():
            begins = table[(scene, "begin")]
            ended = table[(scene, "end_after_removal")]
            print(f"{scene} {name}: BEGIN {begins:.0f} END {table[(scene, 'end')]:.0f} touching at the end "
                  f"{table[(scene, 'touching')]:.0f} END after removal {ended:.0f}")
            if begins != ended:
                failures.append(f"{scene} {name}: {begins:.0f} BEGIN but {ended:.0f} END after removal")
        oracle = [engines[name][(scene, "begin")] for name in ("box2d", "chipmunk")]
        low = min(oracle) * (1 - COUNT_TOLERANCE)
        high = max(oracle) * (1 + COUNT_TOLERANCE)
        mine = engines["library"][(scene, "begin")]
        within = low <= mine <= high
        verdict = "within" if within else "outside"
        print(f"{scene}: library BEGIN {mine:.0f} {verdict} {low:.0f}..{high:.0f} "
              f"({mine / oracle[0] - 1:+.1%} of Box2D's, {mine / oracle[1] - 1:+.1%} of Chipmunk's)")
        if not within:
            failures.append(f"{scene}: library BEGIN {mine:.0f} outside {low:.0f}..{high:.0f}")
    mine = engines["library"][("rain500", "box_impulse_over_weight")]
    theirs = engines["box2d"][("rain500", "box_impulse_over_weight")]
    print(f"rain500 box impulse over weight: library {mine:.5f} box2d {theirs:.5f}")
    if abs(mine / theirs - 1) > IMPULSE_TOLERANCE:
        failures.append(f"rain500: box impulse {mine:.5f} of the weight against Box2D's {theirs:.5f}")
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
