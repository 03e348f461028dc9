#pragma once

#include <array>
#include <cstdint>

namespace lumio::media {

// How much buffer a stream's audio needs against its network jitter. Media time is cut into slots of
// ten seconds; each slot keeps the spread of the messages' lateness (the clock minus the timestamp)
// seen in it, and segments closed within the slot carry their spread along. The estimate weighs the
// fifteen slots before the current one by the Fibonacci numbers, the latest most.
class BufferEstimator {
public:
    static constexpr int32_t kSlotCount = 16;
    static constexpr double kSlotMs = 10000;
    static constexpr uint32_t kMinimumMs = 120;
    static constexpr uint32_t kMaximumMs = 3000;

    BufferEstimator() { reset(); }

    // A message with this timestamp and duration arrived when the millisecond clock read nowMs.
    void addSample(int32_t nowMs, int32_t timestampMs, int32_t durationMs);
    // The stream paused: the current spread is carried and a new segment begins.
    void closeSegment();
    // The current slot starts over.
    void restartSlot();
    // Milliseconds of buffer wanted, kMinimumMs to kMaximumMs.
    [[nodiscard]] uint32_t estimate() const;
    // Every slot empty.
    void reset();

    [[nodiscard]] int32_t currentSlot() const { return index_; }

private:
    struct Slot {
        double first;
        double latest;
        double carried;
    };
    static void empty(Slot& slot);

    int32_t index_ = 0;
    double mediaMs_ = 0;
    std::array<Slot, kSlotCount> slots_{};
};

}  // namespace lumio::media
