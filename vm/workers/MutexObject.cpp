#include "vm/workers/MutexObject.h"

#include "vm/core/ClassClosure.h"

namespace vexcore {

ClassClosure* Mutex_createClass(DispatchTable* classTable) {
    auto* classObject = new (classTable->gc(), classTable->traits()) ClassClosure(classTable, &MutexObject::createInstance);
    classObject->createPlainPrototype();
    return classObject;
}

MutexObject::MutexObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}

MutexObject::~MutexObject() {
    // Locks the destroying thread holds would otherwise stay held for ever by a lock nobody can reach.
    if (state_) {
        while (state_->lockCount() > 0 && state_->unlock()) {
        }
    }
}

ScriptObject* MutexObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) MutexObject(instances, classObject->prototypePtr());
}

}  // namespace vexcore
