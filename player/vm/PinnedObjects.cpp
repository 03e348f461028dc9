/*
 * pin and unpin change set membership and the object's reference count together.
 */
#include "player/vm/PinnedObjects.h"

#include "platform/gc/GC.h"
#include "vm/core/ScriptObject.h"

namespace lumio {

void PinnedObjects::pin(vexcore::ScriptObject* object) {
    // insert reports true only for a new entry, so a repeated pin adds no reference.
    if (objects_.insert(object).second) object->incrementRef();
}

void PinnedObjects::unpin(vexcore::ScriptObject* object) {
    if (objects_.erase(object) != 0) pelgc::RCObject::decrementRef(object);
}

bool PinnedObjects::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    for (vexcore::ScriptObject* object : objects_) gc->traceObject(object);
    return false;
}

}  // namespace lumio
