#!/usr/bin/env python3
"""Transliterates script sources (.ls) into one JavaScript file that Node runs with the stand-ins of
runtime/ for the engine classes they use: the benchmarks' twins and the transliteration test.
Usage: ls_to_js.py -o OUT.js [--runtime PATH] SOURCE.ls|DIR...  (folders: every .ls below them, sorted)"""

import argparse
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from emit import EmitError, Emitter  # noqa: E402
from lexer import LexError  # noqa: E402
from parser import ParseError, parse  # noqa: E402
from program import Program  # noqa: E402


def sources(paths):
    for path in paths:
        if os.path.isdir(path):
            for root, _, files in sorted(os.walk(path)):
                for name in sorted(files):
                    if name.endswith(".ls"):
                        yield os.path.join(root, name)
        else:
            yield path


def main():
    parser = argparse.ArgumentParser(description="Script sources to one JavaScript file for Node.")
    parser.add_argument("-o", "--output", required=True)
    parser.add_argument("--runtime", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "runtime"),
                        help="the stand-ins' folder, as the output file requires it")
    parser.add_argument("sources", nargs="+")
    args = parser.parse_args()
    program = Program()
    try:
        for path in sources(args.sources):
            with open(path, encoding="utf-8") as f:
                program.add(path, parse(f.read(), path))
        program.link()
        text = Emitter(program).emit(os.path.abspath(args.runtime))
    except (LexError, ParseError, EmitError) as e:
        print(f"ls_to_js: {e}", file=sys.stderr)
        return 1
    temporary = args.output + ".tmp"
    with open(temporary, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(temporary, args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
