/*
 * Ties a script condition to its shared state: createInstance makes an empty object, init gives it
 * the mutex object and the state, and the destructor takes it out of the core's table.
 */
#include "vm/workers/ConditionObject.h"

#include "vm/core/ClassClosure.h"
#include "vm/core/VmCore.h"
#include "vm/workers/WrapperTable.h"

namespace vexcore {

ConditionObject::ConditionObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}

ConditionObject::~ConditionObject() {
    // A constructor that threw before init leaves no state, and then there is no table entry to
    // remove either.
    if (state_) WrapperTable::remove(VmCore::getActiveCore(), state_.get(), this);
}

void ConditionObject::init(MutexObject* mutex, ConditionState* state) {
    mutex_ = mutex;
    state_.assign(state);
}

bool ConditionObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) mutex_.trace(gc);
    return ScriptObject::trace(gc, cursor);
}

ScriptObject* ConditionObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) ConditionObject(instances, classObject->prototypePtr());
}

}  // namespace vexcore
