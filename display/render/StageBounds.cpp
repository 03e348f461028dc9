/*
 * Finds where an interactive node lies in device space by composing matrices from the node
 * outwards and measuring its content under the result. The drawing data measures sprites, loaded
 * roots and button states, while the host supplies the state objects and text rectangles.
 */
#include "display/render/StageBounds.h"

#include "display/geom/RectOps.h"
#include "display/list/SObject.h"
#include "display/render/NodeBounds.h"

namespace lumio {

namespace {

constexpr int32_t kStageBoundsButtonKind = 2;
constexpr int32_t kStageBoundsSpriteKind = 6;
constexpr int32_t kStageBoundsEditTextKind = 9;
constexpr int32_t kStageBoundsLoadedRootKind = 97;

// The node's matrix and every ancestor's below the root, then the stage's to the device.
MATRIX nodeToDevice(const SObject& node, const MATRIX& stageToDevice) {
    MATRIX m = node.matrix;
    // Stops before the object that has no parent, so that object's matrix is left out and the
    // stage's takes its place. A node that is itself the root still contributes its own matrix.
    for (const SObject* a = node.parent(); a != nullptr && a->parent() != nullptr; a = a->parent()) {
        MATRIX outer = a->matrix;
        MATRIX::concat(m, outer, m);
    }
    MATRIX device = stageToDevice;
    MATRIX::concat(m, device, m);
    return m;
}

}  // namespace

SRECT calcStageBounds(RenderContentSource& content, StageBoundsHost& host, SObject& node, const MATRIX& stageToDevice,
                      int32_t mode) {
    const MATRIX m = nodeToDevice(node, stageToDevice);
    switch (node.kind()) {
    case kStageBoundsButtonKind: {
        // The hit-test state alone, or the states from mode up to the down state.
        SRECT out;
        // Mode 2 runs from 2 to 3, over and down; a mode above 3 runs no pass and returns the
        // empty rectangle.
        const int32_t first = mode <= 0 ? 0 : mode;
        const int32_t last = mode <= 0 ? 0 : 3;
        for (int32_t index = first; index <= last; ++index) {
            SObject* state = host.buttonStateObject(node, index);
            if (state == nullptr) continue;
            MATRIX local = state->matrix;
            MATRIX outer = m;
            MATRIX stateMatrix;
            // The state's own matrix applies first because it places the state inside the button.
            MATRIX::concat(local, outer, stateMatrix);
            out = rectUnion(out, boundsUnder(content, *state, stateMatrix));
        }
        return out;
    }
    case kStageBoundsSpriteKind:
    case kStageBoundsLoadedRootKind:
        return boundsUnder(content, node, m);
    case kStageBoundsEditTextKind:
        return m.transformRect(host.textFieldBounds(node));
    default:
        return {};
    }
}

}  // namespace lumio
