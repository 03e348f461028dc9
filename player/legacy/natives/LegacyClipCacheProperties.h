#pragma once

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

class SObject;

// The bitmap-cache properties of legacy clips: cacheAsBitmap, opaqueBackground and scrollRect. Each
// getter and setter gives the node a cache target first (the player's display then changes). The
// setters of the background and the scroll rectangle mark the node changed by script.
void getCacheAsBitmap(NativeCallRecord& call, SObject& node);
void setCacheAsBitmap(NativeCallRecord& call, SObject& node);
// The background as 0xRRGGBB while set, else undefined; a number sets its low 24 bits, anything else
// clears it.
void getOpaqueBackground(NativeCallRecord& call, SObject& node);
void setOpaqueBackground(NativeCallRecord& call, SObject& node);
// The scroll rectangle as a Rectangle of whole pixels while set, else undefined. An object sets it
// from its "x", "y", "width" and "height" numbers (a member that is an object is refused with a
// warning, the rectangle then keeping its old size); anything else clears it.
void getScrollRect(NativeCallRecord& call, SObject& node);
void setScrollRect(NativeCallRecord& call, SObject& node);

}  // namespace lumio
