#pragma once

#include <cstdint>
#include <optional>

#include "display/drawing/DrawingData.h"
#include "display/drawing/GraphicsCommandList.h"
#include "base/geom/ColorTransform.h"
#include "base/geom/MATRIX.h"

namespace lumio {

struct BitmapInverse;

class Rasterizer;
class RColor;
class Scale9Mapping;

// Where a node's drawing is built for: the matrix from its local twips to device units (the
// rasteriser's subpixels), the colour transform, the rasteriser the fills are prepared for and its
// supersampling factor, the node's content version, and whether a read-back of drawing is under
// way on its stage (stroke scale modes are then ignored). With a scale-9 mapping (the node or the
// sprite it lies in has a scaling grid) points are placed by the mapping instead of the matrix;
// fill matrices still follow the matrix.
struct DrawingContext {
    MATRIX matrix;
    const Scale9Mapping* scale9 = nullptr;
    ColorTransform colorTransform;
    Rasterizer* rasterizer = nullptr;
    int32_t renderScale = 1;
    int32_t contentVersion = 44;
    bool readback = false;
};

// What a build is for. hitTestOnly: geometry only, fills remember the rasteriser but are not
// prepared. fillsOnly: no strokes (a clip shape). boundsOnly: no edges; every fill record gathers
// the bounds of its curves (the exact bounds). capture: reading the drawing back; every fill edge
// and every stroke's centre line goes whole (curves unsplit) to the sink with its style, and the
// node's edge list gets none.
struct DrawingBuildOptions {
    bool hitTestOnly = false;
    bool fillsOnly = false;
    bool boundsOnly = false;
    EdgeSink* capture = nullptr;
};

// A stroke's width in device units for the recorded width (twips) and line flags: the matrix's
// stroke scaling for scale mode "normal", one axis of it for "horizontal" and "vertical", the
// render scale alone for "none"; at least 1 for the last three. Under a scale-9 mapping a "normal"
// stroke scales by the mapping's outer matrices alone.
[[nodiscard]] int32_t drawingStrokeWidth(int32_t width, uint16_t lineFlags, const DrawingContext& context);

// Device pixels to bitmap pixels in 16.16 for a bitmap fill whose matrix places bitmap pixels in twips,
// under toDevice at the render scale (the supersampling factor); all zero when singular. Drawing
// commands and movie shapes place their bitmap fills through it.
[[nodiscard]] BitmapInverse bitmapFillInverse(const MATRIX& bitmapMatrix, const MATRIX& toDevice, int32_t renderScale);

// Under a scale-9 mapping a gradient or bitmap fill stretches with what it fills: the map (float
// form, device units) from the bounds of its curves under the plain matrix (its first bounds) onto
// their bounds as drawn (its second). None when the fill has no such bounds.
[[nodiscard]] std::optional<MATRIX> scale9FillStretch(const RColor& fill);

// Turns the records of a command list into the node's edges and fill records: fills open at a fill
// record and close (back to the sub-path's start) at a move, an end fill, a new fill or the end of
// the list; line styles stroke every segment after them; cubic curves become quadratic pieces;
// path and triangle records are drawn by the path code with the current fill and line.
void buildCommandEdges(GraphicsCommandList& list, const DrawingContext& context, const DrawingBuildOptions& options,
                       DrawingData& out);

// The bounds (twips) of everything a command list draws, strokes at their true extent (miter
// joints included), under the matrix. Content before version 10 uses the legacy walk: cubic, path
// and triangle records do not count there.
[[nodiscard]] SRECT computeExactBounds(GraphicsCommandList& list, const MATRIX& matrix, int32_t contentVersion);

// When the list asks for exact bounds: replaces its stroke bounds by them (unless they are empty).
void updateExactBounds(GraphicsCommandList& list, int32_t contentVersion);

}  // namespace lumio
