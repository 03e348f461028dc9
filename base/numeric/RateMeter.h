#pragma once

#include <cstdint>
#include <memory>

namespace lumio {

// Remembers the intervals between recent events (captured frames, encoded frames with their byte
// counts) on the engine's millisecond clock, decides whether the next frame may be taken at a target
// rate, and measures the event and value rates. Entries run newest first.
class RateMeter {
public:
    RateMeter() = default;
    ~RateMeter() { clear(); }
    RateMeter(const RateMeter&) = delete;
    RateMeter& operator=(const RateMeter&) = delete;

    // No entries and no last event.
    void clear();
    // Records an event now with its value (1 for a counted frame, a byte count, 0 for an event that
    // counts for time only), then forgets what lies beyond about rate counted entries.
    void record(uint64_t value, double rate);
    // Whether a frame may be taken now at rate frames a second; when it may, time (if given) gets now
    // and a counted event is recorded.
    [[nodiscard]] bool shouldTake(int32_t* time, double rate);
    // The event rate and the value rate a second over the stored intervals (each out may be null);
    // answers the value rate when some entry counted, else the sum of the intervals.
    double rates(double* eventRate, double* valueRate) const;

    // The same at a given clock reading, for callers (and tests) that hold the time.
    void recordAt(int32_t now, uint64_t value, double rate);
    [[nodiscard]] bool shouldTakeAt(int32_t now, int32_t* time, double rate);

    [[nodiscard]] int32_t entryCount() const;

private:
    struct Entry {
        std::unique_ptr<Entry> next;
        int32_t interval = 0;
        uint64_t value = 0;
    };

    std::unique_ptr<Entry> first_;
    int32_t lastTime_ = 0;
};

// A width and height.
struct FittedAspect {
    int32_t width;
    int32_t height;
};

// The size cut in one dimension to the target's aspect ratio (ratios compared in single precision):
// a narrower size loses height, a wider one loses width, the same ratio keeps both. A size or target
// with a side that is not positive is kept as it is.
[[nodiscard]] FittedAspect fitAspect(int32_t width, int32_t height, int32_t targetWidth, int32_t targetHeight);

}  // namespace lumio
