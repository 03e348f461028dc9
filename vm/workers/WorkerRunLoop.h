#pragma once

#include "vm/workers/RecursiveMonitor.h"

#include <cstdint>
#include <functional>

namespace vexcore {

// The run loop of a background worker's thread, which has no display link: a repeating timer drives the
// worker (four steps a second) until another thread stops the loop.
//
// stop may come before run (run then returns at once), during it (run returns after the step in
// progress) or after it (no effect).
class WorkerRunLoop {
public:
    static constexpr int64_t kStepIntervalMillis = 250;

    WorkerRunLoop() = default;
    WorkerRunLoop(const WorkerRunLoop&) = delete;
    WorkerRunLoop& operator=(const WorkerRunLoop&) = delete;

    // Runs on the calling thread until stopped: a step at once and then every interval. False when the
    // loop ran before (a loop runs once).
    bool run(const std::function<void()>& step);
    // Any thread.
    void stop();
    // Any thread: the loop runs a step at once (work was posted to the worker), keeping its interval for
    // the regular steps. A wake before run makes run's first wait end at once.
    void wake();

    [[nodiscard]] bool isStopRequested();

private:
    RecursiveMonitor monitor_;
    bool stopRequested_ = false;
    bool hasRun_ = false;
    bool wakeRequested_ = false;
};

}  // namespace vexcore
