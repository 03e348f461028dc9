#pragma once

#include <bit>
#include <cstdint>

namespace vexcore {

// ToInt32 of a number out of the int range or at its bounds, from its bits: the magnitude is
// mantissa * 2^exponent, whose low 32 bits (of its whole part: a negative exponent shifts the fraction
// out) are the result's magnitude; NaN and the infinities, of the largest exponent, and every number
// from 2^84 up, whose low 32 bits are zero, give 0. It calls no function, so that a caller keeping
// values in registers saves none around it.
[[gnu::always_inline]] inline int32_t modularInt32(double value) {
    const auto bits = std::bit_cast<uint64_t>(value);
    const int32_t exponent = static_cast<int32_t>((bits >> 52) & 0x7ff) - 1075;
    if (exponent >= 32) return 0;
    const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    // (From the int range's bounds out the exponent is at least 31 - 52.)
    const auto magnitude = static_cast<uint32_t>(exponent >= 0 ? mantissa << exponent : mantissa >> -exponent);
    return static_cast<int32_t>((bits >> 63) != 0 ? 0u - magnitude : magnitude);
}

}  // namespace vexcore
