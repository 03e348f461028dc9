#pragma once

#include "base/geom/MATRIX.h"
#include "base/geom/SRECT.h"

namespace lumio {

class BitmapRef;
class DrawingData;
struct DrawingBuildOptions;
struct DrawingContext;

// The content of a node that shows a bitmap: the bitmap's rectangle (one pixel to 20 twips) filled
// with its pixels, clipped, smoothed and snapped to device pixels as the reference says.

// The rectangle in twips; empty when the bitmap has no size.
[[nodiscard]] SRECT bitmapNodeBounds(const BitmapRef& bitmap);

// Adds the rectangle's edges and its bitmap fill to out; false when the bitmap has no pixels to show.
bool buildBitmapNodeEdges(const BitmapRef& bitmap, const DrawingContext& context, const DrawingBuildOptions& options,
                          DrawingData& out);

// The same with the bitmap stretched over frame (twips), as a video's picture fills its frame.
bool buildBitmapFrameEdges(const BitmapRef& bitmap, const SRECT& frame, const DrawingContext& context,
                           const DrawingBuildOptions& options, DrawingData& out);

}  // namespace lumio
