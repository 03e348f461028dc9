#!/usr/bin/env python3
# Times several commands in alternating rounds, so that each meets the same load on a shared machine:
# every round runs each command once (in the given order, and in the reverse order every other round,
# so that no command always follows the same one). A `--wall NAME COMMAND` figure is the command's wall
# time; a `--printed NAME COMMAND` figure is the number the command prints first on its standard output
# (a peer that times itself). COMMAND is a shell command; its messages are discarded and a failing
# command stops the run. Prints one line per figure, in the given order: NAME, the least and the
# median of its rounds, in milliseconds.
# Usage: interleaved_runs.py ROUNDS (--wall NAME COMMAND | --printed NAME COMMAND)...
import statistics
import subprocess
import sys
import time


def parse(arguments):
    usage = "usage: interleaved_runs.py ROUNDS (--wall NAME COMMAND | --printed NAME COMMAND)..."
    if len(arguments) < 4 or not arguments[0].isdigit() or int(arguments[0]) < 1:
        sys.exit(usage)
    rounds, rest, figures = int(arguments[0]), arguments[1:], []
    while rest:
        if len(rest) < 3 or rest[0] not in ("--wall", "--printed"):
            sys.exit(usage)
        figures.append((rest[0] == "--printed", rest[1], rest[2]))
        rest = rest[3:]
    return rounds, figures


def milliseconds(printed, command):
    start = time.perf_counter()
    done = subprocess.run(command, shell=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    elapsed = (time.perf_counter() - start) * 1000
    if done.returncode != 0:
        sys.exit("interleaved_runs.py: %s failed with status %d" % (command, done.returncode))
    if not printed:
        return elapsed
    words = done.stdout.split()
    if not words:
        sys.exit("interleaved_runs.py: %s printed no figure" % command)
    return float(words[0])


def main():
    rounds, figures = parse(sys.argv[1:])
    samples = {name: [] for _, name, _ in figures}
    for round_number in range(rounds):
        order = figures if round_number % 2 == 0 else figures[::-1]
        for printed, name, command in order:
            samples[name].append(milliseconds(printed, command))
    for _, name, _ in figures:
        print("%s %.3f %.3f" % (name, min(samples[name]), statistics.median(samples[name])))


main()
