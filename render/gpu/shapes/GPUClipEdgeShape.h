#pragma once

#include <memory>

#include "render/gpu/tess/GPUShape.h"

namespace lumio {

class IGPURenderInterface;
struct REdge;

// The shape a list of the rasteriser's clip edges bounds: every edge in the direction it was drawn,
// one fill by the non-zero rule. The rasteriser's edges leave out horizontal pieces, which cross no
// row, while the GPU fill cuts its area into vertical strips, which only such pieces bound: the
// shape is built with x and y exchanged, where the left-out pieces are the vertical ones the strips
// skip. Null when no edge bounds anything.
[[nodiscard]] std::unique_ptr<GPUShape> gpuShapeOfClipEdges(const REdge* head);

// Draws such a shape of edges in world units (x and y exchanged back); whether anything was drawn.
bool drawClipEdgeShape(GPUShape& shape, IGPURenderInterface& renderer);

}  // namespace lumio
