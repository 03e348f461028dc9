#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace lumio {

// The one conversion of a floating value to a 32-bit integer in the geometry code. A C++ cast of a
// NaN or of a value outside the int32 range is undefined; here NaN gives 0 and values beyond the
// range give the nearest int32 limit. Every rounding of a coordinate, a translation or a fixed
// matrix element to an integer goes through these two forms.

namespace saturating_detail {
// Brings an already integral double into the int32 range.
[[nodiscard]] constexpr int32_t clampIntegral(double integral) {
    if (integral != integral) return 0;
    if (integral >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (integral <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(integral);
}
}  // namespace saturating_detail

// Round to nearest, ties to even (the default rounding mode), saturating. Inside the int32 range
// the sum with 1.5 · 2^52 leaves the rounded integer in the low bits of the mantissa, which is the
// rounding nearbyint does, without its library call: edge stepping rounds once per row and edge.
[[nodiscard]] inline int32_t saturatingRound(double value) {
    if (value > -2147483648.0 && value < 2147483647.0) {
        const double shifted = value + 6755399441055744.0;
        return static_cast<int32_t>(static_cast<uint32_t>(std::bit_cast<uint64_t>(shifted)));
    }
    return saturating_detail::clampIntegral(std::nearbyint(value));
}

// Truncation toward zero, saturating.
[[nodiscard]] inline int32_t saturatingTruncate(double value) {
    return saturating_detail::clampIntegral(std::trunc(value));
}

// Floats widen to double exactly, so the float forms round the same value the float holds.
[[nodiscard]] inline int32_t saturatingRound(float value) { return saturatingRound(static_cast<double>(value)); }
[[nodiscard]] inline int32_t saturatingTruncate(float value) {
    return saturatingTruncate(static_cast<double>(value));
}

}  // namespace lumio
