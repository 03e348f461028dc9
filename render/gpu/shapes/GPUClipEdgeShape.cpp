#include "render/gpu/shapes/GPUClipEdgeShape.h"

#include "render/gpu/IGPURenderInterface.h"
#include "render/gpu/tess/GPUShapeBuilder.h"
#include "render/software/REdge.h"

namespace lumio {

std::unique_ptr<GPUShape> gpuShapeOfClipEdges(const REdge* head) {
    if (head == nullptr) return nullptr;
    GPUShapeBuilder builder;
    // World units of a large or far-placed text pass the 16-bit range.
    builder.setWideCoords(true);
    builder.begin(1, 0);
    builder.setFill0(1, false);
    for (const REdge* edge = head; edge != nullptr; edge = edge->next) {
        // Rasteriser edges run downward; the winding needs the drawn direction back.
        const bool upward = edge->direction < 0;
        const SPOINT& from = upward ? edge->curve.anchor2 : edge->curve.anchor1;
        const SPOINT& to = upward ? edge->curve.anchor1 : edge->curve.anchor2;
        builder.moveTo(from.y, from.x);
        if (edge->curve.isLine != 0) {
            builder.lineTo(to.y, to.x);
        } else {
            builder.curveTo(edge->curve.control.y, edge->curve.control.x, to.y, to.x);
        }
    }
    // Masks draw coverage only: the fill's colour never shows.
    return builder.finishForOneDraw(0xff000000u);
}

bool drawClipEdgeShape(GPUShape& shape, IGPURenderInterface& renderer) {
    GPURenderRecord draw;
    draw.matrix.form = MATRIX::kFloatForm;
    draw.matrix.setValues(0, 0, 0.0, 1.0, 1.0, 0.0);
    return shape.draw(renderer, draw, nullptr);
}

}  // namespace lumio
