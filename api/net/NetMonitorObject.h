#pragma once

#include "api/events/EventDispatcherObject.h"
#include "api/net/NetMonitor.h"

namespace vexcore {

class ClassClosure;

// The native half of lumio.net::NetMonitor: from its construction it listens to its player's net
// monitor, which tells it of each new net stream, until it is destroyed or the monitor goes.
class NetMonitorObject final : public EventDispatcherObject, public lumio::ListedDispatcher {
public:
    NetMonitorObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    // Leaves the monitor while it is still there.
    ~NetMonitorObject() override;
    NetMonitorObject(const NetMonitorObject&) = delete;
    NetMonitorObject& operator=(const NetMonitorObject&) = delete;
    static ScriptObject* createInstance(ClassClosure* classObject);

    // Starts listening to the monitor (once).
    void listenTo(lumio::NetMonitor& monitor);

    EventDispatcherObject& listedDispatcher() override { return *this; }
    void listGone() override { monitor_ = nullptr; }

private:
    lumio::NetMonitor* monitor_ = nullptr;
};

}  // namespace vexcore
