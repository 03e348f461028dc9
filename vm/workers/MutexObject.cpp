#include "vm/workers/MutexObject.h"

#include "vm/core/ClassClosure.h"
#include "vm/core/VmCore.h"
#include "vm/workers/WrapperTable.h"

namespace vexcore {

MutexObject::MutexObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}

MutexObject::~MutexObject() {
    // Locks the destroying thread holds would otherwise stay held for ever by a lock nobody can reach.
    if (state_) {
        // unlock succeeds only for the owning thread, down to the last of its locks (the count itself
        // is not read here: it belongs to whichever thread holds the lock).
        while (state_->unlock()) {
        }
        WrapperTable::remove(VmCore::getActiveCore(), state_.get(), this);
    }
}

ScriptObject* MutexObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) MutexObject(instances, classObject->prototypePtr());
}

}  // namespace vexcore
