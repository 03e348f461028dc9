/*
 * Carries the matrix and colour transform down the tree: fromParent starts from the parent's pair
 * and applyNode folds in the node's own. Blend layers and scale9 are not inherited that way, while
 * assignment does copy them.
 */
#include "display/walk/ClipContext.h"

#include "base/geom/ColorTransformCombine.h"
#include "display/list/SObject.h"

namespace lumio {

void composeNodeMatrix(const MATRIX& parentMatrix, const SObject& node, MATRIX& device) {
    // applyNode passes one matrix as both parentMatrix and device, so the copies keep the inputs
    // intact while device is written.
    MATRIX local = node.matrix;
    MATRIX outer = parentMatrix;
    MATRIX::concat(local, outer, device);
}

ClipContext& ClipContext::operator=(const ClipContext& other) {
    if (&other == this) return *this;
    matrix = other.matrix;
    colorTransform = other.colorTransform;
    layers.copyFrom(other.layers);
    scale9 = other.scale9;
    return *this;
}

void ClipContext::applyNode(const SObject& node) {
    composeNodeMatrix(matrix, node, matrix);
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
