/*
 * Gives a VM core one script object per worker context, looked up and registered through
 * WrapperTable. objectFor returns the live object if there is one and otherwise makes it from the
 * class that Worker_createClass registered, so that class has to be created in the core first. The
 * destructor takes the entry out again.
 */
#include "vm/workers/WorkerObject.h"

#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"
#include "vm/workers/WrapperTable.h"

namespace vexcore {

namespace {

// The key under which a core's table holds its Worker class object.
const char kWorkerClassKey = 0;

}  // namespace

ClassClosure* Worker_createClass(DispatchTable* classTable) {
    return WrapperTable::createRegisteredClass(classTable, &WorkerObject::createInstance, &kWorkerClassKey);
}

WorkerObject::WorkerObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}

WorkerObject::~WorkerObject() {
    // An object that came from createInstance alone has no context, and so no entry to remove.
    if (context_) WrapperTable::remove(VmCore::getActiveCore(), context_.get(), this);
}

bool WorkerObject::trace(pelgc::GC* gc, std::size_t cursor) {
    // Traced with the first slice only; later cursors just continue the base class's work.
    if (cursor == 0) byteCode_.trace(gc);
    return ScriptObject::trace(gc, cursor);
}

WorkerObject* WorkerObject::objectFor(Toplevel& toplevel, WorkerContext& context) {
    VmCore& core = *toplevel.core();
    if (ScriptObject* existing = WrapperTable::find(core, &context)) return static_cast<WorkerObject*>(existing);
    auto* workerClass = static_cast<ClassClosure*>(WrapperTable::find(core, &kWorkerClassKey));
    // A core that has not loaded the Worker class cannot show workers.
    if (workerClass == nullptr) return nullptr;
    auto* object = static_cast<WorkerObject*>(createInstance(workerClass));
    object->context_.assign(&context);
    // Comes after the assign, because the destructor finds the entry by the context the object
    // holds.
    WrapperTable::add(core, &context, object);
    return object;
}

ScriptObject* WorkerObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) WorkerObject(instances, classObject->prototypePtr());
}

}  // namespace vexcore
