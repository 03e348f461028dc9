#pragma once

#include <cstdint>

namespace lumio {

// A window over the last eight samples of a frame timing (frame duration, script time or render time).
// The first sample fills every slot, so the window reads as that sample at once; samples above
// kMaxSample (the player slept, for example) are ignored.
class RunningAverage {
public:
    static constexpr int32_t kSlots = 8;
    static constexpr int32_t kMaxSample = 30000;

    void add(int32_t sample);
    void clear();

    // The sum of the eight slots, and the average (sum / 8).
    [[nodiscard]] uint32_t sum() const { return sum_; }
    [[nodiscard]] int32_t average() const { return static_cast<int32_t>(sum_ / kSlots); }
    // The sum with its low three bits cleared: eight times the average.
    [[nodiscard]] int32_t eightAverages() const { return static_cast<int32_t>(sum_ & ~uint32_t{7}); }
    [[nodiscard]] bool isEmpty() const { return index_ == kSlots; }

private:
    uint32_t sum_ = 0;
    // The next slot to overwrite; kSlots while the window is empty.
    int32_t index_ = kSlots;
    uint32_t samples_[kSlots] = {};
};

}  // namespace lumio
