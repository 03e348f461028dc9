#include "render/software/BlendModes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

namespace lumio {

namespace {

// Destination alpha of the separable modes: a destination alpha of 255 stays.
uint32_t alphaRuleA(uint32_t sa, uint32_t da) { return da == 255 ? 255 : sa + div255(da * (255 - sa)); }

// One colour channel of a separable mode (mode 3..10, 13, 14). Inlined into the per-mode loops, which
// fold the choice away.
inline uint32_t blendChannel(uint8_t mode, int32_t sc, int32_t sa, int32_t dc, int32_t da) {
    switch (static_cast<BlendMode>(mode)) {
        case BlendMode::Multiply:
            return div255(static_cast<uint32_t>((255 - sa) * dc + (dc - da + 255) * sc));
        case BlendMode::Screen:
            return div255(static_cast<uint32_t>(255 * sc - dc * (sc - 255)));
        case BlendMode::Lighten:
        case BlendMode::Darken: {
            const uint32_t keepDst = static_cast<uint32_t>(sc) + div255(static_cast<uint32_t>((255 - sa) * dc));
            const uint32_t keepSrc = static_cast<uint32_t>(dc) + div255(static_cast<uint32_t>((255 - da) * sc));
            return mode == static_cast<uint8_t>(BlendMode::Lighten) ? std::max(keepDst, keepSrc) : std::min(keepDst, keepSrc);
        }
        case BlendMode::Difference:
            return div255(static_cast<uint32_t>(255 * (sc + dc) - 2 * std::min(sc * da, dc * sa)));
        case BlendMode::Add:
            return static_cast<uint32_t>(std::min(sc + dc, 255));
        case BlendMode::Subtract:
            return static_cast<uint32_t>(std::max(dc - sc, 0));
        case BlendMode::Invert:
            return div255(static_cast<uint32_t>(255 * (dc + sa) - 2 * sa * dc));
        case BlendMode::Alpha:
            return div255(static_cast<uint32_t>(dc * sa));
        case BlendMode::Erase:
            return div255(static_cast<uint32_t>(dc * (255 - sa)));
        case BlendMode::Overlay:
        case BlendMode::Hardlight: {
            // One formula; overlay splits on the destination channel, hard light on the source's. A
            // transparent source leaves the destination, which the upper branch's rounding up of a
            // zero would lower by one.
            if (sa == 0) return static_cast<uint32_t>(dc);
            const bool upper = mode == static_cast<uint8_t>(BlendMode::Overlay) ? dc > (da >> 1) : sc > (sa >> 1);
            if (upper) {
                return static_cast<uint32_t>(dc + sc) -
                       div255up(static_cast<uint32_t>((sa - sc) * da + (2 * sc - sa) * dc));
            }
            return div255(static_cast<uint32_t>((255 - sa) * dc + (2 * dc - da + 255) * sc));
        }
        default:
            return 0;
    }
}

inline uint32_t blendAlpha(uint8_t mode, uint32_t sa, uint32_t da) {
    switch (static_cast<BlendMode>(mode)) {
        case BlendMode::Add:
        case BlendMode::Subtract:
            return std::min(sa + da, 255u);
        case BlendMode::Alpha:
            return div255(da * sa);
        case BlendMode::Erase:
            return div255(da * (255 - sa));
        default:
            return alphaRuleA(sa, da);
    }
}

bool isSourceOver(uint8_t mode, const BlendShaderJob* job) {
    return mode < static_cast<uint8_t>(BlendMode::Multiply) || mode >= kBlendModeCount ||
           (mode == static_cast<uint8_t>(BlendMode::Shader) && !job);
}

inline RPixel blendOne(const RPixel& s, const RPixel& d, uint8_t mode) {
    const auto channel = [&](uint16_t sc, uint16_t dc) {
        return static_cast<uint16_t>(blendChannel(mode, sc, s.alpha, dc, d.alpha) & 0xff);
    };
    return {channel(s.blue, d.blue), channel(s.green, d.green), channel(s.red, d.red),
            static_cast<uint16_t>(blendAlpha(mode, s.alpha, d.alpha) & 0xff)};
}

// Four channels side by side, in the order an RPixel holds them.
using PixelLanes16 = uint16_t __attribute__((vector_size(8)));
using PixelLanes = uint32_t __attribute__((vector_size(16)));

// Multiply on all four channels at once: its alpha rule is the colour formula applied to the
// alphas, (255 - sa) * da + 255 * sa, rounded alike (checked over every pair of alphas).
inline RPixel multiplyLanes(const RPixel& s, const RPixel& d) {
    const PixelLanes sc = __builtin_convertvector(std::bit_cast<PixelLanes16>(s), PixelLanes);
    const PixelLanes dc = __builtin_convertvector(std::bit_cast<PixelLanes16>(d), PixelLanes);
    const PixelLanes sa = PixelLanes{} + static_cast<uint32_t>(s.alpha);
    const PixelLanes da = PixelLanes{} + static_cast<uint32_t>(d.alpha);
    const PixelLanes x = (255 - sa) * dc + (dc - da + 255) * sc;
    const PixelLanes q = ((x + (x >> 8) + 1) >> 8) & 0xff;
    return std::bit_cast<RPixel>(__builtin_convertvector(q, PixelLanes16));
}

// The mode's loop over a run, the mode fixed at compile time.
template <uint8_t Mode>
void blendLoop(const RPixel* src, RPixel* dst, int32_t n, bool solidSource) {
    if constexpr (Mode == static_cast<uint8_t>(BlendMode::Multiply)) {
        for (int32_t i = 0; i < n; ++i) dst[i] = multiplyLanes(solidSource ? *src : src[i], dst[i]);
        return;
    }
    if (solidSource) {
        const RPixel s = *src;
        for (int32_t i = 0; i < n; ++i) dst[i] = blendOne(s, dst[i], Mode);
        return;
    }
    for (int32_t i = 0; i < n; ++i) dst[i] = blendOne(src[i], dst[i], Mode);
}

using BlendLoop = void (*)(const RPixel*, RPixel*, int32_t, bool);

// The loops of modes 3 to 14, by mode number from 3.
template <size_t... Offsets>
constexpr std::array<BlendLoop, sizeof...(Offsets)> blendLoops(std::index_sequence<Offsets...>) {
    return {blendLoop<static_cast<uint8_t>(3 + Offsets)>...};
}
constexpr auto kBlendLoops = blendLoops(std::make_index_sequence<12>{});

}  // namespace

void blendRun(const RPixel* src, RPixel* dst, int32_t n, uint8_t mode, bool solidSource, const BlendShaderJob* job) {
    if (isSourceOver(mode, job)) {
        if (solidSource) {
            compositeOverSolid(*src, dst, n);
        } else {
            compositeOverRun(src, dst, n);
        }
        return;
    }
    if (mode == static_cast<uint8_t>(BlendMode::Shader)) {
        // The job works in groups of four pixels, then on what remains.
        const int32_t grouped = n & ~3;
        if (grouped > 0) job->run(src, solidSource, dst, grouped);
        if (n > grouped) job->run(solidSource ? src : src + grouped, solidSource, dst + grouped, n - grouped);
        return;
    }
    kBlendLoops[static_cast<size_t>(mode - 3)](src, dst, n, solidSource);
}

void blendPixel(const RPixel& src, RPixel& dst, uint8_t mode, const BlendShaderJob* job) {
    if (isSourceOver(mode, job)) {
        dst = over(src, dst);
        return;
    }
    if (mode == static_cast<uint8_t>(BlendMode::Shader)) {
        job->run(&src, true, &dst, 1);
        return;
    }
    dst = blendOne(src, dst, mode);
}

}  // namespace lumio
