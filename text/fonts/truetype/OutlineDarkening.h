#pragma once

#include <cstdint>

#include "text/fonts/truetype/TrueTypeState.h"

namespace lumio::fonts::truetype {

// The darkening of one glyph run, in 16.16 device pixels: x pushes vertical edges (negative for the
// usual contour direction), y horizontal ones; wholePixelY truncates the y pushes to whole pixels
// (a hinted glyph with instructions).
struct DarkeningAmounts {
    int32_t x = 0, y = 0;
    bool wholePixelY = false;
};

// Walks every contour of more than one point (real points in 16.16), pushing its edges by the
// amounts and adding each edge's cross product to the signed area.
void darkenOutline(Zone& zone, const DarkeningAmounts& amounts, int64_t& signedArea);

}  // namespace lumio::fonts::truetype
