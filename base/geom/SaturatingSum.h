#pragma once

#include <cstdint>

namespace lumio {

// A sum held at the nearest int32 limit instead of wrapping: positions accumulated from record deltas
// or glyph advances stay on the side they ran off to. The operands are 64-bit so that a difference of
// two int32 values may be added as it is (any operands of magnitude below 2^62).
[[nodiscard]] constexpr int32_t saturatingAdd(int64_t x, int64_t y) {
    const int64_t sum = x + y;
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum);
}

}  // namespace lumio
