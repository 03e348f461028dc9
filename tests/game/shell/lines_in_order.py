#!/usr/bin/env python3
"""Runs a program and checks that it exits 0 and that the lines of EXPECTED begin lines of its output
lines in that order (other lines may come between), and that no line begins with a forbidden text.
The program runs with home, data and temporary directories of its own, so that it neither reads nor
leaves saved state in the user's (the GL driver's shader cache stays the shared one).

usage: lines_in_order.py EXPECTED [--forbid LINE]... -- PROGRAM [ARG...]"""
import os
import subprocess
import sys
import tempfile


def run_privately(command):
    with tempfile.TemporaryDirectory() as private:
        environment = dict(os.environ)
        environment.setdefault("MESA_SHADER_CACHE_DIR",
                               os.environ.get("XDG_CACHE_HOME", os.path.join(os.path.expanduser("~"), ".cache")))
        for variable, folder in (("HOME", "home"), ("XDG_DATA_HOME", "data"), ("TMPDIR", "tmp")):
            path = os.path.join(private, folder)
            os.mkdir(path)
            environment[variable] = path
        return subprocess.run(command, capture_output=True, text=True, timeout=300, env=environment)


def main(argv):
    split = argv.index("--")
    expected_file, options, command = argv[1], argv[2:split], argv[split + 1:]
    forbidden = [options[i + 1] for i in range(0, len(options), 2) if options[i] == "--forbid"]
    with open(expected_file, encoding="utf-8") as handle:
        expected = [line.rstrip("\n") for line in handle if line.strip()]
    run = run_privately(command)
    lines = run.stdout.splitlines()
    problems = []
    if run.returncode != 0:
        problems.append("exit status %d" % run.returncode)
    position = 0
    for want in expected:
        while position < len(lines) and not lines[position].startswith(want):
            position += 1
        if position == len(lines):
            problems.append("missing, or out of order: %r" % want)
            break
        position += 1
    problems += ["forbidden line: %r" % line for line in lines if any(line.startswith(f) for f in forbidden)]
    if problems:
        sys.stdout.write(run.stdout)
        sys.stderr.write(run.stderr)
        for problem in problems:
            print("FAIL:", problem)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
