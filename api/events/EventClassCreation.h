#pragma once

#include "vm/core/ClassClosure.h"

namespace vexcore {

// The creation procedure of an event class whose native object is Object (an EventObject subclass
// constructed from its instance table and prototype, as EventObject itself is).
template <class Object>
ScriptObject* createEventInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) Object(instances, classObject->prototypePtr());
}

// The class object of an event class with a native object of its own, with a plain prototype.
template <class Object>
ClassClosure* createEventClass(DispatchTable* classTable) {
    auto* classObject =
        new (classTable->gc(), classTable->traits()) ClassClosure(classTable, &createEventInstance<Object>);
    classObject->createPlainPrototype();
    return classObject;
}

}  // namespace vexcore
