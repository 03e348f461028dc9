/*
 * Builds a node's context from its parent's matrix; scale9 stays null until the walk sets it.
 */
#include "display/hit/HitContext.h"

#include "display/list/SObject.h"

namespace lumio {

HitContext HitContext::fromParent(const HitContext& parent, const SObject& node) {
    HitContext context;
    context.matrix = nodeDeviceMatrix(parent.matrix, node);
    return context;
}

}  // namespace lumio
