/*
 * Refers to a script object in a way that survives the object's loss: resolve tries the weak
 * reference first and, once that is empty, looks up the path recorded at construction. The handle
 * class adds a direct pointer that its trace reports to the collector. Detaching drops the object
 * references but keeps the path, so a replacement can still be found.
 */
#include "player/legacy/ScriptObjectHandle.h"

#include "platform/gc/GC.h"
#include "platform/gc/GCWeakRef.h"
#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptObject.h"

namespace lumio {

ScriptTargetReference::ScriptTargetReference(ScriptObject& object)
    : weakRef_(object.gc()->getWeakRef(&object)), runtime_(&object.runtime()) {
    // An object that is no timeline keeps a null path, so nothing can be found for it once it is
    // gone.
    if (ScriptThread* timeline = object.getClip()) path_ = runtime_->targetPathOf(*timeline);
}

ScriptTargetReference::~ScriptTargetReference() {
    pelgc::systemFree(path_);
    path_ = nullptr;
    weakRef_ = nullptr;
}

ScriptTargetReference* ScriptTargetReference::create(ScriptObject& object) {
    return new (object.gc()) ScriptTargetReference(object);
}

bool ScriptTargetReference::trace(pelgc::GC* gc, std::size_t) {
    gc->traceObject(weakRef_);
    return false;
}

void ScriptTargetReference::detach() { weakRef_ = nullptr; }

ScriptObjectHandle::ScriptObjectHandle(ScriptObject& object) : ScriptTargetReference(object), object_(&object) {}

ScriptObjectHandle* ScriptObjectHandle::create(ScriptObject& object) {
    return new (object.gc()) ScriptObjectHandle(object);
}

bool ScriptObjectHandle::trace(pelgc::GC* gc, std::size_t cursor) {
    ScriptTargetReference::trace(gc, cursor);
    gc->traceObject(object_);
    return false;
}

void ScriptObjectHandle::detach() {
    ScriptTargetReference::detach();
    object_ = nullptr;
}

ScriptObject* ScriptObjectHandle::resolve(uint32_t flags) const {
    auto* live = weakRef_ != nullptr ? weakRef_->get<ScriptObject>() : nullptr;
    if (live == nullptr) {
        // The object went: its replacement at the same path, if any.
        return path_ != nullptr && byPath_ != 0 ? runtime_->findTargetPath(path_) : nullptr;
    }
    // A live object that the running script may not access gives null; the path is not tried for
    // it.
    if ((flags & kSkipAccessRule) == 0 && !runtime_->canAccessScriptObject(*live, false)) return nullptr;
    return live;
}

}  // namespace lumio
