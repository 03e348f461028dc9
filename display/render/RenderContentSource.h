#pragma once

#include "base/geom/MATRIX.h"
#include "base/geom/SRECT.h"

namespace lumio {

class RColor;
class REdgeList;
class Rasterizer;
class SObject;
struct ClipContext;

// What the update and render walks ask of a node's drawing data (its render cache): the bounds of
// its own content, its edges and fills for the rasteriser, and its shapes as a clip. The drawing
// data implements it; the records it hands out stay valid until the frame is painted.
class RenderContentSource {
public:
    virtual ~RenderContentSource() = default;
    // The device bounds of the node's own content under the matrix (the transformed-bounds
    // operation), empty when it draws nothing.
    [[nodiscard]] virtual SRECT transformedBounds(SObject& node, const MATRIX& toDevice) = 0;
    // Adds the node's own content, drawn under the context, to edges and returns the chain of its
    // fills prepared for the rasteriser; null when the node draws nothing.
    virtual RColor* buildRenderCache(SObject& node, const ClipContext& context, Rasterizer& raster,
                                     REdgeList& edges) = 0;
    // Adds every shape of the node's own content to edges, each bounding clipFill by the non-zero
    // rule whatever its own fills and rule.
    virtual void buildClipShapes(SObject& node, const MATRIX& toDevice, RColor* clipFill, REdgeList& edges) = 0;
};

}  // namespace lumio
