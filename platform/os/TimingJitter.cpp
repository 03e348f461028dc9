#include "platform/os/TimingJitter.h"

#include "platform/os/Clocks.h"

#include <algorithm>

namespace platform {

uint32_t TimingJitter::nextDraw() {
    // Seed from the tick counter; the generator must never hold 0, or it would stay there.
    while (state_ == 0) state_ = static_cast<uint32_t>(machAbsoluteTime() % kModulus);
    state_ = static_cast<uint32_t>(static_cast<uint64_t>(state_) * 48271 % kModulus);
    return state_;
}

TimingJitter::Split TimingJitter::split(uint32_t delayMicros, uint64_t ticksPerSecond) {
    // Convert the delay to ticks; nothing to split for an empty delay.
    uint64_t wide = static_cast<uint64_t>(delayMicros) * ticksPerSecond / 1'000'000;
    uint32_t total = static_cast<uint32_t>(std::min<uint64_t>(wide, kModulus - 1));
    if (total == 0) return {0, 0};
    // Reject draws from the incomplete last block of `total` values, so that the remainder is uniform.
    uint32_t limit = total * (kModulus / total);
    uint32_t draw = nextDraw();
    while (draw >= limit) draw = nextDraw();
    uint32_t before = draw % total;
    return {before, total - before};
}

void randomDelaySplit(uint32_t delayMicros, uint32_t& before, uint32_t& after) {
    // One generator for the process; a race between threads at worst repeats a draw.
    static TimingJitter jitter;
    TimingJitter::Split split = jitter.split(delayMicros, tickFrequency());
    before = split.before;
    after = split.after;
}

}  // namespace platform
