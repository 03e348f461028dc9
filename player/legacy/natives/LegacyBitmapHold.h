#pragma once

#include <memory>

namespace lumio {

class NativeBitmapData;
class ScriptObject;

// What a legacy BitmapData object (kind 27) holds: a counted reference to its engine bitmap, which is
// bound to the object's heap while the object holds it.

// Makes the object a BitmapData holding the bitmap (a null bitmap changes nothing).
void attachLegacyBitmap(ScriptObject& object, std::shared_ptr<NativeBitmapData> bitmap);
// The bitmap a BitmapData object holds; null for other objects and null.
[[nodiscard]] std::shared_ptr<NativeBitmapData> legacyBitmapOf(const ScriptObject* object);
// The native data destructor of BitmapData objects: the bitmap is unbound and let go.
void releaseLegacyBitmap(ScriptObject* object, void* nativeData);

}  // namespace lumio
