#include "player/events/PlainEventLease.h"

#include "platform/gc/GC.h"
#include "platform/gc/RCObject.h"
#include "player/events/EventConstruction.h"

namespace lumio {

using vexcore::EventObject;

namespace {

// Whether anything but the dispatcher's own field holds the event: a second count, a count no longer
// kept, or a weak reference.
bool keptElsewhere(const EventObject& event) {
    return !event.hasOneCountedReference() || pelgc::GC::hasWeakRef(&event);
}

}  // namespace

EventObject* PlainEventLease::takeOtherwise(vexcore::VmCore& core, vexcore::String* type, bool bubbles,
                                            bool cancelable) {
    if (type == nullptr || !mayReuse(core)) return constructPlainEvent(dispatcher_, type, bubbles, cancelable);
    // Most dispatchers see one plain event in their life ("added", "init", "complete"): only a second
    // one shows that a spare will serve again.
    if (!dispatcher_.hadPlainDispatch_) {
        dispatcher_.hadPlainDispatch_ = true;
        return constructPlainEvent(dispatcher_, type, bubbles, cancelable);
    }
    EventObject* event = constructPlainEvent(dispatcher_, type, bubbles, cancelable);
    dispatcher_.spareEvent_ = event;
    lend(*event);
    return event;
}

void PlainEventLease::end() {
    dispatcher_.spareEventInUse_ = false;
    EventObject* event = dispatcher_.spareEvent_.get();
    if (event == nullptr) return;
    // A kept event counts its target from now on, as any other does.
    if (keptElsewhere(*event)) {
        event->endLease(true);
        dispatcher_.spareEvent_ = nullptr;
        return;
    }
    // A waiting spare holds no dispatcher: it would keep its own alive through a cycle.
    event->endLease(false);
}

}  // namespace lumio
