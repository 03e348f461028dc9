#pragma once

// Runs a workload in a child process of its own, so that its resident memory, page faults and
// processor time are its own: the child writes its outcome (a plain struct) back through a pipe, and
// the parent gets it with the child's resource usage from wait4.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <type_traits>
#include <utility>

namespace lumio::bench {

template <typename Outcome>
struct ChildRun {
    Outcome outcome;
    rusage usage;
};

// Seconds of a resource-usage time.
inline double secondsOf(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

// The workload's outcome and the child's usage, or nothing (with the state's error set) when the
// pipe could not be made or the child did not finish its report.
template <typename Run>
auto runInChildProcess(benchmark::State& state, Run run) -> std::optional<ChildRun<decltype(run())>> {
    using Outcome = decltype(run());
    static_assert(std::is_trivially_copyable_v<Outcome>);
    int channel[2];
    if (pipe(channel) != 0) {
        state.SkipWithError("pipe failed");
        return std::nullopt;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const Outcome outcome = run();
        const bool written = write(channel[1], &outcome, sizeof outcome) == static_cast<ssize_t>(sizeof outcome);
        _exit(written ? 0 : 1);
    }
    close(channel[1]);
    ChildRun<Outcome> result{};
    const bool read = ::read(channel[0], &result.outcome, sizeof result.outcome) ==
                      static_cast<ssize_t>(sizeof result.outcome);
    close(channel[0]);
    int status = 0;
    wait4(child, &status, 0, &result.usage);
    if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        state.SkipWithError("the workload failed");
        return std::nullopt;
    }
    return result;
}

}  // namespace lumio::bench
