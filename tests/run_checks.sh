#!/usr/bin/env bash
# The slow checks, kept out of the normal test run:
#   tests/run_checks.sh stress   every test (the script tests interpreted and compiled) with the
#                                collector collecting at every allocation (PELGC_STRESS=1) and
#                                checking after every mark that nothing reachable was left unmarked
#                                (PELGC_VERIFY=1), on the Release build in build/ (about 12 minutes
#                                on 3 cores: 5 for the script tests, 7 for the rest)
#   tests/run_checks.sh asan     every test on an AddressSanitizer and UBSan build with leak checking,
#                                in build-address/ (./build.sh sanitize address; a cold build took over
#                                an hour on 3 cores of a busy machine)
#   tests/run_checks.sh tsan     the threaded suites, the worker tests (the worker script tests
#                                interpreted, the compiled-worker tests, the player's worker group and
#                                worker movie) and the GL device's suite (video frames written by
#                                decoder threads) on a ThreadSanitizer build in build-thread/
#                                (./build.sh sanitize thread)
#   tests/run_checks.sh          all three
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
    # tests/script/ScriptTests.cmake and tests/player/PlayerTests.cmake), past their time limits.
    (cd build && PELGC_STRESS=1 PELGC_VERIFY=1 ctest -LE slow_under_stress -j "$jobs" --output-on-failure)
}

# The sanitizer passes are build.sh's.
asan() { ./build.sh sanitize address; }

tsan() { ./build.sh sanitize thread; }

case "${1:-all}" in
    stress) stress ;;
    asan) asan ;;
    tsan) tsan ;;
    all) stress && asan && tsan ;;
    *)
        echo "usage: $0 [stress|asan|tsan|all]" >&2
        exit 2
        ;;
esac
