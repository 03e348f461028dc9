/*
 * Keeps an engine bitmap as a script object's native data, in a heap-allocated shared_ptr whose
 * attaching binds the bitmap to the object's collector and whose release, run as the native data
 * destructor, unbinds it before deleting the holder.
 */
#include "player/legacy/natives/LegacyBitmapHold.h"

#include <utility>

#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectKind.h"
#include "render/bitmap/NativeBitmapData.h"

namespace lumio {

using LegacyBitmapReference = std::shared_ptr<NativeBitmapData>;

void attachLegacyBitmap(ScriptObject& object, std::shared_ptr<NativeBitmapData> bitmap) {
    if (bitmap == nullptr) return;
    bitmap->bind(object.runtime().gc());
    object.setNativeData(new LegacyBitmapReference(std::move(bitmap)));
    object.setNativeDataDestructor(&releaseLegacyBitmap);
    // legacyBitmapOf relies on this kind when it casts the native data, so the kind and the holder
    // must be set together.
    object.setKind(static_cast<uint8_t>(ScriptObjectKind::kBitmapData));
}

std::shared_ptr<NativeBitmapData> legacyBitmapOf(const ScriptObject* object) {
    if (object == nullptr || object->kind() != ScriptObjectKind::kBitmapData) return nullptr;
    const auto* held = static_cast<const LegacyBitmapReference*>(object->getNativeData());
    return held != nullptr ? *held : nullptr;
}

void releaseLegacyBitmap(ScriptObject*, void* nativeData) {
    auto* held = static_cast<LegacyBitmapReference*>(nativeData);
    if (held == nullptr) return;
    (*held)->unbind();
    delete held;
}

}  // namespace lumio
