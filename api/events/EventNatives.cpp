// The native members of lumio.events::Event.
#include "api_glue.h"
#include "api/events/EventObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// Script never sees a native null pointer: a missing object becomes the null object atom, which
// both target getters rely on.
Atom objectOrNull(ScriptObject* object) { return object != nullptr ? object->toAtom() : kNullObjectAtom; }

}  // namespace

void Event_ctor(MethodEnv* env, EventObject* self, String* type, bool bubbles, bool cancelable) {
    // A null type is refused before anything is interned or stored, so the event's fields keep
    // their defaults in that case.
    if (type == nullptr) env->toplevel()->throwTypeErrorNullParameter("type");
    // initialise expects an interned string and does not intern by itself; reinitialise later
    // compares type atoms by identity.
    self->initialise(env->core()->internString(type), bubbles, cancelable);
}

String* Event_get_type(MethodEnv* /*env*/, EventObject* self) { return self->getType(); }

bool Event_get_bubbles(MethodEnv* /*env*/, EventObject* self) { return self->bubbles(); }

bool Event_get_cancelable(MethodEnv* /*env*/, EventObject* self) { return self->cancelable(); }

Atom Event_get_target(MethodEnv* /*env*/, EventObject* self) { return objectOrNull(self->target()); }

Atom Event_get_currentTarget(MethodEnv* /*env*/, EventObject* self) { return objectOrNull(self->currentTarget()); }

// Script gets the enum's number: 1 capturing, 2 at target, 3 bubbling. An event that was never
// dispatched already reads 2, since phase_ starts at kAtTarget.
uint32_t Event_get_eventPhase(MethodEnv* /*env*/, EventObject* self) { return static_cast<uint32_t>(self->phase()); }

void Event_stopPropagation(MethodEnv* /*env*/, EventObject* self) { self->stopPropagation(); }

void Event_stopImmediatePropagation(MethodEnv* /*env*/, EventObject* self) { self->stopImmediatePropagation(); }

// Has no effect when cancelable is false, so isDefaultPrevented goes on answering false.
void Event_preventDefault(MethodEnv* /*env*/, EventObject* self) { self->preventDefault(); }

bool Event_isDefaultPrevented(MethodEnv* /*env*/, EventObject* self) { return self->isDefaultPrevented(); }

}  // namespace vexcore
