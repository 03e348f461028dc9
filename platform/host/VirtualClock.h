#pragma once

#include "platform/os/ClockSource.h"

#include <atomic>
#include <cstdint>

namespace host {

// The headless host's time: frame k is drawn at k/fps seconds after a fixed start, and time moves only
// when the run loop moves it (to each timer it fires, then to the frame's tick). Runs are therefore
// reproducible, and the start is far from zero so that nothing seeded from a clock sees zero.
class VirtualClock final : public platform::ClockSource {
public:
    // The monotonic reading at frame 0, and the time of day then (2021-01-01 00:00:00 UTC).
    static constexpr uint64_t kStartMonotonicNanos = 86'400'000'000'000;
    static constexpr uint64_t kStartWallClockNanos = 1'609'459'200'000'000'000;

    explicit VirtualClock(uint32_t framesPerSecond);

    [[nodiscard]] uint32_t framesPerSecond() const { return framesPerSecond_; }
    // Nanoseconds from the start to frame k's tick (rounded down).
    [[nodiscard]] uint64_t tickOffsetNanos(uint64_t frame) const;
    // Nanoseconds since the start.
    [[nodiscard]] uint64_t elapsedNanos() const { return elapsed_.load(std::memory_order_acquire); }
    // Moves time forward to the given offset; an earlier offset leaves time where it is.
    void advanceTo(uint64_t offsetNanos);

    [[nodiscard]] uint64_t monotonicNanos() const override { return kStartMonotonicNanos + elapsedNanos(); }
    [[nodiscard]] uint64_t wallClockNanos() const override { return kStartWallClockNanos + elapsedNanos(); }

private:
    const uint32_t framesPerSecond_;
    std::atomic<uint64_t> elapsed_{0};
};

// Installs a clock as the engine's time source for its lifetime.
class InstalledClock {
public:
    explicit InstalledClock(const platform::ClockSource& clock) { platform::installClockSource(&clock); }
    ~InstalledClock() { platform::installClockSource(nullptr); }
    InstalledClock(const InstalledClock&) = delete;
    InstalledClock& operator=(const InstalledClock&) = delete;
};

}  // namespace host
