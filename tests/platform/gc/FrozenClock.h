#pragma once

#include <cstdint>

#include "platform/os/ClockSource.h"

namespace pelgc::testing {

// A clock that stands still: the marking rate stays at its initial value, so every slice budget is the
// same and the policy's allowance runs out after a known number of slices.
class FrozenClock final : public platform::ClockSource {
public:
    FrozenClock() { platform::installClockSource(this); }
    ~FrozenClock() override { platform::installClockSource(nullptr); }
    FrozenClock(const FrozenClock&) = delete;
    FrozenClock& operator=(const FrozenClock&) = delete;
    [[nodiscard]] uint64_t monotonicNanos() const override { return 1'000'000'000; }
    [[nodiscard]] uint64_t wallClockNanos() const override { return 1'000'000'000; }
};

}  // namespace pelgc::testing
