#pragma once

#include <cstdint>

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

class SObject;

// The methods of native class 1106 by index: the constructor, then the getters and setters of a
// clip's matrix and colour transform, their concatenated forms and its pixel bounds.
enum class LegacyTransformMethod : int32_t {
    kConstructor = 0,
    kGetMatrix = 101,
    kSetMatrix = 102,
    kGetConcatenatedMatrix = 103,
    kGetColorTransform = 105,
    kSetColorTransform = 106,
    kGetConcatenatedColorTransform = 107,
    kGetPixelBounds = 109,
};

// Class 1106: a Transform object (kind 38) is a live view of one clip, held through the handle of the
// clip's object; every call finds the clip again and does nothing once it is gone. The constructor
// takes one clip, or a target path (a string or name, or a level number) that names one from the
// calling timeline; otherwise the construction yields undefined.
void legacyTransformNative(NativeCallRecord* call);
// The display node of the clip a Transform object shows; null for any other object and once the
// clip is gone.
[[nodiscard]] SObject* transformClipNode(const ScriptObject* transform);

}  // namespace lumio
