#pragma once

#include "base/geom/MATRIX.h"
#include "display/walk/ClipContext.h"

namespace lumio {

class Scale9Mapping;
class SObject;

// What the hit-test walks carry from a parent to its children: the matrix from the node's space to
// device space and the scale-9 mapping the node's content lies under (owned by the walk; null
// without one). A hit reads no colour and no blend layer, so the walk carries none of a render
// context's and makes one of these for every node it enters at the cost of a matrix product.
struct HitContext {
    MATRIX matrix;
    const Scale9Mapping* scale9 = nullptr;

    HitContext() = default;
    // A walk context's placing (implicit: a hit test starts from the stage's walk context).
    HitContext(const ClipContext& context) : matrix(context.matrix), scale9(context.scale9) {}

    // The context of node under parent: the node's matrix applied first, then the parent's; no
    // scale-9 mapping.
    [[nodiscard]] static HitContext fromParent(const HitContext& parent, const SObject& node) {
        HitContext context;
        composeNodeMatrix(parent.matrix, node, context.matrix);
        return context;
    }
};

}  // namespace lumio
