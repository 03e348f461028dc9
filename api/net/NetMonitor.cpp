#include "api/net/NetMonitor.h"

#include "net/security/SecurityContext.h"
#include "api/events/EventDispatcherObject.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/PlayerVmCore.h"

namespace lumio {

void NetMonitor::streamCreated(PlayerVmCore& core, MonitoredNetStream& stream) {
    streams_.push_back(&stream);
    vexcore::ScriptObject* object = &stream.streamObject();
    listeners_.deliver(core, ".player.netmonitor", [&](vexcore::EventDispatcherObject& monitor) {
        (void)monitor.dispatchNetMonitorEvent(core.constantString(ConstantString::NetStreamCreate), false, false,
                                              object);
    });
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
