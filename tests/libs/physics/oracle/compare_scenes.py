#!/usr/bin/env python3
"""Judges the library's step on the scenes of OracleScenes.h against Box2D and Chipmunk.

  compare_scenes.py COMMAND...        runs COMMAND (a program printing scenes.ls's lines) and judges
                                      its statistics against box2d_scenes.txt and chipmunk_scenes.txt
  compare_scenes.py --write BOX2D CHIPMUNK
                                      runs the two oracle programs and writes those two files

Lines read "<settings> <scene> <statistic> <value>" (other lines are ignored: Debian's Chipmunk
prints a banner). The rules, per settings: free fall matches the closed form of each engine's
integration order (Box2D in float to 1e-4, Chipmunk and the library to 1e-12 relative); rebound
ratios within 2 % of Box2D's (0.01 at least); the critical ramp angle within 0.5 degrees of Box2D's;
resting gaps within the 0.2 px slop of Box2D's; a pile stands whenever Box2D's does; the gas's
kinetic energy never grows. The library's drift and energy are printed beside the oracles'.

The oracles are always held to the closed forms as well, so the fixtures stay sound. The lines of
known_differences.txt ("<settings> <scene> <statistic> <reason>") name the library's statistics that
still miss their rule: they are printed, marked, and not judged; one that meets its rule again is a
failure, so the list is kept to what is open."""
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = {"box2d": os.path.join(HERE, "box2d_scenes.txt"), "chipmunk": os.path.join(HERE, "chipmunk_scenes.txt")}
GRAVITY = 400.0
FALL_STEPS = 60
FRICTION = 0.5
SLOP = 0.2
# Box2D computes in float: its resting gaps stand a few millionths of a pixel beyond the slop.
FLOAT_ALLOWANCE = 1e-4


def parse(text):
    stats = {}
    for line in text.splitlines():
        parts = line.split()
        if len(parts) != 4 or ":" not in parts[0]:
            continue
        stats[(parts[0], parts[1], parts[2])] = float(parts[3])
    return stats


def run(command):
    done = subprocess.run(command, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} failed with status {done.returncode}:\n{done.stderr}")
    return done.stdout


def known_differences():
    """The (settings, scene, statistic) keys of known_differences.txt, each with its reason."""
    known = {}
    with open(os.path.join(HERE, "known_differences.txt"), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if not line.strip() or line.startswith("#"):
                continue
            parts = line.split(None, 3)
            if len(parts) < 4:
                sys.exit(f"known_differences.txt:{number}: want <settings> <scene> <statistic> <reason>")
            known[tuple(parts[:3])] = parts[3].strip()
    return known


def dt_of(settings):
    step = settings.split(":")[0]
    if "/" in step:
        num, den = step.split("/")
        return float(num) / float(den)
    return float(step)


def fall_closed_form(settings, statistic, positions_first):
    """Velocity and distance after n steps from rest: velocities first (Box2D, the library) give
    g dt^2 n(n+1)/2, positions first (Chipmunk) g dt^2 n(n-1)/2."""
    dt, n = dt_of(settings), FALL_STEPS
    if statistic == "v":
        return n * GRAVITY * dt
    return GRAVITY * dt * dt * n * (n - 1 if positions_first else n + 1) / 2


def relative(got, want):
    return abs(got - want) / max(abs(want), 1e-300)


class Judge:
    def __init__(self):
        self.failures = []
        self.rows = []

    def check(self, ok, label, detail):
        if not ok:
            self.failures.append(f"{label}: {detail}")
        return ok

    def oracles(self, key, b2, cp):
        """Box2D and Chipmunk against what physics says of the scene, so a fixture cannot go wrong."""
        settings, scene, statistic = key
        label = " ".join(key)
        if scene == "fall":
            self.check(relative(b2, fall_closed_form(settings, statistic, False)) < 1e-4, label + " box2d", b2)
            self.check(relative(cp, fall_closed_form(settings, statistic, True)) < 1e-12, label + " chipmunk", cp)
        elif scene.startswith("drop_e"):
            e = float(scene[len("drop_e"):])
            for name, value in (("box2d", b2), ("chipmunk", cp)):
                self.check(abs(value - e) <= 0.05, f"{label} {name}", f"{value} against e = {e}")
        elif scene == "ramp":
            want = math.degrees(math.atan(FRICTION))
            for name, value in (("box2d", b2), ("chipmunk", cp)):
                self.check(abs(value - want) <= 2, f"{label} {name}", f"{value} against atan(0.5) = {want}")
        elif scene == "rest":
            for name, value in (("box2d", b2), ("chipmunk", cp)):
                self.check(-SLOP - FLOAT_ALLOWANCE <= value <= FLOAT_ALLOWANCE, f"{label} {name}", f"{value} outside the slop")

    def ours(self, key, b2, ours):
        """True when the library's statistic meets its rule (a statistic without one always does)."""
        settings, scene, statistic = key
        label = " ".join(key)
        if scene == "fall":
            want = fall_closed_form(settings, statistic, False)
            return self.check(relative(ours, want) <= 1e-12, label, f"{ours} against the closed form {want}")
        elif scene.startswith("drop_e"):
            return self.check(abs(ours - b2) <= max(0.02 * b2, 0.01), label, f"{ours} against Box2D's {b2}")
        elif scene == "ramp":
            return self.check(abs(ours - b2) <= 0.5, label, f"{ours} degrees against Box2D's {b2}")
        elif scene == "rest":
            return self.check(abs(ours - b2) <= SLOP + FLOAT_ALLOWANCE, label, f"{ours} px against Box2D's {b2}")
        elif statistic == "stands":
            return self.check(ours >= b2, label, "falls where Box2D's stands")
        elif statistic == "ke_max_ratio":
            return self.check(ours <= 1 + 1e-9, label, f"kinetic energy grew by a factor {ours}")
        return True


def write(box2d, chipmunk):
    for name, program in (("box2d", box2d), ("chipmunk", chipmunk)):
        stats = parse(run([program]))
        with open(FIXTURES[name], "w", encoding="utf-8") as f:
            for key, value in stats.items():
                f.write(f"{' '.join(key)} {value!r}\n")


def main(argv):
    if len(argv) == 4 and argv[1] == "--write":
        write(argv[2], argv[3])
        return 0
    if len(argv) < 2:
        sys.exit(__doc__)
    oracles = {}
    for name, path in FIXTURES.items():
        with open(path, encoding="utf-8") as f:
            oracles[name] = parse(f.read())
    ours = parse(run(argv[1:]))
    known = known_differences()
    judge = Judge()
    print(f"{'settings':<11} {'scene':<10} {'statistic':<17} {'Box2D':>12} {'Chipmunk':>12} {'library':>12}")
    for key in sorted(oracles["box2d"]):
        b2, cp = oracles["box2d"][key], oracles["chipmunk"].get(key)
        if cp is None:
            judge.check(False, " ".join(key), "missing from the Chipmunk fixture")
            continue
        mine = ours.get(key)
        if mine is None:
            judge.check(False, " ".join(key), "missing from the library's lines")
            continue
        judge.oracles(key, b2, cp)
        if key in known:
            meets = Judge().ours(key, b2, mine)
            judge.check(not meets, " ".join(key), "meets its rule now: take it off known_differences.txt")
        else:
            judge.ours(key, b2, mine)
        print(f"{key[0]:<11} {key[1]:<10} {key[2]:<17} {b2:12.6g} {cp:12.6g} {mine:12.6g}"
              f"{'  (known: ' + known[key] + ')' if key in known else ''}")
    for key in sorted(set(known) - set(oracles["box2d"])):
        judge.check(False, " ".join(key), "in known_differences.txt but no scene's statistic")
    for failure in judge.failures:
        print("FAIL", failure)
    print(f"{len(judge.failures)} failures, {len(known)} known differences")
    return 1 if judge.failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
