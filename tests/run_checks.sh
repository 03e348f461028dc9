#!/usr/bin/env bash
# The slow checks, kept out of the normal test run:
#   tests/run_checks.sh stress   every test (the script tests interpreted and compiled) with the
#                                collector collecting at every allocation (PELGC_STRESS=1) and
#                                checking after every mark that nothing reachable was left unmarked
#                                (PELGC_VERIFY=1), on the Release build in build/ (about 12 minutes
#                                on 3 cores: 5 for the script tests, 7 for the rest)
#   tests/run_checks.sh asan     every test on an AddressSanitizer build with leak checking, in
#                                build-asan/ (a cold build took over an hour on 3 cores of a busy
#                                machine; the unit suites of platform/ and vm/ and the interpreted
#                                script tests take about 4 minutes on 3 cores)
#   tests/run_checks.sh          both
# JOBS sets the build and test parallelism (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}

build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
    cmake --build "$dir" -j "$jobs"
}

stress() {
    build build
    # The tests labelled slow_under_stress take from minutes to over an hour in this mode (see
    # tests/script/ScriptTests.cmake); `PELGC_STRESS=1 ctest -L slow_under_stress` runs them.
    (cd build && PELGC_STRESS=1 PELGC_VERIFY=1 ctest -LE slow_under_stress -j "$jobs" --output-on-failure)
}

asan() {
    build build-asan -DLUMIO_SANITIZE=address -DLUMIO_BUILD_BENCH=OFF
    # A fault exits with a status no test expects (script tests accept 1, an uncaught script error).
    # Stack frames stay on the real stack: the collector scans it for pointers conservatively, and
    # would miss objects referenced only from frames moved to the heap. An allocation too large to
    # make answers null, as the system allocator does, so that the out-of-memory paths run.
    local options="exitcode=86:detect_leaks=1:detect_stack_use_after_return=0:strict_string_checks=1:allocator_may_return_null=1"
    (cd build-asan && ASAN_OPTIONS="$options" ctest -j "$jobs" --output-on-failure)
}

case "${1:-all}" in
    stress) stress ;;
    asan) asan ;;
    all) stress && asan ;;
    *)
        echo "usage: $0 [stress|asan|all]" >&2
        exit 2
        ;;
esac
