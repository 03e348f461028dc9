/*
 * Manages the cache target inside a node's rendering state. Turning a reason on or assigning
 * filters creates the target, while clearing a reason only looks for an existing one. The node's
 * cachesAsBitmap flag follows the combined reasons.
 */
#include "display/list/NodeCacheTarget.h"

#include "display/list/NodeHost.h"
#include "display/list/SObject.h"

namespace lumio {

NodeRenderingState& ensureNodeCacheTarget(SObject& node) {
    NodeRenderingState& state = node.ensureRenderingState();
    // The host is told once, when the target first appears.
    if (!state.hasCacheTarget) {
        state.hasCacheTarget = true;
        node.host().noteCachedContent();
    }
    return state;
}

NodeRenderingState* nodeCacheTargetIfAny(SObject& node) {
    NodeRenderingState* state = node.renderingState();
    return state != nullptr && state->hasCacheTarget ? state : nullptr;
}

bool setNodeCacheReason(SObject& node, CacheReason reason, bool on) {
    NodeRenderingState* target = on ? &ensureNodeCacheTarget(node) : nodeCacheTargetIfAny(node);
    if (target == nullptr) return false;
    const bool before = (target->cacheReasons & reason) != 0;
    if (on) {
        target->cacheReasons |= reason;
    } else {
        target->cacheReasons &= static_cast<uint8_t>(~reason);
    }
    // Clearing one reason need not end caching: 0x12 without 0x10 leaves 0x02, so the flag stays
    // true.
    node.cachesAsBitmap = target->cacheReasons != 0;
    if (before == on) return false;
    node.invalidate(bits(SObjectFlag::Dirty));
    target->dirty = true;
    return true;
}

void setNodeFilters(SObject& node, std::shared_ptr<const NodeFilterList> filters) {
    // Read before the pointer is moved from below.
    const bool any = filters != nullptr && !filters->filters().empty();
    NodeRenderingState& target = ensureNodeCacheTarget(node);
    (void)setNodeCacheReason(node, kCacheReasonFilters, any);
    target.filters = any ? std::move(filters) : nullptr;
    // Replacing one non-empty list with another leaves the reason unchanged, so the rebuild marks
    // are set here regardless.
    target.filterState |= NodeRenderingState::kFiltersChanged;
    target.dirty = true;
}

}  // namespace lumio
