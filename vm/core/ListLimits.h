#pragma once

#include <cstdint>

#include "platform/gc/GCHeap.h"

namespace vexcore {

// The size rules every list kind shares: the smallest storage, the length limit, the allocation limit
// and the growth policy.
struct ListLimits {
    // A storage block is never requested for fewer entries than this.
    static constexpr uint32_t kMinCapacity = 4;
    // No list ever stores a length of this or more.
    static constexpr uint32_t kMaxLength = uint32_t{1} << 27;
    // A storage block must stay below this many bytes.
    static constexpr uint64_t kMaxBlockBytes = uint64_t{1} << 32;
    // Index answered by searches that find nothing (-1 as a signed value).
    static constexpr uint32_t kNotFound = 0xFFFFFFFF;

    // length + extra, saturating at 0xFFFFFFFF (which then fails the length check).
    [[nodiscard]] static constexpr uint32_t neededCount(uint32_t length, uint32_t extra) {
        const uint64_t sum = uint64_t{length} + extra;
        return sum > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<uint32_t>(sum);
    }

    // Growth to n entries asks for n + n / 2, so that a run of appends reallocates rarely. The
    // request is scaled, not the old capacity. A result beyond 32 bits is the too-large abort.
    [[nodiscard]] static uint32_t grownCapacity(uint32_t needed) {
        const uint64_t grown = uint64_t{needed} + needed / 2;
        if (grown > 0xFFFFFFFF) tooLarge();
        return static_cast<uint32_t>(grown);
    }

    [[nodiscard]] static constexpr uint32_t atLeastMinimum(uint32_t capacity) {
        return capacity < kMinCapacity ? kMinCapacity : capacity;
    }

    // Every operation checks the length it would store before touching memory.
    static void checkLength(uint64_t length) {
        if (length >= kMaxLength) tooLarge();
    }

    // Logs the implementation-limit line and performs the heap's out-of-memory abort.
    [[noreturn]] static void tooLarge() { pelgc::GCHeap::abortObjectTooLarge(); }
};

}  // namespace vexcore
