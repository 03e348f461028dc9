/*
 * Keeps a running sum beside the queue of intervals, so the rate needs no walk over them: three
 * intervals of 40 ms sum to 120 and give 25 frames a second.
 */
#include "media/camera/RateHistory.h"

#include <algorithm>

namespace lumio::media {

void RateHistory::setCapacity(int32_t capacity) {
    capacity_ = std::max(capacity, 1);
    trim();
}

void RateHistory::record(int32_t intervalMs) {
    intervals_.push_back(intervalMs);
    sumMs_ += intervalMs;
    trim();
}

double RateHistory::framesPerSecond() const {
    // Recorded intervals may all be 0, which would divide by zero.
    if (intervals_.empty() || sumMs_ <= 0) return 0;
    return static_cast<double>(intervals_.size()) * 1000.0 / static_cast<double>(sumMs_);
}

void RateHistory::trim() {
    while (static_cast<int32_t>(intervals_.size()) > capacity_) {
        sumMs_ -= intervals_.front();
        intervals_.pop_front();
    }
}

}  // namespace lumio::media
