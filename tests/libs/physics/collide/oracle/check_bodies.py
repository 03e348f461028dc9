#!/usr/bin/env python3
"""Runs the command given after the Box2D oracle's path (a program printing bodies_oracle.ls's lines)
and recomputes every body: its mass, centre of mass and inertia about its origin from the closed forms
of its shapes in double precision (numpy) within 1e-12 relative, and against Box2D's ResetMassData
within 1e-5 relative (it computes in single precision); the effective mass and inertia by the body
type and the move and turn locks; the world centre and box in the body's pose."""
import math
import subprocess
import sys

import numpy as np

TIGHT = 1e-12
SINGLE = 1e-5
INFINITE = 1.79e308
STATIC, DYNAMIC, KINEMATIC = 1, 2, 3


def close(label, got, want, tolerance, failures, scale=None):
    got, want = np.asarray(got, dtype=float), np.asarray(want, dtype=float)
    scale = max(1e-300, float(np.max(np.abs(want)))) if scale is None else scale
    if np.max(np.abs(got - want)) > tolerance * scale:
        failures.append(f"{label}: got {got.tolist()} want {want.tolist()}")


def shape_mass(text):
    """Mass, centre and inertia about the body origin of one shape, and its local points and radius."""
    words = text.split()
    density, values = float(words[1]), np.array([float(v) for v in words[2:]])
    if words[0] == "c":
        r, centre = values[0], values[1:3]
        mass = density * math.pi * r * r
        return mass, centre, mass * (r * r / 2 + centre @ centre), centre[None, :], r
    p = values.reshape(-1, 2)
    q = np.roll(p, -1, axis=0)
    cross = p[:, 0] * q[:, 1] - q[:, 0] * p[:, 1]
    area = cross.sum() / 2
    centre = ((p + q) * cross[:, None]).sum(axis=0) / (6 * area)
    moment = (cross * ((p * p).sum(axis=1) + (p * q).sum(axis=1) + (q * q).sum(axis=1))).sum() / (6 * cross.sum())
    mass = density * abs(area)
    return mass, centre, mass * moment, p, 0.0


def check_body(line, answer, failures):
    head, shapes, derived, world, box = [part.strip() for part in line.split("|")]
    kind, nomove, norotate, x, y, rot = head.split()[1:]
    kind, nomove, norotate = int(kind), nomove == "1", norotate == "1"
    x, y, rot = float(x), float(y), float(rot)
    cmass, lcx, lcy, cinertia, mass, imass, inertia, iinertia, grav = map(float, derived.split())
    parts = [shape_mass(text) for text in shapes.split(";")]
    label = f"body {head} | {shapes}"
    want_mass = sum(p[0] for p in parts)
    want_centre = sum(p[0] * p[1] for p in parts) / want_mass
    want_inertia = sum(p[2] for p in parts)
    close(label + " mass", cmass, want_mass, TIGHT, failures)
    extent = max(float(np.max(np.abs(p[3]))) + p[4] for p in parts)
    close(label + " centre", [lcx, lcy], want_centre, TIGHT, failures, extent)
    close(label + " inertia", cinertia, want_inertia, TIGHT, failures)
    close(label + " gravitational mass", grav, want_mass, TIGHT, failures)
    b_mass, b_cx, b_cy, b_inertia = map(float, answer.split())
    close(label + " Box2D mass", cmass, b_mass, SINGLE, failures)
    close(label + " Box2D centre", [lcx, lcy], [b_cx, b_cy], SINGLE, failures, extent)
    close(label + " Box2D inertia", cinertia, b_inertia, SINGLE, failures)
    movable, turnable = kind == DYNAMIC and not nomove, kind == DYNAMIC and not norotate
    want_effective = [cmass if movable else INFINITE, 1 / cmass if movable else 0,
                      cinertia if turnable else INFINITE, 1 / cinertia if turnable else 0]
    if [mass, imass, inertia, iinertia] != want_effective:
        failures.append(f"{label}: effective {[mass, imass, inertia, iinertia]} want {want_effective}")
    s, c = math.sin(rot), math.cos(rot)
    turn = np.array([[c, -s], [s, c]])
    close(label + " world centre", [float(v) for v in world.split()], np.array([x, y]) + turn @ [lcx, lcy], TIGHT,
          failures, extent + abs(x) + abs(y))
    low, high = np.full(2, np.inf), np.full(2, -np.inf)
    for p in parts:
        points = p[3] @ turn.T + [x, y]
        low = np.minimum(low, points.min(axis=0) - p[4])
        high = np.maximum(high, points.max(axis=0) + p[4])
    close(label + " box", [float(v) for v in box.split()], np.concatenate([low, high]), TIGHT, failures,
          extent + abs(x) + abs(y))


def main():
    box2d, command = sys.argv[1], sys.argv[2:]
    lines = subprocess.run(command, check=True, capture_output=True, text=True).stdout.splitlines()
    failures = []
    bodies = [line for line in lines if line.startswith("body ")]
    failures += [f"unexpected line: {line}" for line in lines if not line.startswith("body ")]
    requests = [line.split("|")[1].strip() for line in bodies]
    answers = subprocess.run([box2d], input="\n".join(requests) + "\n", check=True, capture_output=True,
                             text=True).stdout.splitlines()
    if len(answers) != len(bodies):
        failures.append(f"Box2D answered {len(answers)} of {len(bodies)} bodies")
    else:
        kinds = set()
        for line, answer in zip(bodies, answers):
            kinds.add(line.split()[1])
            check_body(line, answer, failures)
        if kinds != {"1", "2", "3"}:
            failures.append(f"body types seen: {sorted(kinds)}")
    print("checked", len(bodies), "bodies")
    for failure in failures[:30]:
        print(failure)
    if failures:
        print(f"{len(failures)} failures")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
