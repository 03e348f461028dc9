#pragma once

#include <memory>
#include <vector>

#include "base/geom/SRECT.h"
#include "render/gpu/tess/GPUShape.h"

namespace lumio {

class IGPURenderInterface;
struct REdge;

// The shapes a list of the rasteriser's clip edges bounds: every edge in the direction it was drawn,
// one fill by the non-zero rule. The rasteriser's edges leave out horizontal pieces, which cross no
// row, while the GPU fill cuts its area into vertical strips, which only such pieces bound: the
// shapes are built with x and y exchanged, where the left-out pieces are the vertical ones the strips
// skip. Closed outlines wind back to nothing outside the rows they span, so edges are cut into groups
// of rows no other group meets (a text's lines), one shape each, whose union is the whole fill; a
// group lying wholly outside area (world units) is left out. None when no edge bounds anything there.
[[nodiscard]] std::vector<std::unique_ptr<GPUShape>> gpuShapesOfClipEdges(const REdge* head, const SRECT& area);

// Draws such a shape of edges in world units (x and y exchanged back); false when nothing was drawn
// (the shape could not be meshed).
bool drawClipEdgeShape(GPUShape& shape, IGPURenderInterface& renderer);

// Fills the rows of target pixels of area (world units, `scale` of them to a pixel) that the edges
// cover by the non-zero rule, sampled at each row's middle, as one rectangle per covered run: the
// clip of edges too dense to mesh, into the mask being drawn.
void fillClipEdgeRows(const REdge* head, const SRECT& area, int32_t scale, IGPURenderInterface& renderer);

}  // namespace lumio
