#pragma once

#include <cmath>
#include <cstdint>

namespace lumio {

// The player's millisecond clock is a 32-bit counter that wraps. Two readings are compared by their
// difference, taken modulo 2^32, so that an interval that spans the wrap still comes out right; no
// reading is ever compared with another by < or > directly.
[[nodiscard]] inline int32_t clockDifference(int32_t later, int32_t earlier) {
    return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}

// A clock reading plus a signed offset, wrapping like the clock.
[[nodiscard]] inline int32_t clockAdvance(int32_t reading, int32_t offset) {
    return static_cast<int32_t>(static_cast<uint32_t>(reading) + static_cast<uint32_t>(offset));
}

// A frame-grid time (a double on the clock's scale) as a clock reading: rounded to the nearest
// millisecond and wrapped like the clock. Values outside any sane range give 0.
[[nodiscard]] inline int32_t clockReadingOf(double time) {
    const double rounded = std::round(time);
    if (!(std::fabs(rounded) < 9.0e15)) return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(rounded)));
}

}  // namespace lumio
