#!/usr/bin/env python3
# The best of five wall times, in seconds, of one command (its output and messages discarded): the game
# benchmarks time whole runs, as the player's clock is virtual.
# Usage: best_of_five.py COMMAND [ARGUMENT...]
import subprocess
import sys
import time

best = None
for _ in range(5):
    start = time.perf_counter()
    subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    elapsed = time.perf_counter() - start
    best = elapsed if best is None else min(best, elapsed)
print("%.6f" % best)
