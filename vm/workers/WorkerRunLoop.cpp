#include "vm/workers/WorkerRunLoop.h"

#include <chrono>
#include <functional>

namespace vexcore {

namespace {

using Clock = std::chrono::steady_clock;

// The wait until the next step, in whole milliseconds (at least 1). The clock counts in 64 bits, so a
// loop that runs for weeks never wraps its deadlines.
uint32_t millisUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 1 ? 1u : static_cast<uint32_t>(left);
}

}  // namespace

bool WorkerRunLoop::run(const std::function<void()>& step) {
    Clock::time_point nextStep = Clock::now();
    {
        MonitorLock lock(monitor_);
        if (hasRun_) return false;
        hasRun_ = true;
    }
    for (;;) {
        bool woken = false;
        {
            MonitorLock lock(monitor_);
            while (!stopRequested_ && !wakeRequested_ && Clock::now() < nextStep) {
                (void)monitor_.timedWait(millisUntil(nextStep));
            }
            if (stopRequested_) return true;
            woken = wakeRequested_ && Clock::now() < nextStep;
            wakeRequested_ = false;
        }
        // The step runs unlocked, so that it may stop or wake the loop.
        if (!woken) {
            nextStep += std::chrono::milliseconds(kStepIntervalMillis);
            // A step that took longer than the interval does not make the loop race to catch up.
            if (nextStep < Clock::now()) nextStep = Clock::now();
        }
        step();
    }
}

void WorkerRunLoop::stop() {
    MonitorLock lock(monitor_);
    stopRequested_ = true;
    monitor_.broadcast();
}

void WorkerRunLoop::wake() {
    MonitorLock lock(monitor_);
    wakeRequested_ = true;
    monitor_.broadcast();
}

bool WorkerRunLoop::isStopRequested() {
    MonitorLock lock(monitor_);
    return stopRequested_;
}

}  // namespace vexcore
