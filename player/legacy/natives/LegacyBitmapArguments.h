#pragma once

#include <memory>

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

class NativeBitmapData;

// The smallest form of the bitmap arguments of the legacy display natives, enough for the filters'
// displacement map until the legacy BitmapData class is built: a BitmapData object (kind 27) keeps
// its engine bitmap in a LegacyBitmapRecord as its native data.
struct LegacyBitmapRecord {
    std::shared_ptr<NativeBitmapData> bitmap;
};

// The engine bitmap a value stands for: a BitmapData object's; null for any other value (clips
// showing a bitmap are not read here yet). With refresh, the bitmap's pixels are brought up to date.
[[nodiscard]] std::shared_ptr<NativeBitmapData> resolveBitmapArg(NativeCallRecord& call, ScriptAtom value, bool refresh);
// A string or name argument replaced by the clip it names from the calling timeline, or by null when
// it names none; other values stay.
void targetPathArgToClip(NativeCallRecord& call, ScriptAtom* value);
// A new BitmapData object showing the bitmap (an instance of "lumio.display.BitmapData" when the
// global object has that class); null when it cannot be made.
[[nodiscard]] ScriptObject* newLegacyBitmapObject(LegacyRuntime& runtime, std::shared_ptr<NativeBitmapData> bitmap);

}  // namespace lumio
