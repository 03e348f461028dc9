/*
 * Creates event objects, traces their references and resets them so that one object can serve
 * several dispatches. While currentIsTarget_ is set, target_ stands for the current target too, so
 * changes to either must go through the setters here.
 */
#include "player/events/EventObject.h"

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
        currentTarget_.trace(gc);
    }
    return ScriptObject::trace(gc, cursor);
}

// Writes three fields only and relies on a new object's defaults for the rest; a used event needs
// reinitialise.
void EventObject::initialise(String* type, bool bubbles, bool cancelable) {
    type_.set(gc(), stringAtom(type));
    bubbles_ = bubbles;
    cancelable_ = cancelable;
}

void EventObject::reinitialise(String* type, bool bubbles, bool cancelable) {
    // An unchanged type costs no write to the member.
    if (type_.get() != stringAtom(type)) type_.set(gc(), stringAtom(type));
    bubbles_ = bubbles;
    cancelable_ = cancelable;
    clearTargets();
    phase_ = Phase::kAtTarget;
    stopPropagation_ = false;
    stopImmediate_ = false;
    defaultPrevented_ = false;
}

void EventObject::setTarget(ScriptObject* object) {
    // A current target that was the old target keeps its own reference.
    if (currentIsTarget_ && object != target_.get()) {
        // With target A and the flag set, setTarget(B) must store A here before target_ is
        // overwritten, or A would be lost.
        currentTarget_ = target_.get();
        currentIsTarget_ = false;
    }
    target_ = object;
}

void EventObject::clearTargets() {
    if (target_ != nullptr) target_ = nullptr;
    if (currentTarget_ != nullptr) currentTarget_ = nullptr;
    currentIsTarget_ = false;
}

}  // namespace vexcore
