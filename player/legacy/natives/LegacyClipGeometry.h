#pragma once

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

class SObject;

// The coordinate methods of the legacy MovieClip natives, in twips inside (pixels times 20, truncated)
// and pixels outside.

// A point object's "x" and "y" carried from the node's space to the stage (toStage) or back, written
// back into the same object; nothing happens unless the call has one object argument whose "x" and
// "y" are both numbers.
void convertClipPoint(NativeCallRecord& call, SObject& node, bool toStage);
// hitTest: with two or more arguments the point (x, y) of the root clip's space against the node's
// shapes (a true third argument) or its stage bounds, edges included; with one, the clip the path
// argument names, whose stage bounds must overlap the node's (touching counts; empty bounds never hit).
[[nodiscard]] bool clipHitTest(NativeCallRecord& call, SObject& node);
// The node's own bounds (its matrix left out) as an object of "xMin", "xMax", "yMin", "yMax" in
// pixels, carried into the space of the clip a path argument names when there is one; undefined when
// the path names no clip.
void clipBoundsObject(NativeCallRecord& call, SObject& node);

}  // namespace lumio
