#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "player/core/IntervalTimer.h"

namespace lumio {

// The player's interval timers, fired from its frame loop. The player's clock is a wrapping 32-bit
// millisecond reading; the manager widens it to a 64-bit count of its own, so that no delay, however long,
// wraps around to an early tick. A timer fires at most once per pass, never more often than the 60 Hz
// grid allows, and a late timer is not made to catch up with the ticks it missed.
class IntervalMgr {
public:
    // The shortest interval a timer fires at (one 60 Hz frame).
    static constexpr double kMinIntervalMs = 1000.0 / 60.0;

    IntervalMgr() = default;
    IntervalMgr(const IntervalMgr&) = delete;
    IntervalMgr& operator=(const IntervalMgr&) = delete;

    // Takes the timer; its first tick is one interval after now (the player's clock). Timers added while
    // a pass runs wait for the next pass.
    void add(std::unique_ptr<IntervalTimer> timer, int32_t now);
    // Fires the timers that are due at now, in the order they were added, then deletes the cancelled
    // ones. A pass started from inside a firing timer does nothing.
    void runDue(int32_t now);
    // Deletes every timer (content reset, shutdown).
    void clear();

    // Timers not yet cancelled.
    [[nodiscard]] std::size_t activeCount() const;

private:
    // Advances the widened clock to the reading now and answers it.
    double widenedNow(int32_t now);

    std::vector<std::unique_ptr<IntervalTimer>> timers_;
    int64_t elapsedMs_ = 0;
    int32_t lastReading_ = 0;
    bool clockStarted_ = false;
    bool running_ = false;
};

}  // namespace lumio
