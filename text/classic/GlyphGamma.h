#pragma once

#include <array>
#include <cstdint>

#include "render/software/RPixel.h"

namespace lumio::classic {

using GammaTable = std::array<uint8_t, 256>;

// The gamma tables of glyph compositing: into a light-linear space (exponent 1.8) and back.
[[nodiscard]] const GammaTable& gammaIn();
[[nodiscard]] const GammaTable& gammaOut();
// The coverage table of a luminance class 1 to 7: the dark classes thin the coverage, the light
// ones thicken it.
[[nodiscard]] const GammaTable& luminanceClassTable(int32_t luminanceClass);
// The luminance class of a colour 0xAARRGGBB, from L = 3R + 6G + B.
[[nodiscard]] int32_t glyphLuminanceClass(uint32_t argb);

// One 0..255 lane d of a premultiplied pixel under a glyph's coverage (1..255) of a premultiplied
// colour lane s with alpha `alpha`:
// plain: d + coverage x (s - alpha x d / 256) / 256, and at full coverage s over d;
[[nodiscard]] inline uint16_t blendGlyphLane(uint32_t d, uint32_t s, uint32_t alpha, uint32_t coverage) {
    // Full coverage is the colour over the pixel (the blend's >> 8 would stop a step short of it:
    // black glyphs would draw 1, and opaque ones over transparent pixels leave them at 254).
    if (coverage >= 255) return static_cast<uint16_t>(d + s - div255(alpha * d));
    const int32_t toward = static_cast<int32_t>(s) - static_cast<int32_t>((alpha * d) >> 8);
    return static_cast<uint16_t>(static_cast<int32_t>(d) + ((static_cast<int32_t>(coverage) * toward) >> 8));
}
// gamma-correct over an opaque pixel (colour lanes only): the blend in the linear space;
[[nodiscard]] uint16_t blendGammaOpaqueLane(uint32_t d, uint32_t s, uint32_t alpha, uint32_t coverage);
// gamma-correct over a translucent pixel: the plain blend with the class table's coverage.
[[nodiscard]] uint16_t blendGammaClassLane(uint32_t d, uint32_t s, uint32_t alpha, uint32_t coverage,
                                           int32_t luminanceClass);

}  // namespace lumio::classic
