#include "player/core/RunningAverage.h"

namespace lumio {

void RunningAverage::add(int32_t sample) {
    if (sample < 0 || sample > kMaxSample) return;
    const auto value = static_cast<uint32_t>(sample);
    if (isEmpty()) {
        for (uint32_t& slot : samples_) slot = value;
        sum_ = value * kSlots;
        index_ = 0;
        return;
    }
    sum_ = sum_ - samples_[index_] + value;
    samples_[index_] = value;
    index_ = (index_ + 1) % kSlots;
}

void RunningAverage::clear() {
    *this = RunningAverage{};
}

}  // namespace lumio
