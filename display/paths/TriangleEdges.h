#pragma once

#include <cstdint>
#include <vector>

#include "base/geom/MATRIX.h"
#include "display/paths/PathData.h"
#include "display/paths/PathEdges.h"
#include "display/paths/TriangleMapping.h"

namespace lumio {

// The display object's current fill as the triangle edges need it.
class TriangleFillSource {
public:
    enum class Kind { None, Plain, Bitmap };

    virtual ~TriangleFillSource() = default;
    [[nodiscard]] virtual Kind currentFill() const = 0;
    // The bitmap of a bitmap fill, its size read through the guarded copies (a mismatch stops the
    // process).
    [[nodiscard]] virtual TriangleBitmap bitmap() const = 0;
    // A new texture-mapped triangle fill from the current bitmap fill, linked into the object's
    // fills and prepared; it takes the next fill id.
    virtual RColor* makeTexturedFill(const TriangleTextureMapping& mapping, int32_t& fillId) = 0;
    // The current fill converted again for one triangle (through the second transform when asked).
    virtual RColor* makePlainFill(bool secondTransform, int32_t& fillId) = 0;
};

// What a triangle range is drawn with: the matrix to device units, the supersampling factor, the
// optional scale-9 second transform, the current fill and scratch memory for the transformed
// vertices (reused from call to call).
struct TriangleEdgeSource {
    const PathData& store;
    int32_t factor;
    const MATRIX& matrix;
    const Scale9Transform* second;
    TriangleFillSource& fills;
    std::vector<float>& scratch;
};

// Builds the edges of a drawTriangles range: each triangle's three sides into the fill edge
// builder with the triangle's fill, and stroked as one closed stroke when a stroke builder is
// given. Answers the number of triangles handled (the walk stops at the first bad index).
uint32_t buildTriangleEdges(const TriangleEdgeSource& source, const TriangleRange& range, const EdgeTargets& main,
                            const EdgeTargets& second, int32_t& fillId);

}  // namespace lumio
