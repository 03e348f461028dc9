#pragma once

#include <cstdint>

#include "base/geom/SPOINT.h"
#include "display/paths/PathData.h"
#include "display/paths/ShapeBuilder.h"

namespace lumio {

// Replays a drawPath range into the GPU shape builder, in integer twips, cubics drawn at every
// content version. A figure's fill turns on only for a subpath of at least two segments; the
// closing edge back to a figure's start is filled, never stroked. pen: the drawing's pen, in and out.
void replayPath(const PathData& store, ShapeBuilder& builder, const PathRange& range, int32_t fillStyle,
                bool evenOdd, int32_t lineStyle, SPOINT& pen);

// Replays a drawTriangles range as closed triangles. Textured triangles (texture values per
// vertex and a bitmap fill style) each select their own copy of the style, mapped from the
// untransformed vertices; culling also looks at the untransformed vertices.
void replayTriangles(const PathData& store, ShapeBuilder& builder, const TriangleRange& range, bool hasFill,
                     bool hasLine, const BitmapFillStyle* bitmapStyle, FillStyleList& fillStyles, bool evenOdd);

// Hands a textured, unstroked triangle range to the mesh construction whole.
[[nodiscard]] GPUTriangleMesh* buildTriangleMesh(const PathData& store, const TriangleRange& range,
                                                 TriangleMeshFactory& factory);

}  // namespace lumio
