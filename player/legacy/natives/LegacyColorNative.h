#pragma once

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

// The methods of a Color object (native class 700), which edits the color transform of the clip its
// "target" property names.
enum class LegacyColorMethod : int32_t { kSetRGB = 0, kSetTransform = 1, kGetRGB = 2, kGetTransform = 3 };

// Class 700: this must have a "target" naming a clip whose content the caller may script; multipliers
// are percent in script (100 is the identity), offsets -255..255.
void legacyColorNative(NativeCallRecord* call);

}  // namespace lumio
