#include "api/geom/Matrix3DObject.h"

#include "vm/core/ClassClosure.h"

namespace vexcore {

ClassClosure* Matrix3D_createClass(DispatchTable* classTable) {
    auto* classObject =
        new (classTable->gc(), classTable->traits()) ClassClosure(classTable, &Matrix3DObject::createInstance);
    classObject->createPlainPrototype();
    return classObject;
}

Matrix3DObject::Matrix3DObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}

ScriptObject* Matrix3DObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) Matrix3DObject(instances, classObject->prototypePtr());
}

}  // namespace vexcore
