#!/bin/sh
# Every benchmark beside its peer and one table of the ratios against their goals (bench/goals.txt);
# exits non-zero when a benchmark fails. The script benchmarks need their programs built, as each
# script's usage line says; Google Benchmark programs that are not built are listed as such.
# Usage: bench/run_all.sh BUILD_DIR [--quick] [--only WORD]
exec python3 "$(dirname "$0")/run_all.py" "$@"
