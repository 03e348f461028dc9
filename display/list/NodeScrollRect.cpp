/*
 * Reads the scroll rectangle from a node's rendering state and turns its origin into a shift of
 * the node's matrix.
 */
#include "display/list/NodeScrollRect.h"

#include "base/geom/SaturatingSum.h"
#include "display/list/NodeRenderingState.h"
#include "display/list/SObject.h"

namespace lumio {

const NodeRenderingState* scrollRectStateOf(const SObject& node) {
    const NodeRenderingState* state = node.renderingState();
    const bool scrolls = state != nullptr && state->hasCacheTarget && (state->cacheReasons & kCacheReasonScrollRect) != 0;
    return scrolls ? state : nullptr;
}

SPOINT scrollOriginOf(const SObject& node) {
    const NodeRenderingState* state = scrollRectStateOf(node);
    return state != nullptr ? SPOINT{state->scrollX, state->scrollY} : SPOINT{};
}

MATRIX scrolledNodeMatrix(const SObject& node) {
    MATRIX local = node.matrix;
    // The origin is in the node's space, so it goes through the matrix without its translation: at
    // scale 2, an origin x of 100 turns tx 500 into 300.
    const SPOINT moved = local.deltaTransformPoint(scrollOriginOf(node));
    local.tx = saturatingAdd(local.tx, -static_cast<int64_t>(moved.x));
    local.ty = saturatingAdd(local.ty, -static_cast<int64_t>(moved.y));
    return local;
}

}  // namespace lumio
