#!/usr/bin/env python3
"""The longest chain of a build's steps: the build graph of BUILD_DIR/build.ninja weighted by each
step's time in BUILD_DIR/.ninja_log (its last run), every input counted (order-only ones too, which
Ninja also waits for). However many processors there are, the build takes at least that long; on
few processors it matters once it nears the build's processor-seconds over their count.
Measure a cold build (bench/build_cost.sh says how) for figures that compare.
Usage: bench/build_critical_path.py BUILD_DIR"""
import os
import re
import sys


def step_seconds(build):
    seconds = {}
    with open(os.path.join(build, ".ninja_log")) as log:
        for line in log:
            if line.startswith("#"):
                continue
            start, end, _, output, _ = line.rstrip("\n").split("\t")
            seconds[output] = (int(end) - int(start)) / 1000
    return seconds


# Every build statement's first output and inputs; each output maps to its statement's first one.
def build_graph(build):
    with open(os.path.join(build, "build.ninja")) as manifest:
        text = manifest.read().replace("$\n", "")
    inputs, statement_of = {}, {}
    for line in text.split("\n"):
        match = re.match(r"build (.*?)(?<!\$): \S+(.*)", line)
        if not match:
            continue
        outputs = [o for o in match.group(1).split() if o != "|"]
        for output in outputs:
            statement_of[output] = outputs[0]
        inputs[outputs[0]] = [i for i in match.group(2).split() if i not in ("|", "||")]
    return inputs, statement_of


def main(build):
    build = os.path.abspath(build)
    seconds = step_seconds(build)
    inputs, statement_of = build_graph(build)

    def relative(path):
        return path[len(build) + 1:] if path.startswith(build + "/") else path

    def own(statement):
        return seconds.get(statement, seconds.get(relative(statement), 0.0))

    # The longest chain ending at each statement, and the statement before it on that chain.
    longest = {}
    sys.setrecursionlimit(1000000)

    def chain(statement):
        if statement not in longest:
            longest[statement] = (0.0, None)
            best = (0.0, None)
            for name in inputs.get(statement, []):
                before = statement_of.get(name) or statement_of.get(relative(name))
                if before and before != statement and chain(before)[0] > best[0]:
                    best = (chain(before)[0], before)
            longest[statement] = (best[0] + own(statement), best[1])
        return longest[statement]

    last = max(inputs, key=lambda statement: chain(statement)[0])
    print(f"critical path ({build}): {chain(last)[0]:.1f} s")
    statement = last
    while statement:
        if own(statement) >= 0.05:
            print(f"{own(statement):8.1f}  {relative(statement)}")
        statement = chain(statement)[1]


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__.split("\n")[-1])
    main(sys.argv[1])
