#include "api/events/PlainEventLease.h"

#include "api/events/EventConstruction.h"

namespace lumio {

using vexcore::EventObject;

EventObject* PlainEventLease::takeOtherwise(vexcore::String* type, bool bubbles, bool cancelable) {
    const EventHost* host = dispatcher_.host();
    if (type == nullptr || host == nullptr || !mayReuse(*host)) return constructPlainEvent(dispatcher_, type, bubbles, cancelable);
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

}  // namespace lumio
