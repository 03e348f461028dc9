/*
 * Searches the glyphs in order and stops at the first whose box holds the point, tested in glyph
 * space through the inverse matrix. Nearest-centre distances are taken in the search point's space
 * along the way, so a miss can still yield a closest glyph.
 */
#include "display/hit/GlyphSearch.h"

#include <cstdlib>

#include "base/geom/RectOps.h"

namespace lumio {

namespace {

// The farthest offset measured, in twips (32766 pixels).
constexpr int64_t kFarthestGlyphOffset = 32766LL * 20;

}  // namespace

int32_t findGlyphAtPoint(std::span<const StaticTextGlyph> glyphs, int32_t x, int32_t y, int32_t indexBase,
                         int32_t* nearestIndex, int64_t* nearestDistance) {
    for (const StaticTextGlyph& glyph : glyphs) {
        if (glyph.box.isEmpty()) continue;
        // Measured before the box test, so the glyph that is hit counts too, as does one whose
        // matrix has no inverse.
        if (nearestDistance != nullptr) {
            const SPOINT centre = glyph.matrix.transformPoint(
                {static_cast<int32_t>((static_cast<int64_t>(glyph.box.xmin) + glyph.box.xmax) / 2),
                 static_cast<int32_t>((static_cast<int64_t>(glyph.box.ymin) + glyph.box.ymax) / 2)});
            const int64_t dx = static_cast<int64_t>(x) - centre.x, dy = static_cast<int64_t>(y) - centre.y;
            // Within this limit of 655320 twips the squared sum stays below 10^12, well inside 64
            // bits.
            if (std::llabs(dx) <= kFarthestGlyphOffset && std::llabs(dy) <= kFarthestGlyphOffset) {
                const int64_t squared = dx * dx + dy * dy;
                // The caller must set the starting distance; on a tie the earlier glyph stays.
                if (squared < *nearestDistance) {
                    *nearestDistance = squared;
                    if (nearestIndex != nullptr) *nearestIndex = indexBase + glyph.runningIndex;
                }
            }
        }
        // The point in the glyph's own space against its box.
        MATRIX inverse;
        if (!MATRIX::invert(glyph.matrix, inverse, nullptr)) continue;
        const SPOINT local = inverse.transformPoint({x, y});
        if (rectContains(glyph.box, local.x, local.y)) return indexBase + glyph.runningIndex;
    }
    return -1;
}

}  // namespace lumio
