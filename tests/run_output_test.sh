#!/bin/sh
# Runs one output test: RUNNER ARGS..., whose standard output and error together, in the order
# written, must equal the EXPECTED file.
#   run_output_test.sh script EXPECTED RUNNER ARGS...   the status must be 0 (ran to the end) or 1 (an
#                                                        uncaught error)
#   run_output_test.sh player EXPECTED RUNNER ARGS...   a status other than 0 adds a line "[exit N]"
# With LUMIO_TEST_RUNS=N in the environment the program runs N times (for output that must not change
# from run to run), and every run must print the expected text.
# With LUMIO_TEST_PRIVATE_DIRS=1 in the environment the run gets home, storage and temporary directories
# of its own (HOME, XDG_DATA_HOME, TMPDIR), made empty and removed afterwards; the GL driver's shader
# cache stays the user's.
# A plain shell runs it: the script and player tests are a thousand short runs, and a runner that
# starts quickly keeps their time the programs' own.
set -u
mode=$1
expected=$2
shift 2
output=$(mktemp) || exit 2
private=
trap 'rm -f "$output"; if [ -n "$private" ]; then rm -rf "$private"; fi' EXIT
if [ "${LUMIO_TEST_PRIVATE_DIRS:-0}" = 1 ]; then
  # The GL driver's compiled shaders are no state of the program's: the run keeps the cache the other
  # runs share, so that it does not compile the same shaders again (a tenth to a fifth of a short run).
  MESA_SHADER_CACHE_DIR=${MESA_SHADER_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}}
  export MESA_SHADER_CACHE_DIR
  private=$(mktemp -d) || exit 2
  mkdir "$private/home" "$private/data" "$private/tmp"
  HOME=$private/home XDG_DATA_HOME=$private/data TMPDIR=$private/tmp
  export HOME XDG_DATA_HOME TMPDIR
fi
run=0
while [ "$run" -lt "${LUMIO_TEST_RUNS:-1}" ]; do
  run=$((run + 1))
  "$@" > "$output" 2>&1
  status=$?
  case $mode in
    script)
      if [ "$status" -ne 0 ] && [ "$status" -ne 1 ]; then
        echo "exit status $status in run $run; output:"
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
    echo "output of run $run differs (- expected, + got):"
    diff -u "$expected" "$output" | tail -n +3
    exit 1
  fi
done
