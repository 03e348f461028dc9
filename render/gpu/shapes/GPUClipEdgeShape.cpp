#include "render/gpu/shapes/GPUClipEdgeShape.h"

#include <algorithm>

#include "display/geom/QuadCurve.h"
#include "render/gpu/IGPURenderInterface.h"
#include "render/gpu/tess/GPUShapeBuilder.h"
#include "render/software/REdge.h"

namespace lumio {

namespace {

// An edge with the rows and columns its curve spans (world units).
struct BoundedEdge {
    const REdge* edge;
    SRECT bounds;
};

std::unique_ptr<GPUShape> shapeOfGroup(std::vector<BoundedEdge>::const_iterator first,
                                       std::vector<BoundedEdge>::const_iterator last) {
    GPUShapeBuilder builder;
    // World units of a large or far-placed text pass the 16-bit range.
    builder.setWideCoords(true);
    builder.begin(1, 0);
    builder.setFill0(1, false);
    for (auto it = first; it != last; ++it) {
        const REdge& edge = *it->edge;
        // Rasteriser edges run downward; the winding needs the drawn direction back.
        const bool upward = edge.direction < 0;
        const SPOINT& from = upward ? edge.curve.anchor2 : edge.curve.anchor1;
        const SPOINT& to = upward ? edge.curve.anchor1 : edge.curve.anchor2;
        builder.moveTo(from.y, from.x);
        if (edge.curve.isLine != 0) {
            builder.lineTo(to.y, to.x);
        } else {
            builder.curveTo(edge.curve.control.y, edge.curve.control.x, to.y, to.x);
        }
    }
    // Masks draw coverage only: the fill's colour never shows.
    return builder.finishForOneDraw(0xff000000u);
}

}  // namespace

std::vector<std::unique_ptr<GPUShape>> gpuShapesOfClipEdges(const REdge* head, const SRECT& area) {
    std::vector<BoundedEdge> edges;
    for (const REdge* edge = head; edge != nullptr; edge = edge->next) {
        edges.push_back({edge, controlBounds(edge->curve)});
    }
    std::sort(edges.begin(), edges.end(),
              [](const BoundedEdge& a, const BoundedEdge& b) { return a.bounds.ymin < b.bounds.ymin; });
    std::vector<std::unique_ptr<GPUShape>> shapes;
    for (auto first = edges.cbegin(); first != edges.cend();) {
        // Rows that touch belong together: an outline's pieces meet end to end.
        SRECT group = first->bounds;
        auto last = first + 1;
        for (; last != edges.cend() && last->bounds.ymin <= group.ymax; ++last) {
            group = SRECT{std::min(group.xmin, last->bounds.xmin), std::max(group.xmax, last->bounds.xmax), group.ymin,
                          std::max(group.ymax, last->bounds.ymax)};
        }
        const bool shown = group.xmax >= area.xmin && group.xmin <= area.xmax && group.ymax >= area.ymin &&
                           group.ymin <= area.ymax;
        if (shown) {
            if (std::unique_ptr<GPUShape> shape = shapeOfGroup(first, last)) shapes.push_back(std::move(shape));
        }
        first = last;
    }
    return shapes;
}

bool drawClipEdgeShape(GPUShape& shape, IGPURenderInterface& renderer) {
    GPURenderRecord draw;
    draw.matrix.form = MATRIX::kFloatForm;
    draw.matrix.setValues(0, 0, 0.0, 1.0, 1.0, 0.0);
    return shape.draw(renderer, draw, nullptr);
}

}  // namespace lumio
