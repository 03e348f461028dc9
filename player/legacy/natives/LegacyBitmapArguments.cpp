/*
 * Turns script values into engine objects and back: a BitmapData value into its bitmap, a path
 * into the clip it names, a bitmap into a new BitmapData object. The bitmap sits in a
 * heap-allocated LegacyBitmapRecord kept as the object's native data, so resolveBitmapArg checks
 * the object's kind before it casts that pointer. Callers receive a shared_ptr, so a bitmap they
 * are using outlives the object it came from.
 */
#include "player/legacy/natives/LegacyBitmapArguments.h"

#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyTargetPath.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyFilterObjects.h"
#include "player/movie/ScriptThread.h"
#include "render/bitmap/NativeBitmapData.h"

namespace lumio {

namespace {

void releaseLegacyBitmap(ScriptObject*, void* nativeData) { delete static_cast<LegacyBitmapRecord*>(nativeData); }

}  // namespace

std::shared_ptr<NativeBitmapData> resolveBitmapArg(NativeCallRecord&, ScriptAtom value, bool refresh) {
    ScriptObject* object = NativeCallRecord::objectOfValue(value);
    if (object == nullptr || object->kind() != ScriptObjectKind::kBitmapData) return nullptr;
    const auto* record = static_cast<const LegacyBitmapRecord*>(object->getNativeData());
    if (record == nullptr || record->bitmap == nullptr) return nullptr;
    if (refresh) (void)record->bitmap->refresh();
    return record->bitmap;
}

void targetPathArgToClip(NativeCallRecord& call, ScriptAtom* value) {
    const ScriptAtom::Kind kind = value->unwrapped().kind();
    if (kind != ScriptAtom::Kind::kString && kind != ScriptAtom::Kind::kName) return;
    LegacyRuntime& runtime = *call.runtime;
    char* path = atomToString(runtime, *value);
    // With a calling thread the path is resolved from its timeline; without one, findClipFromNode
    // is given no starting node. The path text belongs to this function, which frees it once the
    // lookup is done.
    ScriptThread* clip = call.thread != nullptr ? findClip(runtime, *call.thread, path, false, nullptr)
                                                : findClipFromNode(runtime, nullptr, path, nullptr);
    pelgc::systemFree(path);
    if (clip == nullptr) {
        *value = ScriptAtom::null();
        return;
    }
    value->makeMovieClip(runtime, clip);
}

ScriptObject* newLegacyBitmapObject(LegacyRuntime& runtime, std::shared_ptr<NativeBitmapData> bitmap) {
    ScriptObject* object = runtime.newLegacyObject(ScriptObject::kMinCapacity);
    if (object == nullptr) return nullptr;
    object->setKind(static_cast<uint8_t>(ScriptObjectKind::kBitmapData));
    object->setNativeData(new LegacyBitmapRecord{std::move(bitmap)});
    object->setNativeDataDestructor(&releaseLegacyBitmap);
    (void)makeInstanceOfGlobalClass(runtime, *object, {"lumio", "display", "BitmapData"});
    return object;
}

}  // namespace lumio
