/*
 * Creates script Matrix3D instances: createInstance allocates through the class's collector and
 * passes on its instance table, with the class prototype as the delegate.
 */
#include "api/geom/Matrix3DObject.h"

#include "vm/core/ClassClosure.h"

namespace vexcore {

Matrix3DObject::Matrix3DObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}

ScriptObject* Matrix3DObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) Matrix3DObject(instances, classObject->prototypePtr());
}

}  // namespace vexcore
