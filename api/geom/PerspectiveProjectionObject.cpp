/*
 * Builds the script object of a projection: createInstance takes the dispatch table and prototype
 * from the class closure and allocates the instance on that closure's collector.
 */
#include "api/geom/PerspectiveProjectionObject.h"

#include "vm/core/ClassClosure.h"

namespace vexcore {

PerspectiveProjectionObject::PerspectiveProjectionObject(DispatchTable* vtable, ScriptObject* delegate)
    : ScriptObject(vtable, delegate) {}

ScriptObject* PerspectiveProjectionObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits())
        PerspectiveProjectionObject(instances, classObject->prototypePtr());
}

}  // namespace vexcore
