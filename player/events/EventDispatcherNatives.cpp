// The native members of lumio.events::EventDispatcher.
#include "api_glue.h"
#include "player/events/EventDispatcherObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

// Instances of the class, and of classes that inherit this creation procedure, are allocated by
// createInstance as EventDispatcherObjects.
ClassClosure* EventDispatcher_createClass(DispatchTable* classTable) {
    auto* classObject =
        new (classTable->gc(), classTable->traits()) ClassClosure(classTable, &EventDispatcherObject::createInstance);
    classObject->createPlainPrototype();
    return classObject;
}

void EventDispatcher_ctor(MethodEnv* /*env*/, EventDispatcherObject* self, Atom target) {
    // Any other atom leaves the field untouched, so aggregateTarget() still answers null.
    if (isObjectAtom(target)) self->setAggregateTarget(atomObject(target));
}

}  // namespace vexcore
