#pragma once

#include "platform/gc/GCMember.h"
#include "api/events/EventDispatcherObject.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/bytearray/FixedHeapRef.h"
#include "vm/workers/WorkerContext.h"

namespace vexcore {

class ClassClosure;
class Toplevel;

// An instance of lumio.system::Worker: one worker as a script of some worker sees it. Each VM core has at
// most one live Worker object per worker; an object without a worker (made by script code) is detached
// and does nothing. Listening for "workerState" registers the calling worker with the worker's state
// listeners and keeps the object alive until the worker has ended or the listeners are removed.
class WorkerObject final : public EventDispatcherObject {
public:
    WorkerObject(DispatchTable* vtable, ScriptObject* delegate);
    // Leaves the core's table of worker objects and lets the worker go.
    ~WorkerObject() override;

    // Null for a detached object.
    [[nodiscard]] WorkerContext* context() const { return context_.get(); }

    // The code bytes given to createWorker, until start copies them into the worker.
    [[nodiscard]] ByteArrayObject* byteCode() const { return byteCode_.get(); }
    void setByteCode(ByteArrayObject* bytes) { byteCode_ = bytes; }

    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    void listenerAdded(String* type) override;
    void listenerRemoved(String* type) override;

    // Delivers a change of the worker's state to this object's listeners (on its own core's thread); a
    // worker that has ended lets the object go.
    void dispatchStateChange();

    // The toplevel's Worker object for the worker: the one it has, or a new one bound to it (null when the
    // core has no Worker class).
    [[nodiscard]] static WorkerObject* objectFor(Toplevel& toplevel, WorkerContext& context);
    // The creation procedure of Worker: a detached object.
    static ScriptObject* createInstance(ClassClosure* classObject);

private:
    [[nodiscard]] bool isStateType(String* type);

    FixedHeapRef<WorkerContext> context_;
    pelgc::GCMember<ByteArrayObject> byteCode_;
};

// The native creation of Worker's class object (the core remembers it, to make Worker objects natively).
ClassClosure* Worker_createClass(DispatchTable* classTable);

}  // namespace vexcore
