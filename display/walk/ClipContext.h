#pragma once

#include "base/geom/ColorTransform.h"
#include "base/geom/MATRIX.h"
#include "display/walk/BlendLayerStack.h"

namespace lumio {

class Scale9Mapping;
class SObject;

// Sets device to the matrix from node's space to device space under its parent's: the node's
// matrix applies first, then the parent's. Device may be parentMatrix itself.
void composeNodeMatrix(const MATRIX& parentMatrix, const SObject& node, MATRIX& device);

// What every render and hit-test walk carries from a parent to its children: the matrix from the
// node's space to device space, the accumulated colour transform, the open blend layers and the
// scale-9 mapping the node's content is drawn under (owned by the walk; null without one).
struct ClipContext {
    MATRIX matrix;
    ColorTransform colorTransform;
    BlendLayerStack layers;
    const Scale9Mapping* scale9 = nullptr;

    ClipContext() = default;
    ClipContext(const ClipContext& other) { *this = other; }
    ClipContext& operator=(const ClipContext& other);

    // Moves into node: the matrix becomes this matrix times the node's, the colour transform the
    // combination of this one (outer) with the node's; the layers and the scale-9 mapping are kept.
    void applyNode(const SObject& node);
    // The context of node under parent: parent's matrix and colour with node applied, no layers and
    // no scale-9 mapping.
    [[nodiscard]] static ClipContext fromParent(const ClipContext& parent, const SObject& node);
};

}  // namespace lumio
