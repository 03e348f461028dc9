// The native members of lumio.events::EventDispatcher.
#include "api_glue.h"
#include "base/errors/PlayerErrorTable.h"
#include "api/events/EventDispatcherObject.h"
#include "api/events/EventObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The interned type; TypeError 2007 naming "type" for null.
String* checkedType(MethodEnv* env, String* type) {
    if (type == nullptr) env->toplevel()->throwTypeErrorNullParameter("type");
    // Dispatch looks listeners up by interned type as well, so registration and lookup work with
    // the same string.
    return env->core()->internString(type);
}

// The listener as a function object: TypeError 2007 naming "listener" for null, ArgumentError 2005 for
// anything that is no Function.
ScriptObject* checkedListener(MethodEnv* env, Atom listener) {
    Toplevel& toplevel = *env->toplevel();
    // Whatever is not an object atom stops here, not just null, so the ArgumentError below is left
    // for objects that are not functions, and atomObject only ever receives an object.
    if (!isObjectAtom(listener)) toplevel.throwTypeErrorNullParameter("listener");
    if (!toplevel.functionClass()->isInstance(listener)) {
        toplevel.throwArgumentError(lumio::playerError(lumio::PlayerError::ParameterWrongType),
                                    env->core()->internStringLatin1("1"), env->core()->internStringLatin1("Function"));
    }
    return atomObject(listener);
}

}  // namespace

void EventDispatcher_ctor(MethodEnv* /*env*/, EventDispatcherObject* self, Atom target) {
    // A null target is accepted without an error, and setAggregateTarget is then not called.
    if (isObjectAtom(target)) self->setAggregateTarget(atomObject(target));
}

void EventDispatcher_addEventListener(MethodEnv* env, EventDispatcherObject* self, String* type, Atom listener,
                                      bool useCapture, int32_t priority, bool useWeakReference) {
    // The type is checked in its own statement because C++ leaves the evaluation order of call
    // arguments open. With both type and listener null, the error therefore names the type.
    String* interned = checkedType(env, type);
    self->addEventListener(interned, checkedListener(env, listener), useCapture, priority, useWeakReference);
}

void EventDispatcher_removeEventListener(MethodEnv* env, EventDispatcherObject* self, String* type, Atom listener,
                                         bool useCapture) {
    String* interned = checkedType(env, type);
    // Unlike adding, removing has no Function check: an object that is not a function goes on to
    // removeEventListener without an error here.
    if (!isObjectAtom(listener)) env->toplevel()->throwTypeErrorNullParameter("listener");
    self->removeEventListener(interned, atomObject(listener), useCapture);
}

bool EventDispatcher_hasEventListener(MethodEnv* env, EventDispatcherObject* self, String* type) {
    // Asks this dispatcher alone, with the security check on.
    return self->hasListener(checkedType(env, type), true);
}

bool EventDispatcher_willTrigger(MethodEnv* env, EventDispatcherObject* self, String* type) {
    // For a display object this also covers its ancestor chain and the native application, so a
    // child without listeners answers true when its parent has one. Outside the display list it
    // gives the same answer as hasEventListener.
    return self->hasListenerInChain(checkedType(env, type), true);
}

bool EventDispatcher_dispatchEventFunction(MethodEnv* env, EventDispatcherObject* self, Atom event) {
    if (!isObjectAtom(event)) env->toplevel()->throwTypeErrorNullParameter("event");
    // False means a listener prevented the default. An event that already has a target, or that
    // nobody listens for, answers true.
    return self->dispatchEventFunction(*static_cast<EventObject*>(atomObject(event)));
}

}  // namespace vexcore
