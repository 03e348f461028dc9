#pragma once

#include <array>
#include <cstdint>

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
[[nodiscard]] uint16_t blendGlyphLane(uint32_t d, uint32_t s, uint32_t alpha, uint32_t coverage);
// gamma-correct over an opaque pixel (colour lanes only): the blend in the linear space;
[[nodiscard]] uint16_t blendGammaOpaqueLane(uint32_t d, uint32_t s, uint32_t alpha, uint32_t coverage);
// gamma-correct over a translucent pixel: the plain blend with the class table's coverage.
[[nodiscard]] uint16_t blendGammaClassLane(uint32_t d, uint32_t s, uint32_t alpha, uint32_t coverage,
                                           int32_t luminanceClass);

}  // namespace lumio::classic
