#pragma once

#include <cstdint>

#include "text/classic/NormalizedOutline.h"

namespace lumio::classic {

// Where and how a glyph is drawn, in device pixels (y already negated, growing upward).
struct GlyphPlacementInput {
    float x = 0, y = 0;  // origin
    float pixelSize = 0;
    float dpi = 72;
    float xScale = 1, yScale = 1;
    float centreX = 0, centreY = 0;  // rotation centre
    float angle = 0;                 // radians
    int32_t gridFit = 0;             // 0 none, 1 pixel, 2 subpixel (thirds in x), 3 stem hinting
    float outsideCutoff = 0, insideCutoff = 0;
};

// The whole-pixel box of a glyph's bitmap.
struct GlyphBox {
    int32_t left = 0, top = 0;
    int16_t width = 0, height = 0;
};

// The transform from normalised units to bitmap pixels (x' = tx + xx x + xy y,
// y' = ty + yx x + yy y), relative to the box's corner, and how to rasterise.
struct GlyphRenderParams {
    float xx = 0, xy = 0, tx = 0;
    float yx = 0, yy = 0, ty = 0;
    uint32_t gridFit = 0;  // 0 when rotated
    float outsideCutoff = 0, insideCutoff = 0;
    float h = 0;  // pixels per normalised unit
};

// Pixels per outline unit before and after zone fitting, and the zone shifts.
struct PlacementScales {
    float xScale = 0, yScale = 0;
    float fittedXScale = 0, fittedYScale = 0;
    float xShift = 0, yShift = 0;
};

// What a cached bitmap keeps to reproduce its placement without the outline.
struct GlyphFitRecord {
    static constexpr uint32_t kGridFitted = 1, kThirdsX = 2, kThirdsY = 4, kSubpixel = 8, kZoneX = 16, kZoneY = 32;
    uint32_t flags = 0;
    float xZonePosition = 0, yZonePosition = 0;  // normalised units
    float xOffset = 0, yOffset = 0;
    float fittedXScale = 0, fittedYScale = 0;  // pixels per normalised unit
    float yScale = 0;                          // unfitted
    PlacementScales scales;                    // without the shifts
};

struct GlyphPlacement {
    GlyphRenderParams params;
    GlyphBox box;
    PlacementScales scales;
    GlyphFitRecord fit;
};

// Maps a normalised outline to its bitmap box; unrotated grid-fitted glyphs get their alignment
// zones scaled to whole pixels (thirds of one in x with subpixel fitting) and shifted onto pixel
// centres. `newContent` (movies of version 9 and above) samples at pixel centres.
[[nodiscard]] GlyphPlacement placeGlyph(const NormalizedOutlineHeader& header, const GlyphPlacementInput& input,
                                        bool newContent);
[[nodiscard]] GlyphPlacement placeGlyphOutline(const GlyphOutline& outline, const GlyphPlacementInput& input,
                                               bool newContent);

// A placement reproduced from a cached bitmap's record: the box corner (its size comes from the
// bitmap), the zone shifts and the scales.
struct ReproducedPlacement {
    int32_t left = 0, top = 0;
    PlacementScales scales;
};
[[nodiscard]] ReproducedPlacement placeGlyphFromFit(const GlyphPlacementInput& input, const GlyphFitRecord& fit,
                                                    bool newContent);

}  // namespace lumio::classic
