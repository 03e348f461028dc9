#include "services/misc/SamplerIntervalStats.h"

#include <algorithm>

namespace lumio {

void SamplerIntervalStats::reset(uint64_t now) {
    tickCount_ = 0;
    ring_[0] = now;
    ringPosition_ = 1;
    minInterval_ = std::numeric_limits<uint64_t>::max();
    maxInterval_ = 0;
    histogram_.fill(0);
}

uint64_t SamplerIntervalStats::recordTick(uint64_t now) {
    ++tickCount_;
    // The interval runs from the time in the slot before the next one (unsigned, like the clock).
    const uint64_t interval = now - ring_[ringPosition_ - 1];
    // A full ring starts again at its first slot.
    if (ringPosition_ == kRingSize) ringPosition_ = 0;
    ring_[ringPosition_++] = now;
    minInterval_ = std::min(minInterval_, interval);
    maxInterval_ = std::max(maxInterval_, interval);
    // Intervals of the histogram's size or longer share its last counter.
    ++histogram_[interval < kHistogramSize ? interval : kHistogramSize - 1];
    return interval;
}

void SamplerIntervalStats::copyRecentTimes(uint32_t count, uint64_t* destination) const {
    count = std::min(count, kRingSize);
    // The times lie in the slots before ringPosition_, continuing from the ring's end when fewer slots
    // than asked for lie before it: at most two block copies, earliest first.
    const uint32_t fromEnd = count > ringPosition_ ? count - ringPosition_ : 0;
    std::copy_n(ring_.data() + (kRingSize - fromEnd), fromEnd, destination);
    const uint32_t fromStart = count - fromEnd;
    std::copy_n(ring_.data() + (ringPosition_ - fromStart), fromStart, destination + fromEnd);
}

uint64_t SamplerIntervalStats::medianInterval() const {
    uint64_t total = 0;
    for (uint64_t counter : histogram_) total += counter;
    if (total == 0) return 0;
    // The lower median: the interval where the running count first reaches half the total.
    const uint64_t half = (total + 1) / 2;
    uint64_t running = 0;
    for (uint32_t interval = 0; interval < kHistogramSize; ++interval) {
        running += histogram_[interval];
        if (running >= half) return interval;
    }
    return kHistogramSize - 1;
}

}  // namespace lumio
