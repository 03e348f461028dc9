#include "player/vm/PinnedObjects.h"

#include "platform/gc/GC.h"

namespace lumio {

bool PinnedObjects::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    for (vexcore::ScriptObject* object : objects_) gc->traceObject(object);
    return false;
}

}  // namespace lumio
