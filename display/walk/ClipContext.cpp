#include "display/walk/ClipContext.h"

#include "display/geom/ColorTransformCombine.h"
#include "display/list/SObject.h"

namespace lumio {

ClipContext& ClipContext::operator=(const ClipContext& other) {
    if (&other == this) return *this;
    matrix = other.matrix;
    colorTransform = other.colorTransform;
    layers.copyFrom(other.layers);
    scale9 = other.scale9;
    return *this;
}

void ClipContext::applyNode(const SObject& node) {
    MATRIX local = node.matrix;
    MATRIX outer = matrix;
    // The node's matrix applies first, then the accumulated one.
    MATRIX::concat(local, outer, matrix);
    colorTransform = combineColorTransforms(colorTransform, node.auxiliary().colorTransform);
}

ClipContext ClipContext::fromParent(const ClipContext& parent, const SObject& node) {
    ClipContext context;
    context.matrix = parent.matrix;
    context.colorTransform = parent.colorTransform;
    context.applyNode(node);
    return context;
}

}  // namespace lumio
