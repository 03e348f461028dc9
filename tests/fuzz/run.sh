#!/usr/bin/env bash
# Fuzzes every target under tests/fuzz for SECONDS each, with libFuzzer under AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer, and prints one line per target:
#
#   tests/fuzz/run.sh SECONDS [TARGET...]
#
# It configures and builds the clang tree build-fuzz/ (CC=clang CXX=clang++ -DLUMIO_FUZZ=ON
# -DLUMIO_SANITIZE=address;undefined), then runs JOBS targets at a time (default 3). Each target
# starts from its checked-in corpus (tests/fuzz/corpus/TARGET) plus the seeds the build makes, and
# keeps what it finds in build-fuzz/fuzz-runs/TARGET/corpus, so a later run goes on from there. A
# fault leaves its input as build-fuzz/fuzz-runs/TARGET/crash-*, leak-*, oom-* or timeout-*
# (replay it with `build-fuzz/tests/fuzz/TARGET FILE`) and the full report in .../log.txt.
# Leaks are looked for after every input, except in the targets that keep a player, a VM or a heap
# across inputs (their leak-check column in fuzz_targets.txt says "exit"): there an input allocates
# more than it frees as the kept heap grows, so libFuzzer would run the whole-heap leak check after
# nearly every input; their leaks are looked for once, when the process ends, and such a report is
# counted as a leak in the target's line.
# The targets run libFuzzer's plain schedule (-entropic=0): the entropic one updates a frequency for
# every feature an input reaches, and over the engine's instrumented libraries (tens of thousands of
# edges an input in the targets that run a VM or a player) that took most of their time
# (vore_assembly_fuzz: 16 inputs a second against 777, as much coverage or more in the same time).
# They do not reload their corpus (-reload=0): each target's folder is its own, written by its one
# process, and libFuzzer's first reload reads every file again and reruns each one its start-up pass
# did not keep, a second pass over most of a grown corpus (level_collection_fuzz, 2,590 files of
# which 827 are kept: 640 inputs a processor-second against 790 over 40 seconds, as many features).
# The exit status is 0 when no target found anything. Never part of CI.
set -euo pipefail
if [[ $# -lt 1 || ! $1 =~ ^[0-9]+$ ]]; then
    echo "usage: $0 SECONDS [TARGET...]" >&2
    exit 2
fi
seconds=$1
shift
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build="$source_dir/build-fuzz"
jobs=${JOBS:-3}

CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIO_FUZZ=ON \
    "-DLUMIO_SANITIZE=address;undefined" -DLUMIO_BUILD_BENCH=OFF >/dev/null
list="$build/tests/fuzz/fuzz_targets.txt"
if [[ $# -gt 0 ]]; then
    targets=("$@")
else
    mapfile -t targets < <(cut -d' ' -f1 "$list")
fi
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

# LeakSanitizer runs at exit in every target; an undefined-behaviour report ends the run like a crash.
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

fuzz_one() {
    local target=$1
    local run="$build/fuzz-runs/$target"
    mkdir -p "$run/corpus"
    rm -f "$run"/crash-* "$run"/leak-* "$run"/oom-* "$run"/timeout-*
    cp -n "$source_dir/tests/fuzz/corpus/$target"/* "$run/corpus/" 2>/dev/null || true
    local row leak_check seed
    row=$(grep "^$target " "$list")
    leak_check=$(cut -d' ' -f2 <<<"$row")
    for seed in $(cut -d' ' -f3- <<<"$row"); do
        if [[ -d $seed ]]; then
            cp -f "$seed"/* "$run/corpus/"
        else
            cp -f "$seed" "$run/corpus/"
        fi
    done
    # The target's processor seconds (user and system, with the decode children it waits for), as
    # bash's time keyword reports them, into cpu.txt.
    local TIMEFORMAT='%3U %3S'
    { time (cd "$run" && "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 \
        -entropic=0 -reload=0 -detect_leaks="$([[ $leak_check == input ]] && echo 1 || echo 0)" -print_final_stats=1 \
        -artifact_prefix="$run/" corpus >log.txt 2>&1); } 2>"$run/cpu.txt" || true
}
export -f fuzz_one
export build list seconds source_dir
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'fuzz_one {}'

# One line per target: inputs run, inputs a second of wall-clock time, processor seconds and inputs a
# processor-second (the rate that holds on a loaded machine, where the wall-clock one can halve), faults
# by kind, and the verdict.
found=0
printf '%-28s %12s %9s %8s %12s %8s %6s %6s %9s  %s\n' target inputs inputs/s cpu-s inputs/cpu-s crashes leaks ooms \
    timeouts result
for target in "${targets[@]}"; do
    run="$build/fuzz-runs/$target"
    inputs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$run/log.txt" | grep -o '[0-9]*$' || echo "?")
    took=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$run/log.txt" | grep -o '[0-9]* second' | grep -o '[0-9]*' ||
        echo 0)
    rate="?"
    if [[ $inputs =~ ^[0-9]+$ ]] && ((took > 0)); then rate=$((inputs / took)); fi
    read -r cpu cpu_rate < <(awk -v inputs="$inputs" 'NF == 2 && $1 + $2 > 0 {
        printf "%.1f %s\n", $1 + $2, inputs ~ /^[0-9]+$/ ? int(inputs / ($1 + $2)) : "?"; ok = 1 }
        END { if (!ok) print "? ?" }' "$run/cpu.txt" 2>/dev/null || echo "? ?")
    count() { find "$run" -maxdepth 1 -name "$1-*" | wc -l; }
    crashes=$(count crash)
    # A leak found after an input leaves its input; one found at exit, only its report.
    leaks=$(count leak)
    if ((leaks == 0)); then leaks=$(grep -c 'ERROR: LeakSanitizer' "$run/log.txt" || true); fi
    ooms=$(count oom)
    timeouts=$(count timeout)
    result=clean
    if ((crashes + leaks + ooms + timeouts > 0)) || ! grep -q 'Done [0-9]* runs' "$run/log.txt"; then
        result="FOUND: see $run/log.txt"
        found=1
    fi
    printf '%-28s %12s %9s %8s %12s %8s %6s %6s %9s  %s\n' "$target" "$inputs" "$rate" "$cpu" "$cpu_rate" "$crashes" \
        "$leaks" "$ooms" "$timeouts" "$result"
done
exit "$found"
