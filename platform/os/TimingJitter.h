#pragma once

#include <cstdint>

namespace platform {

// Splits a fixed delay at a uniformly random point, so that an operation placed between the two halves
// cannot be timed precisely from script code. The draw is the Park-Miller minimal standard generator
// (multiplier 48271, modulus 2^31 - 1) with rejection sampling.
class TimingJitter {
public:
    static constexpr uint32_t kModulus = 2147483647;  // 2^31 - 1

    // A generator with the given state (0: seeded from the tick counter on the first split).
    explicit TimingJitter(uint32_t state = 0) : state_(state % kModulus) {}

    struct Split {
        uint32_t before;
        uint32_t after;
    };

    // Converts the delay to ticks of the given clock rate and splits them: before + after = the tick count.
    // The tick count is limited to 2^31 - 2, the largest range the generator can split uniformly.
    [[nodiscard]] Split split(uint32_t delayMicros, uint64_t ticksPerSecond);

private:
    uint32_t nextDraw();

    uint32_t state_;
};

// Splits the delay in ticks of the process's tick counter, with one process-wide generator. Callers busy-wait
// `before` ticks, perform the measured operation, then busy-wait `after` ticks (spinWaitTicks).
void randomDelaySplit(uint32_t delayMicros, uint32_t& before, uint32_t& after);

}  // namespace platform
