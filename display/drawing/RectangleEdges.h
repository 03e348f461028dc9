#pragma once

#include <cstdint>
#include <optional>

#include "base/geom/MATRIX.h"
#include "base/geom/SRECT.h"

namespace lumio {

class EdgeBuilder;
class EdgeStore;
class RColor;
class StrokeBuilder;
struct REdge;

// How a rectangle's edges are made: clamped into the 16-bit range (a stage that keeps 16-bit
// edges), in the read-back order (drawing read back into commands, content version 9 and later:
// even-odd and the other corner order; else non-zero), and snapped outward to multiples of the
// supersampling factor (a bitmap that must meet device pixels, see bitmapRectangleNeedsAlignment).
struct RectangleEdgeOptions {
    bool clampTo16Bits = false;
    bool readbackOrder = false;
    int32_t snapFactor = 1;
};

// The four sides of rect (twips) under matrix as straight edges bounding fill; horizontal sides
// cross no row and are dropped by the builder. With a stroker the rectangle is also stroked one
// unit wide.
void addRectangleEdges(const SRECT& rect, const MATRIX& matrix, RColor* fill, const RectangleEdgeOptions& options,
                       EdgeBuilder& edges, StrokeBuilder* stroker);

// The rectangle two straight vertical edges over the same rows bound (how a rectangle's edges come
// out once its horizontal sides are dropped): from the left edge's x to the right one's, over their
// rows; none for any other pair.
[[nodiscard]] std::optional<SRECT> verticalEdgePairRect(const REdge& a, const REdge& b);

// Whether a bitmap rectangle is snapped to device pixels: the bitmap asks for it, or it is drawn
// reduced (both device-to-bitmap scales above 1 in 16.16), transparent and smoothed.
[[nodiscard]] bool bitmapRectangleNeedsAlignment(bool bitmapForcesAlignment, int32_t inverseA, int32_t inverseD,
                                                 bool transparent, bool smoothed);

// Aligns a rectangle made of exactly two straight vertical edges over the same rows to device
// pixels of factor f: sides more than 4f apart move inward to multiples of f, and so do top and
// bottom when more than 4f apart. Any other edge list is left alone; answers whether it aligned.
bool snapBitmapEdges(EdgeStore& edges, int32_t factor);

// Where a bitmap node's pixels land: whether the node matrix draws one bitmap pixel per device
// pixel (no rotation, skew or flip; both scales within 2^-16 of factor / 20), its translation
// after pixel snapping (0 never, 1 always, 2 when one-to-one; only with factor above 1), and the
// device-pixel-to-bitmap inverse (a pure translation when one-to-one).
struct BitmapPlacement {
    bool oneToOne = false;
    MATRIX matrix;  // the node matrix, its translation snapped
    int32_t inverse[6] = {0x10000, 0, 0, 0x10000, 0, 0};  // a, b, c, d, tx, ty in 16.16
};
[[nodiscard]] BitmapPlacement placeBitmap(const MATRIX& nodeMatrix, int32_t factor, uint8_t pixelSnapping);

}  // namespace lumio
