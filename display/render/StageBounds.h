#pragma once

#include <cstdint>

#include "display/geom/MATRIX.h"
#include "display/geom/SRECT.h"

namespace lumio {

class RenderContentSource;
class SObject;

// What the stage bounds ask beyond the drawing data: the state objects of a script button and
// the bounds of text fields.
class StageBoundsHost {
public:
    virtual ~StageBoundsHost() = default;
    // A script button's state object: 0 hit test, 1 up, 2 over, 3 down; null when it has none.
    [[nodiscard]] virtual SObject* buttonStateObject(SObject& button, int32_t index) = 0;
    // A text field's bounds in its own space (twips).
    [[nodiscard]] virtual SRECT textFieldBounds(SObject& field) = 0;
};

// The on-screen rectangle of an interactive node in its stage's device space (focus rectangles,
// text input placement): the node's and its ancestors' matrices below the root, then the stage's
// matrix to the device. Mode 0 gives a button's hit-test state alone and other nodes' whole bounds;
// modes 1 to 3 give a button the union of its states from that index to the down state. Only
// buttons, sprites, loaded movie roots and text fields have stage bounds; other kinds are empty.
[[nodiscard]] SRECT calcStageBounds(RenderContentSource& content, StageBoundsHost& host, SObject& node,
                                    const MATRIX& stageToDevice, int32_t mode);

}  // namespace lumio
