#include "api/events/EventObject.h"

#include "vm/core/ClassClosure.h"
#include "vm/core/String.h"

namespace vexcore {

EventObject::EventObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}

EventObject::~EventObject() = default;

ScriptObject* EventObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) EventObject(instances, classObject->prototypePtr());
}

bool EventObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) {
        type_.trace(gc);
        target_.trace(gc);
        // The lender is alive while it lends; traced so that a kept event shows its whole state.
        gc->traceObject(lender_);
        currentTarget_.trace(gc);
    }
    return ScriptObject::trace(gc, cursor);
}

void EventObject::initialise(String* type, bool bubbles, bool cancelable) {
    type_.set(gc(), stringAtom(type));
    bubbles_ = bubbles;
    cancelable_ = cancelable;
}

void EventObject::changeTarget(ScriptObject* object) {
    // A current target that was the old target keeps its own reference.
    if (currentIsTarget_ && object != target()) {
        currentTarget_ = target();
        currentIsTarget_ = false;
    }
    if (object != nullptr && object == lender_) {
        if (target_ != nullptr) target_ = nullptr;
        targetIsLender_ = true;
        return;
    }
    targetIsLender_ = false;
    target_ = object;
}

}  // namespace vexcore
