#pragma once

#include <cstdint>

namespace lumio {

// Per-channel colour multipliers (8.8 fixed, 256 = 1.0) and offsets. flags is kept from the eight
// fields by the display list: 0 identity, bit 0 a multiplier differs from 256, bit 1 an offset is
// non-zero. Each channel's pair also reads as one 32-bit word (multiplier low, offset high).
struct ColorTransform {
    static constexpr int32_t kMultiplierBit = 1;
    static constexpr int32_t kOffsetBit = 2;

    struct Channel {
        int16_t multiply = 256;
        int16_t add = 0;
    };

    int32_t flags = 0;
    union {
        struct {
            Channel alpha, red, green, blue;
        } channels;
        uint32_t words[4];
    };

    constexpr ColorTransform() : channels{} {}

    // Applies the transform to a 0xAARRGGBB colour; each channel is clamped to 0..255.
    [[nodiscard]] uint32_t applyToColor(uint32_t argb) const;
};

// Every channel (alpha too) times factor/255, rounded to nearest.
[[nodiscard]] uint32_t argbScale(uint32_t argb, uint32_t factor);
// Undoes premultiplication; a channel above its alpha spills into the next one.
[[nodiscard]] uint32_t argbUnpremultiply(uint32_t argb);
}  // namespace lumio
