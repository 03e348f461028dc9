#pragma once

#include <cstdint>

#include "base/geom/SPOINT.h"
#include "base/geom/SRECT.h"
#include "display/paths/PathData.h"

namespace lumio {

// The first content version whose cubic path commands are drawn (older content reads them as
// no-ops that consume nothing).
inline constexpr int32_t kCubicCommandVersion = 13;

// The stroke's reach beyond a segment's box: half the width in twips, or the miter's reach
// (width · (limit + 1) / 2, the limit in 8.8) when a miter limit is set and reaches further.
[[nodiscard]] int32_t strokeMargin(int32_t lineWidth, int32_t miterLimit);

// The two boxes of a drawing: the edges alone, and the edges with the stroke's margin.
struct PathBoundsResult {
    SRECT edges;
    SRECT shape;
};

// Bounds of a drawPath range in integer twips, walked from pen (the drawing's pen in twips), which
// receives the pen at the end of the walk. Moves add nothing; each segment adds its tight box.
[[nodiscard]] PathBoundsResult pathBounds(const PathData& store, const PathRange& range, int32_t contentVersion,
                                          int32_t lineWidth, int32_t miterLimit, SPOINT& pen);

// Bounds of a drawTriangles range: every vertex of the range, used by an index or not.
[[nodiscard]] PathBoundsResult triangleBounds(const PathData& store, const TriangleRange& range, int32_t lineWidth,
                                              int32_t miterLimit);

}  // namespace lumio
