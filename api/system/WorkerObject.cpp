#include "api/system/WorkerObject.h"

#include "player/vm/ConstantStrings.h"
#include "player/vm/PinnedObjects.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"
#include "vm/workers/WrapperTable.h"

namespace vexcore {

namespace {

// The key under which a core's table holds its Worker class object.
const char kWorkerClassKey = 0;

// The worker whose script runs in core: the one that listens when core's objects add listeners.
WorkerContext* listeningWorkerOf(VmCore& core) { return core.workerContext(); }

lumio::PinnedObjects* pinsOf(VmCore& core) {
    auto* playerCore = dynamic_cast<lumio::PlayerVmCore*>(&core);
    return playerCore != nullptr ? &playerCore->pinnedObjects() : nullptr;
}

}  // namespace

ClassClosure* Worker_createClass(DispatchTable* classTable) {
    return WrapperTable::createRegisteredClass(classTable, &WorkerObject::createInstance, &kWorkerClassKey);
}

WorkerObject::WorkerObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}

WorkerObject::~WorkerObject() {
    if (context_) WrapperTable::remove(VmCore::getActiveCore(), context_.get(), this);
}

bool WorkerObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) byteCode_.trace(gc);
    return EventDispatcherObject::trace(gc, cursor);
}

bool WorkerObject::isStateType(String* type) {
    return type == core()->internConstantStringLatin1(lumio::constantStringText(lumio::ConstantString::WorkerState));
}

void WorkerObject::listenerAdded(String* type) {
    if (!context_ || !isStateType(type)) return;
    WorkerContext* listener = listeningWorkerOf(*core());
    if (listener == nullptr || listener->eventReceiverId() < 0) return;
    // Until the worker ends, its news must find this object even when script code has let it go.
    if (lumio::PinnedObjects* pins = pinsOf(*core())) pins->pin(this);
    context_->addStateListener(listener->eventReceiverId());
}

void WorkerObject::listenerRemoved(String* type) {
    if (!context_ || !isStateType(type)) return;
    if (WorkerContext* listener = listeningWorkerOf(*core())) context_->removeStateListener(listener->eventReceiverId());
    if (lumio::PinnedObjects* pins = pinsOf(*core())) pins->unpin(this);
}

void WorkerObject::dispatchStateChange() {
    (void)dispatchSimpleEvent(
        core()->internConstantStringLatin1(lumio::constantStringText(lumio::ConstantString::WorkerState)), false,
        false);
    // A worker that has ended sends no more news.
    if (context_ && context_->isFinished()) {
        if (lumio::PinnedObjects* pins = pinsOf(*core())) pins->unpin(this);
    }
}

WorkerObject* WorkerObject::objectFor(Toplevel& toplevel, WorkerContext& context) {
    VmCore& core = *toplevel.core();
    if (ScriptObject* existing = WrapperTable::find(core, &context)) return static_cast<WorkerObject*>(existing);
    auto* workerClass = static_cast<ClassClosure*>(WrapperTable::find(core, &kWorkerClassKey));
    // A core that has not loaded the Worker class cannot show workers.
    if (workerClass == nullptr) return nullptr;
    auto* object = static_cast<WorkerObject*>(createInstance(workerClass));
    object->context_.assign(&context);
    WrapperTable::add(core, &context, object);
    return object;
}

ScriptObject* WorkerObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) WorkerObject(instances, classObject->prototypePtr());
}

}  // namespace vexcore
