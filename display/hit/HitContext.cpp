#include "display/hit/HitContext.h"

#include "display/list/SObject.h"

namespace lumio {

HitContext HitContext::fromParent(const HitContext& parent, const SObject& node) {
    HitContext context;
    MATRIX local = node.matrix;
    MATRIX outer = parent.matrix;
    MATRIX::concat(local, outer, context.matrix);
    return context;
}

}  // namespace lumio
