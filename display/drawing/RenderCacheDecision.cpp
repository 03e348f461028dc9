#include "display/drawing/RenderCacheDecision.h"

namespace lumio {

namespace {

// The first content version whose degenerate matrices draw nothing.
constexpr int32_t kDegenerateMatrixVersion = 8;

}  // namespace

RenderCacheDecision decideRenderCache(const RenderCacheInputs& in) {
    RenderCacheDecision out;
    bool hasEdges = in.hasEdges;
    bool hasFills = in.hasFills;
    // Fills made before the node had a rasteriser cannot paint into it.
    if (in.fillsLackRasterizer) {
        out.freeData = true;
        hasEdges = hasFills = false;
    }
    if (hasEdges) {
        // Painting over hit-test data rebuilds it with prepared fills.
        if (!in.hitTestOnly && in.builtForHitTest) {
            out.freeData = true;
            out.clearHitTestOnly = true;
            hasEdges = hasFills = false;
        }
    } else {
        out.markHitTestOnly = in.hitTestOnly;
        out.clearHitTestOnly = !in.hitTestOnly;
    }
    if (!in.gpu && (hasEdges || hasFills || in.movieDamaged || in.editTextCached)) return out;
    if (!in.hasTimeline || in.lmvVersion >= kDegenerateMatrixVersion) {
        const bool collapsed = (in.matrix.getA() == 0.0 && in.matrix.getB() == 0.0) ||
                               (in.matrix.getC() == 0.0 && in.matrix.getD() == 0.0);
        if (collapsed) return out;
    }
    out.build = true;
    return out;
}

}  // namespace lumio
