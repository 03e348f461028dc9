#pragma once

#include <memory>

#include "display/list/NodeRenderingState.h"

namespace lumio {

class SObject;

// The bitmap cache target of a node as the script natives of both generations set it.

// The node's cache target, made on first use (the host then starts looking for cached nodes).
NodeRenderingState& ensureNodeCacheTarget(SObject& node);
// The cache target when the node has one, else null.
[[nodiscard]] NodeRenderingState* nodeCacheTargetIfAny(SObject& node);
// Sets or clears one reason of the node's cache target; the node caches while any reason is set. A
// change marks the node dirty and its cache for a rebuild. Answers whether the reason changed.
bool setNodeCacheReason(SObject& node, CacheReason reason, bool on);
// Gives the node the filters (none for null or an empty list): the filter reason follows, and the
// filter output is rebuilt.
void setNodeFilters(SObject& node, std::shared_ptr<const NodeFilterList> filters);

}  // namespace lumio
