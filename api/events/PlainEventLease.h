#pragma once

#include "platform/gc/GC.h"
#include "api/events/EventDispatcherObject.h"
#include "api/events/EventHost.h"
#include "api/events/EventObject.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"

namespace lumio {

// The event of one plain dispatch (dispatchSimpleEvent, dispatchEventAtTarget): the dispatcher's spare
// event when it has one free, made new again, else a new event, which becomes the spare from the
// dispatcher's second plain dispatch on (the first one's event is never kept, so that a dispatcher that
// sees one plain event holds no spare for the rest of its life). The spare is held counted by its
// dispatcher, so it stays out of the zero-count table while it waits.
//
// When the dispatch ends the spare stays for the next one only if nothing kept it: its one count is
// the dispatcher's own, it is not sticky, and no weak reference names it. Heap fields, containers and
// exception records all count what they hold; the listeners' frames are gone once the dispatch has
// returned, and the frames below it never saw the event. A kept event is let go and lives on like any
// other; the next dispatch makes a new one. While leased, the event's target is the dispatcher's
// dispatch target without a count (EventObject::beginLease): the lease, a local of the dispatch, holds
// that target too, so the stack scans of reaps and collections keep it alive until the lease ends,
// even when the dispatcher lets go of its aggregate target meanwhile; a kept event counts its target
// when the lease ends. With a debugger, the sampler or an execution observer attached, nothing is
// reused: every event is new (and an observer sees Event's constructor run), as those tools expect.
class PlainEventLease {
public:
    explicit PlainEventLease(vexcore::EventDispatcherObject& dispatcher) : dispatcher_(dispatcher) {}
    // Keeps the spare for the next dispatch, or lets it go when something kept it.
    ~PlainEventLease() {
        if (leased_) end();
    }
    PlainEventLease(const PlainEventLease&) = delete;
    PlainEventLease& operator=(const PlainEventLease&) = delete;

    // The event to dispatch (at most once per lease); type must not be null.
    [[nodiscard]] vexcore::EventObject* take(vexcore::String* type, bool bubbles, bool cancelable) {
        // A dispatcher's host belongs to the dispatcher's core: its reference costs no lookup.
        const EventHost* host = dispatcher_.host();
        vexcore::EventObject* spare = dispatcher_.spareEvent_.get();
        if (spare == nullptr || type == nullptr || host == nullptr || !mayReuse(*host)) {
            return takeOtherwise(type, bubbles, cancelable);
        }
        spare->reinitialise(type->isInterned() ? type : host->core().internString(type), bubbles, cancelable);
        lend(*spare);
        return spare;
    }

private:
    [[nodiscard]] bool mayReuse(const EventHost& host) const {
        return !dispatcher_.spareEventInUse_ && host.core().callObserver() == nullptr &&
               !host.debuggerAttached() && !host.samplerRunning();
    }
    // take() without a spare to reuse: a new event, which becomes the spare when spares may serve.
    [[nodiscard]] vexcore::EventObject* takeOtherwise(vexcore::String* type, bool bubbles, bool cancelable);
    void lend(vexcore::EventObject& spare) {
        dispatcher_.spareEventInUse_ = true;
        leased_ = true;
        lender_ = dispatcher_.dispatchTarget();
        spare.beginLease(lender_);
    }
    // Whether anything but the dispatcher's own field holds the event: a second count, a count no
    // longer kept, or a weak reference.
    [[nodiscard]] static bool keptElsewhere(const vexcore::EventObject& event) {
        return !event.hasOneCountedReference() || pelgc::GC::hasWeakRef(&event);
    }
    void end() {
        // Read here, the lender stays in a frame or register the stack scans see for the whole lease.
        asm volatile("" : : "g"(lender_));
        dispatcher_.spareEventInUse_ = false;
        vexcore::EventObject* event = dispatcher_.spareEvent_.get();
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

    vexcore::EventDispatcherObject& dispatcher_;
    bool leased_ = false;
    // The event's uncounted target while leased, held where the stack scans find it.
    vexcore::ScriptObject* lender_ = nullptr;
};

}  // namespace lumio
