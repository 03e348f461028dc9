#pragma once

#include <array>
#include <cstdint>
#include <limits>

namespace lumio {

// The tick statistics of the telemetry sampler: how many ticks came since the capture began, the
// smallest and largest interval between two ticks, a histogram of the intervals by microsecond, and
// a ring of the most recent tick times. Not thread-safe by itself: the sampler holds its lock around
// every call.
class SamplerIntervalStats {
public:
    static constexpr uint32_t kHistogramSize = 5000;
    static constexpr uint32_t kRingSize = 10000;

    // Starts a capture at `now`: no ticks, empty histogram, the ring holding `now` alone.
    void reset(uint64_t now);
    // Records a tick at `now` and returns its interval from the previous tick (or from the reset).
    uint64_t recordTick(uint64_t now);
    // Copies the `count` most recent tick times (at most the ring's size), earliest first.
    void copyRecentTimes(uint32_t count, uint64_t* destination) const;
    // The median interval in whole microseconds from the histogram; 0 before the first tick.
    [[nodiscard]] uint64_t medianInterval() const;

    // The report starts a new maximum.
    void resetMaxInterval() { maxInterval_ = 0; }

    [[nodiscard]] uint64_t tickCount() const { return tickCount_; }
    [[nodiscard]] uint64_t minInterval() const { return minInterval_; }
    [[nodiscard]] uint64_t maxInterval() const { return maxInterval_; }
    // Counter i counts intervals of i microseconds; the last one also every longer interval.
    [[nodiscard]] uint64_t histogramCount(uint32_t interval) const { return histogram_[interval]; }
    [[nodiscard]] uint64_t ringTime(uint32_t slot) const { return ring_[slot]; }
    // The slot the next tick time goes to: 1 to kRingSize between ticks.
    [[nodiscard]] uint32_t ringPosition() const { return ringPosition_; }

private:
    uint64_t tickCount_ = 0;
    uint64_t minInterval_ = std::numeric_limits<uint64_t>::max();
    uint64_t maxInterval_ = 0;
    std::array<uint64_t, kHistogramSize> histogram_{};
    std::array<uint64_t, kRingSize> ring_{};
    uint32_t ringPosition_ = 1;
};

}  // namespace lumio
