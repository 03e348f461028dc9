#!/usr/bin/env python3
"""Runs the command given (a program printing transforms.ls's lines) and recomputes every line with
numpy: the body's rotation matrix applied to the point, from the body's frame to the world's and
back, as a point and as a vector, within 1e-12 relative (of the largest magnitude involved)."""
import subprocess
import sys

import numpy as np

TOLERANCE = 1e-12


def main():
    output = subprocess.run(sys.argv[1:], check=True, capture_output=True, text=True).stdout
    failures = []
    cases = 0
    for number, line in enumerate(output.splitlines(), 1):
        if not line.startswith("body "):
            continue
        cases += 1
        parts = [np.array([float(v) for v in part.split()]) for part in line[5:].split("|")]
        (px, py, angle), point, to_world, vector_to_world, to_local, vector_to_local = parts
        turn = np.array([[np.cos(angle), -np.sin(angle)], [np.sin(angle), np.cos(angle)]])
        origin = np.array([px, py])
        want = {
            "local point to world": turn @ point + origin,
            "local vector to world": turn @ point,
            "world point to local": turn.T @ (point - origin),
            "world vector to local": turn.T @ point,
        }
        got = [to_world, vector_to_world, to_local, vector_to_local]
        for (label, expected), actual in zip(want.items(), got):
            scale = max(1.0, float(np.max(np.abs(np.concatenate([expected, origin, point])))))
            if np.max(np.abs(actual - expected)) > TOLERANCE * scale:
                failures.append(f"line {number} {label}: got {actual.tolist()} want {expected.tolist()}")
    if cases < 1000:
        failures.append(f"only {cases} cases printed")
    for failure in failures[:20]:
        print(failure)
    print(f"{cases} cases, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
