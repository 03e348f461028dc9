#include "base/geom/ColorTransform.h"

#include <array>

namespace lumio {

namespace {

// One channel: offset plus the 8.8 product, clamped to 0..255 over its full range (an offset and
// product beyond the 16-bit range still give 255, not a wrapped value).
uint32_t transformChannel(uint32_t value, const ColorTransform::Channel& channel) {
    const int32_t v = channel.add + ((static_cast<int32_t>(value) * channel.multiply) >> 8);
    if (v < 0) return 0;
    if (v > 255) return 255;
    return static_cast<uint32_t>(v);
}

// 65280 / alpha (65280 = 255 · 256), 0 for alpha 0.
constexpr std::array<uint32_t, 256> kUnpremultiplyFactors = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t alpha = 1; alpha < 256; ++alpha) table[alpha] = 65280 / alpha;
    return table;
}();

}  // namespace

uint32_t ColorTransform::applyToColor(uint32_t argb) const {
    if (flags == 0) return argb;
    return transformChannel(argb >> 24, channels.alpha) << 24 | transformChannel((argb >> 16) & 0xff, channels.red) << 16 |
           transformChannel((argb >> 8) & 0xff, channels.green) << 8 | transformChannel(argb & 0xff, channels.blue);
}

uint32_t argbScale(uint32_t argb, uint32_t factor) {
    const uint32_t f = factor & 0xff;
    if (f == 0) return 0;
    if (f == 255) return argb;
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t t = ((argb >> shift) & 0xff) * f;
        result |= ((t + ((t + 127) >> 8) + 128) >> 8) << shift;
    }
    return result;
}

uint32_t argbUnpremultiply(uint32_t argb) {
    const uint32_t alpha = argb >> 24;
    if (argb == 0 || alpha == 255) return argb;
    const uint32_t factor = kUnpremultiplyFactors[alpha];
    auto channel = [&](int shift) { return ((((argb >> shift) & 0xff) * factor + 127) >> 8) << shift; };
    // Added, not masked: a channel above its alpha spills into the next one.
    return (alpha << 24) + channel(16) + channel(8) + channel(0);
}

}  // namespace lumio
