#pragma once

#include <cstdint>
#include <memory>

#include "base/geom/SRECT.h"
#include "render/bitmap/CopyRect.h"

namespace lumio {

class BitmapSurface;
class MemoryBitmapSurface;

// Operations that search the pixels of 32-bit surfaces. Colours are stored values (premultiplied for
// the transparent format); rectangles are pixels, half-open.

struct FloodFillResult {
    // Whether at least one pixel changed.
    bool changed = false;
    // Covers every filled pixel; empty when none was filled.
    SRECT changedRect;
    // The most segments that waited on the fill's stack at one time.
    size_t peakPendingSegments = 0;
};

// Fills the 4-connected region of pixels equal to the one at (x, y), inside `rect`, with `color`
// (given alpha 255 on an opaque surface). The stack of pending segments grows as the region needs, so
// every region is filled completely.
[[nodiscard]] FloodFillResult surfaceFloodFill(BitmapSurface& surface, const SRECT& rect, int32_t x, int32_t y,
                                               uint32_t color);

// The smallest rectangle (relative to rect's corner) holding every pixel of `rect` whose value AND mask
// equals `color` (findColor) or differs from it (not findColor); (0, 0, 0, 0) when none does. False when
// the surface cannot be read.
[[nodiscard]] bool surfaceColorBounds(BitmapSurface& surface, const SRECT& rect, uint32_t mask, uint32_t color,
                                      bool findColor, SRECT& bounds);

// The differences of two surfaces of one size as a new transparent surface: the colour differences
// (channel by channel, low 8 bits) at alpha 255, or the alpha difference with white where only alpha
// differs; premultiplied. Null when no pixel differs, the sizes differ or a surface cannot be read.
[[nodiscard]] std::unique_ptr<MemoryBitmapSurface> compareSurfaces(BitmapSurface& first, BitmapSurface& second);

// Hit tests of a surface placed with its top-left corner at `position`. An opaque surface is hit
// anywhere in its rectangle, edges included for a point; a transparent one where its alpha reaches the
// threshold (a point: where its un-premultiplied word exceeds threshold << 24).
[[nodiscard]] bool hitTestSurfacePoint(BitmapSurface& surface, uint32_t threshold, PixelPoint position,
                                       PixelPoint point);
[[nodiscard]] bool hitTestSurfaceRect(BitmapSurface& surface, uint32_t threshold, PixelPoint position,
                                      const SRECT& rect);
[[nodiscard]] bool hitTestSurfaces(BitmapSurface& first, uint32_t threshold, PixelPoint position,
                                   BitmapSurface& second, uint32_t secondThreshold, PixelPoint secondPosition);

}  // namespace lumio
