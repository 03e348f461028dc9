/*
 * Turns a gradient's stops into a row of 256 premultiplied RGBA texels. Stop colours first pass
 * through the optional linear-light step and the colour transform, then fill the ramp between
 * their ratios as ARGB words. A last pass undoes the linear step and premultiplies.
 */
#include "render/gpu/renderer/GradientRampBuilder.h"

#include "base/geom/ColorTransform.h"
#include "render/gpu/GPURenderParams.h"

#include <algorithm>
#include <cmath>

namespace lumio {

namespace {

// The result is cut down to a byte, not rounded, so going there and back loses a little: 128
// becomes 55 here, and rampChannelFromLinear turns 55 into 127.
uint32_t rampChannelToLinear(uint32_t byte) {
    const double x = byte / 255.0;
    const double linear = x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    return static_cast<uint32_t>(linear * 255.0);
}

uint32_t rampChannelFromLinear(uint32_t byte) {
    const double x = byte / 255.0;
    const double encoded = x <= 0.003130805 ? 12.92 * x : 1.055 * std::pow(x, 1.0 / 2.4) - 0.055;
    return static_cast<uint32_t>(std::clamp(encoded, 0.0, 1.0) * 255.0);
}

// Applies a per-colour-channel mapping to the red, green and blue bytes of an ARGB colour.
template <typename Map>
uint32_t mapColourChannels(uint32_t argb, Map map) {
    uint32_t out = argb & 0xff000000u;
    for (uint32_t shift : {0u, 8u, 16u}) out |= (map((argb >> shift) & 0xff) & 0xff) << shift;
    return out;
}

}  // namespace

GradientRampTexels buildGradientRamp(const GPUGradientParams& gradient, const ColorTransform& transform) {
    const uint32_t stops = std::min<uint32_t>(gradient.stopCount, GPUGradientParams::kMaxStops);
    const bool linearRGB = gradient.interpolation == 1;
    std::array<uint32_t, GPUGradientParams::kMaxStops> colours{};
    for (uint32_t j = 0; j < stops; ++j) {
        uint32_t c = gradient.colors[j];
        if (linearRGB) c = mapColourChannels(c, rampChannelToLinear);
        colours[j] = transform.applyToColor(c);
    }
    // Texels as ARGB words first.
    std::array<uint32_t, 256> argb{};
    // With no stops the whole ramp stays transparent black.
    if (stops > 0) {
        uint32_t end = gradient.ratios[0];
        for (uint32_t i = 0; i <= end; ++i) argb[i] = colours[0];
        for (uint32_t j = 1; j < stops; ++j) {
            const uint32_t e0 = end;
            // A ratio below its predecessor is raised to it. Equal ratios make an empty span and a
            // hard edge: with two stops at 100, texel 100 keeps the first colour and texel 101
            // starts from the second.
            const uint32_t e1 = std::max<uint32_t>(gradient.ratios[j], e0);
            const uint32_t c0 = colours[j - 1];
            const uint32_t c1 = colours[j];
            const uint32_t k = e1 > e0 ? 65536 / (e1 - e0) : 0;
            for (uint32_t i = e0 + 1; i <= e1; ++i) {
                // Equal colours are copied, since the truncated k could darken them: a span of 200
                // gives k = 327, and 255 would come out as 254.
                if (c0 == c1) {
                    argb[i] = c0;
                    continue;
                }
                uint32_t texel = 0;
                for (uint32_t shift : {0u, 8u, 16u, 24u}) {
                    const uint32_t a = (c0 >> shift) & 0xff;
                    const uint32_t b = (c1 >> shift) & 0xff;
                    const uint32_t v = (k * (a * (e1 - i) + b * (i - e0)) + 32768) >> 16;
                    texel |= std::min(v, 255u) << shift;
                }
                argb[i] = texel;
            }
            end = e1;
        }
        for (uint32_t i = end + 1; i < 256; ++i) argb[i] = colours[stops - 1];
    }
    GradientRampTexels out{};
    for (size_t i = 0; i < 256; ++i) {
        uint32_t c = argb[i];
        if (linearRGB) c = mapColourChannels(c, rampChannelFromLinear);
        const uint32_t alpha = c >> 24;
        // Shifting by 8 divides by 256, so an opaque 255 is stored as 254 while its alpha stays
        // 255.
        out[4 * i] = static_cast<uint8_t>((((c >> 16) & 0xff) * alpha) >> 8);
        out[4 * i + 1] = static_cast<uint8_t>((((c >> 8) & 0xff) * alpha) >> 8);
        out[4 * i + 2] = static_cast<uint8_t>(((c & 0xff) * alpha) >> 8);
        out[4 * i + 3] = static_cast<uint8_t>(alpha);
    }
    return out;
}

}  // namespace lumio
