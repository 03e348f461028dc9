#pragma once

#include <cstdint>

#include "render/stage3d/zud/ZudFormat.h"

namespace lumio {

// One pixel of a decoded JPEG XR image of a ZUD file as its channel samples c0, c1, c2 and c3 (alpha),
// each of the format's width: for 8-bit formats c0 is red and c2 blue (bytes blue, green, red, alpha
// in the image); for 16-bit formats c2 is the word's top field, c0 its bottom one.
struct ZudSamples {
    uint32_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
};

[[nodiscard]] constexpr int32_t zudJxrPixelBytes(ZudJxrFormat format) {
    switch (format) {
        case ZudJxrFormat::Gray8: return 1;
        case ZudJxrFormat::Bgr555:
        case ZudJxrFormat::Bgr565: return 2;
        case ZudJxrFormat::Bgr24: return 3;
        case ZudJxrFormat::Bgra32: return 4;
        case ZudJxrFormat::None: return 0;
    }
    return 0;
}

[[nodiscard]] constexpr ZudSamples zudPixelSamples(ZudJxrFormat format, const uint8_t* p) {
    const uint32_t word = p[0] | (format == ZudJxrFormat::Gray8 ? 0u : uint32_t{p[1]} << 8);
    switch (format) {
        case ZudJxrFormat::Gray8: return {p[0], 0, 0, 0};
        case ZudJxrFormat::Bgr555: return {word & 31, (word >> 5) & 31, (word >> 10) & 31, 0};
        case ZudJxrFormat::Bgr565: return {word & 31, (word >> 5) & 63, word >> 11, 0};
        case ZudJxrFormat::Bgr24: return {p[2], p[1], p[0], 0};
        case ZudJxrFormat::Bgra32: return {p[2], p[1], p[0], p[3]};
        case ZudJxrFormat::None: break;
    }
    return {};
}

}  // namespace lumio
