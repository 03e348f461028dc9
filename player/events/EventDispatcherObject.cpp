/*
 * Creates the native object of a dispatcher, noting the code context current at that moment, and
 * reports its aggregate target to the collector.
 */
#include "player/events/EventDispatcherObject.h"

#include "vm/core/ClassClosure.h"
#include "vm/core/VmCore.h"

namespace vexcore {

EventDispatcherObject::EventDispatcherObject(DispatchTable* vtable, ScriptObject* delegate)
    : ScriptObject(vtable, delegate), creatorCodeContext_(core()->codeContext()) {}

EventDispatcherObject::~EventDispatcherObject() = default;

ScriptObject* EventDispatcherObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) EventDispatcherObject(instances, classObject->prototypePtr());
}

bool EventDispatcherObject::trace(pelgc::GC* gc, std::size_t cursor) {
    // Own fields go with cursor 0 only; later cursors belong to the base class alone.
    if (cursor == 0) aggregateTarget_.trace(gc);
    return ScriptObject::trace(gc, cursor);
}

}  // namespace vexcore
