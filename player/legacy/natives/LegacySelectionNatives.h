#pragma once

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

class SObject;

// "Selection" (class 600) over the player's keyboard focus: 0 the selection's begin, 1 its end, 2 the
// caret of the focused text field (-1 each without one); 3 the focused object's dot path (null
// without one); 4 moves the focus to a target path (null or undefined clears it) and answers whether
// it moved; 5 selects begin .. end of the focused text field.
void legacySelectionNative(NativeCallRecord* call);

// The first text field among node and its descendants, depth first (the node itself first, then each
// child in order); null when there is none.
[[nodiscard]] SObject* firstTextFieldIn(SObject& node);

}  // namespace lumio
