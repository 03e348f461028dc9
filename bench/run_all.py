#!/usr/bin/env python3
"""Every benchmark beside its peer in one run, and one table of ratios against the goals of
bench/goals.txt (the file says how its rows read). A benchmark program that exits non-zero, reports
an error or lacks a row's figure is FAILED in the table and makes the run exit 1; a goal that does
not hold is only reported. Programs that the build left out (an optional peer library missing) are
listed as not built.

Usage: bench/run_all.py BUILD_DIR [--quick] [--only WORD]
  --quick   one short run per figure instead of the median of three
  --only    rows whose program or label contains WORD
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GOALS = os.path.join(ROOT, "bench", "goals.txt")
NANOSECONDS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
RATIO_FIELD = re.compile(r"^(\d+(?:\.\d+)?)x$")
# What Google Benchmark adds to a name for fixed iterations and wall-clock or manual timing.
DECORATIONS = re.compile(r"(/iterations:[0-9]+)?(/real_time|/manual_time)?")


class Row:
    def __init__(self, line_number, fields):
        if len(fields) != 5:
            sys.exit("goals.txt:%d: five fields separated by '|' expected" % line_number)
        self.program, self.ours, self.peer, self.goal, self.label = fields


def read_goals():
    rows = []
    with open(GOALS) as table:
        for number, line in enumerate(table, 1):
            line = line.strip()
            if line and not line.startswith("#"):
                rows.append(Row(number, [field.strip() for field in line.split("|")]))
    return rows


class Failure(Exception):
    pass


def posix_escape(name):
    """NAME as a POSIX extended regular expression matching it alone (the programs' filter syntax)."""
    return re.sub(r"([.\[\]()*+?{}|^$\\])", r"\\\1", name)


def run_google_benchmark(path, names, quick):
    """{benchmark name: its record} from one run of a Google Benchmark program over NAMES."""
    pattern = "^(" + "|".join(map(posix_escape, sorted(names))) + ")" + DECORATIONS.pattern + "$"
    # The records go to a file: some programs print notes of their own on the standard output.
    report = tempfile.NamedTemporaryFile(suffix=".json")
    command = [path, "--benchmark_filter=" + pattern, "--benchmark_out_format=json", "--benchmark_out=" + report.name]
    if quick:
        command.append("--benchmark_min_time=0.05")
    else:
        command += ["--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true"]
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        raise Failure("exit %d: %s" % (done.returncode, done.stderr.strip().splitlines()[-1:]))
    records = {}
    with report:
        benchmarks = json.load(report)["benchmarks"]
    for record in benchmarks:
        if record.get("error_occurred"):
            raise Failure("%s: %s" % (record["name"], record.get("error_message", "error")))
        if record.get("aggregate_name", "median") != "median":
            continue
        records[DECORATIONS.sub("", record.get("run_name", record["name"]))] = record
    return records


def run_script_table(script, build):
    """{kernel: [its ratio fields]} and {kernel: [all its fields]} from a comparison script's table."""
    done = subprocess.run(["sh", os.path.join(ROOT, script), build], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        raise Failure("exit %d: %s" % (done.returncode, done.stderr.strip().splitlines()[-1:]))
    ratios_of, fields_of = {}, {}
    for line in done.stdout.splitlines():
        fields = line.split()
        if not fields:
            continue
        fields_of[fields[0]] = fields
        ratios = [float(m.group(1)) for m in map(RATIO_FIELD.match, fields) if m]
        if ratios:
            ratios_of[fields[0]] = ratios
    return ratios_of, fields_of


def script_figure(row, table):
    """The figure of a script row: a ratio by its position, or field:N, the line's Nth field."""
    ratios_of, fields_of = table
    if row.peer.startswith("field:"):
        if row.ours not in fields_of:
            raise Failure("no kernel " + row.ours)
        try:
            value = float(fields_of[row.ours][int(row.peer[len("field:"):]) - 1])
        except ValueError:
            raise Failure("%s: field %s is not a number" % (row.ours, row.peer))
        return value, "%.3g" % value
    if row.ours not in ratios_of:
        raise Failure("no kernel " + row.ours)
    value = ratios_of[row.ours][int(row.peer) - 1]
    return value, "%.2fx" % value


def nanoseconds(record):
    return record["real_time"] * NANOSECONDS[record["time_unit"]]


def figure(row, records):
    """The figure a row's goal is about, and its text."""
    def record(name):
        if name not in records:
            raise Failure("no figure " + name)
        return records[name]

    kind = " ".join(row.goal.split()[:-2])
    if kind == "ratio":
        value = nanoseconds(record(row.ours)) / nanoseconds(record(row.peer))
        return value, "%.2fx" % value
    if kind == "more_ms":
        value = (nanoseconds(record(row.ours)) - nanoseconds(record(row.peer))) / 1e6
        return value, "%+.3f ms" % value
    if kind == "time_ms":
        value = nanoseconds(record(row.ours)) / 1e6
        return value, "%.4f ms" % value
    if kind.startswith("counter:"):
        name = kind[len("counter:"):]
        if name not in record(row.ours):
            raise Failure("no counter " + name)
        value = record(row.ours)[name]
        if row.peer != "-":
            value -= record(row.peer)[name]
        return value, "%.3g" % value
    raise Failure("unknown goal " + row.goal)


def holds(row, value):
    op, limit = row.goal.split()[-2:]
    return value <= float(limit) if op == "<=" else value >= float(limit)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--only", default="")
    args = parser.parse_args()
    rows = [row for row in read_goals() if args.only in row.program or args.only in row.label]

    results = {}  # program: its records, or the Failure, or None when not built
    for program in dict.fromkeys(row.program for row in rows):
        try:
            if program.startswith("sh:"):
                results[program] = run_script_table(program[3:], args.build)
                continue
            path = os.path.join(args.build, "bench", program)
            if not os.path.exists(path):
                results[program] = None
                continue
            names = {name for row in rows if row.program == program for name in (row.ours, row.peer)}
            names.discard("-")
            results[program] = run_google_benchmark(path, names, args.quick)
        except (Failure, OSError, ValueError) as failure:
            results[program] = Failure(str(failure))
        print("ran " + program, file=sys.stderr)

    failed = False
    print("machine: %d cores, load average %s" % (os.cpu_count(), " ".join("%.1f" % v for v in os.getloadavg())))
    print("%-44s %-26s %12s  %-14s %s" % ("benchmark (ours / peer)", "program", "figure", "goal", "state"))
    for row in rows:
        alone = row.peer == "-" or row.program.startswith("sh:")
        name = row.ours if alone else row.ours + " / " + row.peer
        result = results[row.program]
        if result is None:
            text, state = "-", "not built"
        elif isinstance(result, Failure):
            text, state, failed = "-", "FAILED (%s)" % result, True
        else:
            try:
                if row.program.startswith("sh:"):
                    value, text = script_figure(row, result)
                else:
                    value, text = figure(row, result)
                state = "holds" if holds(row, value) else "MISSES"
            except (Failure, IndexError, KeyError) as failure:
                text, state, failed = "-", "FAILED (%s)" % failure, True
        print("%-44s %-26s %12s  %-14s %s  %s" % (name[:44], row.program.split("/")[-1][:26], text,
                                                   " ".join(row.goal.split()[-2:]), state, row.label))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
