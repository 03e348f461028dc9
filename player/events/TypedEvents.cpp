// The typed creation-and-dispatch calls of plain events: through them native code tells scripts
// about things, creating an event only when someone on its way listens.
#include "player/core/ApiClassTable.h"
#include "player/events/DispatchChain.h"
#include "player/events/DisplayAccess.h"
#include "player/events/EventConstruction.h"
#include "player/events/EventDispatcherObject.h"
#include "player/events/EventHost.h"
#include "player/events/EventObject.h"
#include "vm/core/String.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"

namespace vexcore {

using lumio::ApiClass;
using lumio::booleanArgument;
using lumio::DispatchChain;

// Answers whether the event was prevented, and false when none was made. The factory runs only
// after both checks, so a caller can learn from its own lambda whether an event was built, as
// dispatchKeyboardEvent does.
bool EventDispatcherObject::createAndDispatch(String* type, lumio::EventFactory make) {
    // 1. Events must be able to run, and 2. someone on the chain must listen: else nothing is made.
    if (!canDispatchEvents()) return false;
    DispatchChain chain(gc());
    if (!collectDispatchChain(type, false, chain)) return false;
    // 3. Construct and run the phases; 4. a constructor's exception goes to the reporter.
    bool prevented = false;
    (void)catchScriptException(*core(), [&] { prevented = dispatchPrepared(make(), chain); },
                               [&](ScriptException* exception) {
                                   // Whatever is thrown while making or dispatching the event ends
                                   // here and does not reach the native caller.
                                   reportUncaught(exception);
                                   prevented = false;
                               });
    return prevented;
}

// Calls this object's listeners directly, with the phase fixed at target, whatever object the
// event names as its target.
void EventDispatcherObject::createAndDeliverAtTarget(String* type, ScriptObject* target, lumio::EventFactory make) {
    if (!canDispatchEvents()) return;
    DispatchChain chain(gc());
    // The chain only answers whether anyone listens; it is not walked afterwards.
    if (!collectDispatchChain(type, false, chain)) return;
    // Without an explicit target the event names the object this dispatcher dispatches for.
    ScriptObject* deliveredTo = target != nullptr ? target : dispatchTarget();
    (void)catchScriptException(
        *core(),
        [&] {
            // Made inside the guarded call, so that an exception from the event's constructor is
            // reported like one from a listener.
            EventObject* event = make();
            event->setTarget(deliveredTo);
            event->setCurrentTarget(deliveredTo);
            event->setPhase(EventObject::Phase::kAtTarget);
            invokeListeners(*event, false);
        },
        [&](ScriptException* exception) { reportUncaught(exception); });
}

// The lambda captures the arguments by reference, which holds because the factory is used, if at
// all, before createAndDispatch returns.
bool EventDispatcherObject::dispatchSimpleEvent(String* type, bool bubbles, bool cancelable) {
    auto make = [&] {
        return lumio::constructEvent(*core(), ApiClass::Event,
                                     {stringAtom(type), booleanArgument(bubbles), booleanArgument(cancelable)});
    };
    return createAndDispatch(type, make);
}

// Goes parent first, then each child's whole subtree in index order. The parent's answer is
// dropped: preventing its event does not keep the children from getting theirs, and each object
// gets a new event.
void EventDispatcherObject::dispatchSimpleEventToSubtree(String* type, bool bubbles, bool cancelable) {
    (void)dispatchSimpleEvent(type, bubbles, cancelable);
    lumio::DisplayAccess* display = host_ != nullptr ? host_->display() : nullptr;
    ScriptObject* node = dispatchTarget();
    // A dispatcher that is no display object has no subtree and stops after its own event.
    if (display == nullptr || !display->isDisplayObject(node)) return;
    // The count is read again on each turn because listeners run in between and may change the
    // child list; an index kept against an old count could run past the end.
    for (int32_t i = 0; i < display->childCount(node); ++i) {
        auto* child = dynamic_cast<EventDispatcherObject*>(display->childAt(node, i));
        // A child that is not an event dispatcher is passed over together with everything below
        // it.
        if (child != nullptr) child->dispatchSimpleEventToSubtree(type, bubbles, cancelable);
    }
}

void EventDispatcherObject::dispatchEventAtTarget(String* type, ScriptObject* target) {
    auto make = [&] {
        return lumio::constructEvent(*core(), ApiClass::Event, {stringAtom(type), kFalseAtom, kFalseAtom});
    };
    createAndDeliverAtTarget(type, target, make);
}

bool EventDispatcherObject::dispatchTimerEvent(String* type, bool bubbles, bool cancelable) {
    auto make = [&] {
        return lumio::constructEvent(*core(), ApiClass::TimerEvent,
                                     {stringAtom(type), booleanArgument(bubbles), booleanArgument(cancelable)});
    };
    const bool prevented = createAndDispatch(type, make);
    // Comes after the listeners, which may have asked for an update through the event, and also
    // runs when no event was made, so that no request stays behind on the host.
    if (host_ != nullptr) host_->clearUpdateAfterEvent();
    return prevented;
}

bool EventDispatcherObject::dispatchProgressEvent(String* type, bool bubbles, bool cancelable, uint64_t bytesLoaded,
                                                  uint64_t bytesTotal) {
    auto make = [&] {
        const ApiClass eventClass =
            type->equalsLatin1("outputProgress") ? ApiClass::OutputProgressEvent : ApiClass::ProgressEvent;
        // Byte counts become doubles, exact up to 2^53: 9007199254740993 would reach the script as
        // 9007199254740992.
        return lumio::constructEvent(*core(), eventClass,
                                     {stringAtom(type), booleanArgument(bubbles), booleanArgument(cancelable),
                                      core()->doubleToAtom(static_cast<double>(bytesLoaded)),
                                      core()->doubleToAtom(static_cast<double>(bytesTotal))});
    };
    return createAndDispatch(type, make);
}

}  // namespace vexcore
