#pragma once

#include <cstdint>
#include <span>

#include "base/geom/MATRIX.h"
#include "base/geom/SRECT.h"

namespace lumio {

// One glyph of a static text as the glyph walk gives it: its matrix from glyph space to the space
// of the search point, its box in glyph space ({0, advance, -ascent, descent}, when the font has
// layout data) and its running index over the whole text.
struct StaticTextGlyph {
    MATRIX matrix;
    SRECT box;
    int32_t runningIndex = 0;
};

// The running index (plus indexBase) of the first glyph whose box holds the point (x, y), or -1.
// With nearestDistance given, every glyph with a box before the hit is measured too: the squared
// distance from the point to its box centre, in 64 bits (the caller compares it across texts), and
// a distance below the one held stores the glyph's index (plus indexBase) in nearestIndex. Glyphs
// more than 32766 pixels away on either axis are not measured.
int32_t findGlyphAtPoint(std::span<const StaticTextGlyph> glyphs, int32_t x, int32_t y, int32_t indexBase,
                         int32_t* nearestIndex, int64_t* nearestDistance);

}  // namespace lumio
