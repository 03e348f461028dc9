#pragma once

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

// Round to nearest, ties to even (the default rounding mode), saturating.
[[nodiscard]] inline int32_t saturatingRound(double value) {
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
