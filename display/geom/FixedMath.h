#pragma once

#include <cstdint>

#include "display/geom/SaturatingConversion.h"

namespace lumio {

// 16.16 fixed-point arithmetic with the geometry's exact rounding.

inline constexpr int32_t kFixedOne = 0x10000;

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
