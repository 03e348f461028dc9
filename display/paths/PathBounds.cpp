/*
 * Measures a recorded range of path commands or triangle vertices as two boxes, the bare geometry
 * and the same geometry widened for the stroke. A path is walked step by step with a float pen,
 * and each segment's box is taken between rounded points and united into both results. Triangles
 * need no walk, only a pass over their vertices. strokeMargin supplies the widening for both.
 */
#include "display/paths/PathBounds.h"

#include <algorithm>

#include "base/geom/QuadCurve.h"
#include "base/geom/SaturatingConversion.h"
#include "display/paths/CubicCurve.h"
#include "display/paths/PathWalker.h"
#include "display/paths/RectAccumulation.h"

namespace lumio {

namespace {

FloatPoint asFloat(const SPOINT& p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

// The segment's box in integer twips, every coordinate rounded first.
SRECT segmentBox(const PathStep& step, const SPOINT& pen) {
    SRECT box;
    switch (step.command) {
    case PathCommand::LineTo:
    case PathCommand::WideLineTo:
        addPointToRect(box, pen);
        addPointToRect(box, roundedPoint(step.point()));
        break;
    case PathCommand::CurveTo:
        box = tightBounds(makeCurve(pen, roundedPoint(step.pairs), roundedPoint(step.pairs + 2)));
        break;
    case PathCommand::CubicCurveTo:
        box = cubicBounds({asFloat(pen), asFloat(roundedPoint(step.pairs)), asFloat(roundedPoint(step.pairs + 2)),
                           asFloat(roundedPoint(step.pairs + 4))});
        break;
    default:
        break;
    }
    return box;
}

void addWithMargin(PathBoundsResult& result, const SRECT& box, int32_t margin) {
    uniteRect(result.edges, box);
    SRECT grown = box;
    growRect(grown, margin);
    uniteRect(result.shape, grown);
}

}  // namespace

int32_t strokeMargin(int32_t lineWidth, int32_t miterLimit) {
    // Adding one before halving rounds odd widths up: a width of 5 gives 3.
    const int64_t half = (static_cast<int64_t>(lineWidth) + 1) / 2;
    // Computed in 64 bits, as the product can exceed 32. With width 20 and limit 768 (3.0 in 8.8)
    // this is 20 * 1024 / 512 = 40, which beats the half width of 10; with limit 0 the half width
    // is used.
    const int64_t miterReach = static_cast<int64_t>(lineWidth) * (static_cast<int64_t>(miterLimit) + 256) / 512;
    return static_cast<int32_t>(miterLimit >= 1 && miterReach > half ? miterReach : half);
}

PathBoundsResult pathBounds(const PathData& store, const PathRange& range, int32_t contentVersion,
                            int32_t lineWidth, int32_t miterLimit, SPOINT& pen) {
    PathBoundsResult result;
    const int32_t margin = strokeMargin(lineWidth, miterLimit);
    float penX = static_cast<float>(pen.x), penY = static_cast<float>(pen.y);
    const PathWalkOptions options{.cubicsAsNoOp = contentVersion < kCubicCommandVersion, .stopAtDataEnd = true};
    (void)walkPath(store, range, options, [&](const PathStep& step) {
        if (isDrawingPathCommand(static_cast<int32_t>(step.command))) {
            const SPOINT start{saturatingRound(penX), saturatingRound(penY)};
            addWithMargin(result, segmentBox(step, start), margin);
        }
        // Moves add no box but still shift the pen, so the next segment is measured from the right
        // start.
        penX = step.point()[0];
        penY = step.point()[1];
    });
    pen = {saturatingRound(penX), saturatingRound(penY)};
    return result;
}

PathBoundsResult triangleBounds(const PathData& store, const TriangleRange& range, int32_t lineWidth,
                                int32_t miterLimit) {
    PathBoundsResult result;
    const float* data = store.data().entries();
    // The end is clipped to what the store holds, and the loop needs both numbers of a pair: a
    // range from 10 to 15 reads vertices at 10 and 12 and drops the lone number at 14.
    const uint32_t end = std::min(range.endVertex, store.data().count());
    for (uint32_t i = range.firstVertex; i + 1 < end; i += 2) {
        const SPOINT vertex = roundedPoint(data + i);
        addPointToRect(result.edges, vertex);
        addPointToRect(result.shape, vertex);
    }
    // All vertices share one margin, so widening the union once replaces widening around each
    // vertex.
    growRect(result.shape, strokeMargin(lineWidth, miterLimit));
    return result;
}

}  // namespace lumio
