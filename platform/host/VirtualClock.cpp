#include "platform/host/VirtualClock.h"

namespace host {

VirtualClock::VirtualClock(uint32_t framesPerSecond) : framesPerSecond_(framesPerSecond == 0 ? 1 : framesPerSecond) {}

uint64_t VirtualClock::tickOffsetNanos(uint64_t frame) const {
    // Whole seconds and the remaining frames apart, so that long runs cannot overflow.
    constexpr uint64_t kNanosPerSecond = 1'000'000'000;
    return frame / framesPerSecond_ * kNanosPerSecond + frame % framesPerSecond_ * kNanosPerSecond / framesPerSecond_;
}

void VirtualClock::advanceTo(uint64_t offsetNanos) {
    uint64_t current = elapsed_.load(std::memory_order_relaxed);
    while (offsetNanos > current && !elapsed_.compare_exchange_weak(current, offsetNanos, std::memory_order_acq_rel)) {
    }
}

}  // namespace host
