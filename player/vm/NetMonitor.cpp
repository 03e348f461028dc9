/*
 * Keeps two lists of plain pointers and announces each new stream to a snapshot of the listeners,
 * so that scripts run by the announcement may change the lists. streamsFor filters the streams
 * against the caller's context at the time of the call and stores nothing.
 */
#include "player/vm/NetMonitor.h"

#include <algorithm>

#include "net/security/SecurityContext.h"
#include "player/events/EventDispatcherObject.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/HeldReceivers.h"
#include "player/vm/PlayerVmCore.h"

namespace lumio {

NetMonitor::~NetMonitor() {
    // monitorGone must not call removeListener: erasing from the vector would invalidate this
    // loop's iterators.
    for (NetMonitorListener* listener : listeners_) listener->monitorGone();
}

void NetMonitor::removeListener(NetMonitorListener& listener) {
    const auto found = std::find(listeners_.begin(), listeners_.end(), &listener);
    if (found != listeners_.end()) listeners_.erase(found);
}

void NetMonitor::streamCreated(PlayerVmCore& core, MonitoredNetStream& stream) {
    // Listed before the early return, so streamsFor finds the stream even when nobody listens.
    streams_.push_back(&stream);
    if (listeners_.empty()) return;
    std::vector<vexcore::EventDispatcherObject*> dispatchers;
    for (NetMonitorListener* listener : listeners_) dispatchers.push_back(&listener->monitorDispatcher());
    // Held for the walk: a listener may let another go, or make a stream.
    const HeldReceivers held(core.gc(), std::move(dispatchers));
    vexcore::ScriptObject* object = &stream.streamObject();
    // Walks the snapshot, not listeners_: a listener removed midway still gets this event, and one
    // added midway does not.
    for (vexcore::EventDispatcherObject* monitor : held.get()) {
        core.runEngineWork(std::nullopt, ".player.netmonitor", monitor, [&] {
            (void)monitor->dispatchNetMonitorEvent(core.constantString(ConstantString::NetStreamCreate), false,
                                                   false, object);
        });
    }
}

void NetMonitor::streamGone(MonitoredNetStream& stream) { std::erase(streams_, &stream); }

std::vector<vexcore::ScriptObject*> NetMonitor::streamsFor(const SecurityContext& caller) const {
    std::vector<vexcore::ScriptObject*> objects;
    for (MonitoredNetStream* stream : streams_) {
        if (SecurityContext::canAccess(caller, &stream->streamContext(), false)) {
            objects.push_back(&stream->streamObject());
        }
    }
    return objects;
}

}  // namespace lumio
