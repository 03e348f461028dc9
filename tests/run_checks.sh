#!/usr/bin/env bash
# The slow checks, kept out of the normal test run:
#   tests/run_checks.sh stress   every test (the script tests interpreted and compiled) with the
#                                collector collecting at every allocation (PELGC_STRESS=1) and
#                                checking after every mark that nothing reachable was left unmarked
#                                (PELGC_VERIFY=1), on the Release build in build/ (about 12 minutes
#                                on 3 cores: 5 for the script tests, 7 for the rest)
#   tests/run_checks.sh asan     every test on an AddressSanitizer and UBSan build with leak checking,
#                                in build-asan/ (a cold build of the address-only tree took over an
#                                hour on 3 cores of a busy machine; the unit suites of platform/ and
#                                vm/ and the interpreted script tests take about 4 minutes on 3 cores)
#   tests/run_checks.sh tsan     the worker tests (the workers' unit suite, the worker script tests
#                                interpreted, the compiled-worker tests, the player's worker
#                                group and the player's worker movie) and the GL device's suite
#                                (video frames written by decoder threads) on a ThreadSanitizer
#                                build in build-tsan/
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

asan() {
    build build-asan "-DLUMIO_SANITIZE=address;undefined" -DLUMIO_BUILD_BENCH=OFF
    # A fault exits with a status no test expects (script tests accept 1, an uncaught script error),
    # and so does undefined behaviour, which otherwise only prints.
    # Stack frames stay on the real stack: the collector scans it for pointers conservatively, and
    # would miss objects referenced only from frames moved to the heap. An allocation too large to
    # make answers null, as the system allocator does, so that the out-of-memory paths run.
    local options="exitcode=86:detect_leaks=1:detect_stack_use_after_return=0:strict_string_checks=1:allocator_may_return_null=1"
    # Leaks inside the libraries we call are suppressed by name.
    local suppressions="$PWD/tests/lsan_suppressions.txt"
    (cd build-asan && ASAN_OPTIONS="$options" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
        LSAN_OPTIONS="suppressions=$suppressions" ctest -j "$jobs" --output-on-failure)
}

tsan() {
    # Only what the worker tests run is built; the compiled script tests' shared runner (every
    # script test compiled) is left out, and the compiled workers are checked by lsbuild_tests. The
    # worker script tests run interpreted only: under collector stress as well they take many
    # minutes each here (stress mode runs them without the sanitizer).
    cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIO_SANITIZE=thread -DLUMIO_BUILD_BENCH=OFF \
        -DLUMIO_SCRIPT_AOT_TESTS=OFF
    local blocks
    blocks=$(ninja -C build-tsan -t targets all | grep -o '^script_workers_[a-z_]*_block' | sort -u)
    # shellcheck disable=SC2086
    cmake --build build-tsan -j "$jobs" --target vm_workers_tests lsrun lsbuild_tests player_vm_tests lumio \
        player_vm_worker_events_movie render_gpu_gl_tests $blocks
    export TSAN_OPTIONS="halt_on_error=1:exitcode=86"
    # llvmpipe's own rasteriser threads live in a library built without the sanitizer, whose
    # locking it cannot see: the GL suite runs with them off, so that only our threads are checked.
    (cd build-tsan && ctest -j "$jobs" --output-on-failure -L '^(vm_workers_tests|lsbuild_tests)$' &&
        ctest -j "$jobs" --output-on-failure -R '^(script\.interp\.workers\.|player\.interp\.vm\.worker_events$)' &&
        tests/player_vm_tests --gtest_filter='PlayerWorkersTest.*' &&
        LP_NUM_THREADS=0 tests/render_gpu_gl_tests)
}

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
