#pragma once

#include <cstdint>

#include "base/geom/SaturatingConversion.h"

namespace lumio {

// 16.16 fixed-point arithmetic with the geometry's exact rounding.

inline constexpr int32_t kFixedOne = 0x10000;

// 32-bit integer arithmetic that wraps as the hardware does, without the undefined behaviour of a
// signed overflow: coordinate sums of extreme twips values wrap instead of trapping.
[[nodiscard]] constexpr int32_t wrappingAdd(int32_t x, int32_t y) {
    return static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(y));
}
[[nodiscard]] constexpr int32_t wrappingSub(int32_t x, int32_t y) {
    return static_cast<int32_t>(static_cast<uint32_t>(x) - static_cast<uint32_t>(y));
}
[[nodiscard]] constexpr int32_t wrappingNeg(int32_t x) { return wrappingSub(0, x); }
[[nodiscard]] constexpr int32_t wrappingMul(int32_t x, int32_t y) {
    return static_cast<int32_t>(static_cast<uint32_t>(x) * static_cast<uint32_t>(y));
}
// The absolute value as an unsigned number, so that the int32 minimum has one.
[[nodiscard]] constexpr uint32_t unsignedAbs(int32_t x) {
    return x < 0 ? 0u - static_cast<uint32_t>(x) : static_cast<uint32_t>(x);
}

// (x·y + 0x8000) >> 16 in 64 bits with an arithmetic shift, keeping the low 32 bits: every product
// of a fixed formula is rounded by itself before the terms are added.
[[nodiscard]] constexpr int32_t fixedMulRound(int32_t x, int32_t y) {
    const int64_t product = static_cast<int64_t>(x) * static_cast<int64_t>(y);
    return static_cast<int32_t>((product + 0x8000) >> 16);
}

// n/d in 16.16 (d non-zero), saturated to the int32 range. The quotient is formed with one extra
// bit; an odd last bit moves the halved quotient one unit away from zero.
[[nodiscard]] int32_t fixedDiv(int32_t n, int32_t d);

// A fixed element as a float: its integer value times 2^-16.
[[nodiscard]] inline float fixedToFloat(int32_t fixed) { return static_cast<float>(fixed) * (1.0f / 65536.0f); }

// A float element as fixed: round to nearest even of element · 65536.0f, saturating.
[[nodiscard]] inline int32_t floatToFixed(float value) { return saturatingRound(value * 65536.0f); }

}  // namespace lumio
