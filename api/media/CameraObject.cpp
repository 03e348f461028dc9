/*
 * Allocates a Camera on the class's collector, sized by its instance traits; instance() stays null
 * until setInstance is called.
 */
#include "api/media/CameraObject.h"

#include "vm/core/ClassClosure.h"

namespace vexcore {

ScriptObject* CameraObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) CameraObject(instances, classObject->prototypePtr());
}

}  // namespace vexcore
