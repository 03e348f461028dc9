#include "player/events/PlainEventLease.h"

#include "platform/gc/GC.h"
#include "platform/gc/RCObject.h"
#include "player/events/EventConstruction.h"
#include "player/events/EventDispatcherObject.h"
#include "player/events/EventHost.h"
#include "player/events/EventObject.h"
#include "vm/core/VmCore.h"

namespace lumio {

using vexcore::EventObject;

namespace {

// Whether anything but the dispatcher's own field holds the event: a second count, a count no longer
// kept, or a weak reference.
bool keptElsewhere(const EventObject& event) {
    return !event.hasOneCountedReference() || pelgc::GC::hasWeakRef(&event);
}

}  // namespace

inline bool PlainEventLease::mayReuse(const vexcore::VmCore& core) const {
    const EventHost* host = dispatcher_.host();
    return !dispatcher_.spareEventInUse_ && host != nullptr && core.executionObserver() == nullptr &&
           !host->debuggerAttached() && !host->samplerRunning();
}

EventObject* PlainEventLease::take(vexcore::String* type, bool bubbles, bool cancelable) {
    vexcore::VmCore& core = *dispatcher_.core();
    if (type == nullptr || !mayReuse(core)) return constructPlainEvent(dispatcher_, type, bubbles, cancelable);
    EventObject* event = dispatcher_.spareEvent_.get();
    if (event != nullptr) {
        event->reinitialise(core.internString(type), bubbles, cancelable);
    } else if (!dispatcher_.hadPlainDispatch_) {
        // Most dispatchers see one plain event in their life ("added", "init", "complete"): only a
        // second one shows that a spare will serve again.
        dispatcher_.hadPlainDispatch_ = true;
        return constructPlainEvent(dispatcher_, type, bubbles, cancelable);
    } else {
        event = constructPlainEvent(dispatcher_, type, bubbles, cancelable);
        dispatcher_.spareEvent_ = event;
    }
    dispatcher_.spareEventInUse_ = true;
    leased_ = true;
    event->beginLease(dispatcher_.dispatchTarget());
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
