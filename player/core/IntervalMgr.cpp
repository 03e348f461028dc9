#include "player/core/IntervalMgr.h"

#include <algorithm>
#include <utility>

#include "player/core/ClockTime.h"

namespace lumio {

double IntervalMgr::widenedNow(int32_t now) {
    if (clockStarted_) {
        // The reading wraps; the step since the last one does not (passes come far more often than 24 days).
        elapsedMs_ += std::max(clockDifference(now, lastReading_), 0);
    }
    clockStarted_ = true;
    lastReading_ = now;
    return static_cast<double>(elapsedMs_);
}

void IntervalMgr::add(std::unique_ptr<IntervalTimer> timer, int32_t now) {
    timer->dueAt_ = widenedNow(now) + std::max(timer->intervalMs(), kMinIntervalMs);
    timers_.push_back(std::move(timer));
}

void IntervalMgr::runDue(int32_t now) {
    if (running_) return;
    running_ = true;
    const double current = widenedNow(now);
    // Timers added by a firing timer land behind the count taken here.
    const std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        IntervalTimer& timer = *timers_[i];
        if (timer.cancelled() || timer.dueAt_ > current) continue;
        // The next tick keeps the timer's own rhythm unless it fell behind, when it starts again from now.
        const double interval = std::max(timer.intervalMs(), kMinIntervalMs);
        timer.dueAt_ += interval;
        if (timer.dueAt_ <= current) timer.dueAt_ = current + interval;
        timer.fire();
    }
    std::erase_if(timers_, [](const std::unique_ptr<IntervalTimer>& timer) { return timer->cancelled(); });
    running_ = false;
}

void IntervalMgr::clear() {
    // Inside a pass the list stays whole: its timers are cancelled and go at the end of the pass.
    if (running_) {
        for (const auto& timer : timers_) timer->cancel();
        return;
    }
    // Deleting a timer may run its owner's unlinking code, which must not find the list half torn down.
    std::vector<std::unique_ptr<IntervalTimer>> dropped;
    dropped.swap(timers_);
    dropped.clear();
}

std::size_t IntervalMgr::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& timer) { return !timer->cancelled(); }));
}

}  // namespace lumio
