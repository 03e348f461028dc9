#pragma once

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

// Class 1111, DisplacementMapFilter (kind 36): odd indices get and even ones set mapBitmap, mapPoint,
// componentX, componentY, scaleX, scaleY, mode, color and alpha. The map point reads back as a new
// "lumio.geom.Point" of the global object; the mode as "wrap", "clamp", "ignore" or "color".
void legacyDisplacementMapFilterNative(NativeCallRecord* call);

}  // namespace lumio
