#!/bin/sh
# Runs one output test: RUNNER ARGS..., whose standard output and error together, in the order
# written, must equal the EXPECTED file.
#   run_output_test.sh script EXPECTED RUNNER ARGS...   the status must be 0 (ran to the end) or 1 (an
#                                                        uncaught error)
#   run_output_test.sh player EXPECTED RUNNER ARGS...   a status other than 0 adds a line "[exit N]"
# A plain shell runs it: the script and player tests are a thousand short runs, and a runner that
# starts quickly keeps their time the programs' own.
set -u
mode=$1
expected=$2
shift 2
output=$(mktemp) || exit 2
trap 'rm -f "$output"' EXIT
"$@" > "$output" 2>&1
status=$?
case $mode in
  script)
    if [ "$status" -ne 0 ] && [ "$status" -ne 1 ]; then
      echo "exit status $status; output:"
      cat "$output"
      exit 1
    fi ;;
  player)
    if [ "$status" -ne 0 ]; then echo "[exit $status]" >> "$output"; fi ;;
  *)
    echo "run_output_test.sh: unknown mode $mode" >&2
    exit 2 ;;
esac
if ! cmp -s "$expected" "$output"; then
  echo "output differs (- expected, + got):"
  diff -u "$expected" "$output" | tail -n +3
  exit 1
fi
