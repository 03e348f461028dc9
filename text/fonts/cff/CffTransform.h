#pragma once

#include <cstdint>

namespace lumio::fonts {

// The per-size values the CFF outline builder works with. Character space is the charstring's
// own (16.16 font units); `sx`, `shear` and `sy` are 2.30 factors from character space to 16.16
// device pixels (the glyph transform times the font matrix); the rotation rows give where the
// scaled x and y axes point; the origin is in 16.16 device pixels.
struct CffTransform {
    int64_t sx = 1 << 30, shear = 0, sy = 1 << 30;
    int32_t xRowX = 0x10000, xRowY = 0;  // direction of the scaled x axis
    int32_t yRowX = 0, yRowY = 0x10000;  // direction of the scaled y axis
    int32_t originX = 0, originY = 0;
    bool hintingEnabled = false;
    int32_t darkenX = 0, darkenY = 0;  // 16.16 character space
    bool darkeningActive = false;
    bool reverseOffsets = false;
};

// value * factor with a 2.30 factor, rounded, as 16.16.
[[nodiscard]] inline int32_t applyFactor(int32_t value, int64_t factor) {
    return static_cast<int32_t>((int64_t{value} * factor + (int64_t{1} << 29)) >> 30);
}

}  // namespace lumio::fonts
