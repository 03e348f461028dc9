/*
 * Creates a plain object and holds one count on it until the root is destroyed.
 */
#include "player/legacy/ScriptObjectRoot.h"

#include <utility>

#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptObject.h"

namespace lumio {

ScriptObjectRoot::ScriptObjectRoot(pelgc::GC* gc) : GCRoot(gc) {}

ScriptObjectRoot* ScriptObjectRoot::create(LegacyRuntime& runtime) {
    auto* holder = new ScriptObjectRoot(&runtime.gc());
    holder->object_ = runtime.newPlainObject();
    holder->object_->incrementRef();
    return holder;
}

ScriptObjectRoot::~ScriptObjectRoot() {
    ScriptObject* object = std::exchange(object_, nullptr);
    // Pointer values 0 and 1 are no objects and have no count to give back.
    if (reinterpret_cast<uintptr_t>(object) >= 2) pelgc::RCObject::decrementRef(object);
}

}  // namespace lumio
