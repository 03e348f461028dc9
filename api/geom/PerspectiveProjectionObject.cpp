#include "api/geom/PerspectiveProjectionObject.h"

#include "vm/core/ClassClosure.h"

namespace vexcore {

ClassClosure* PerspectiveProjection_createClass(DispatchTable* classTable) {
    auto* classObject = new (classTable->gc(), classTable->traits())
        ClassClosure(classTable, &PerspectiveProjectionObject::createInstance);
    classObject->createPlainPrototype();
    return classObject;
}

PerspectiveProjectionObject::PerspectiveProjectionObject(DispatchTable* vtable, ScriptObject* delegate)
    : ScriptObject(vtable, delegate) {}

ScriptObject* PerspectiveProjectionObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits())
        PerspectiveProjectionObject(instances, classObject->prototypePtr());
}

}  // namespace vexcore
