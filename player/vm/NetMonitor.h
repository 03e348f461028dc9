#pragma once

#include <cstddef>
#include <vector>

namespace vexcore {
class EventDispatcherObject;
class ScriptObject;
}  // namespace vexcore

namespace lumio {

class PlayerVmCore;
class SecurityContext;

// A net stream as the player's net monitor knows it: its script object and the security context of
// the code that made it.
class MonitoredNetStream {
public:
    [[nodiscard]] virtual vexcore::ScriptObject& streamObject() = 0;
    [[nodiscard]] virtual const SecurityContext& streamContext() const = 0;

protected:
    ~MonitoredNetStream() = default;
};

// A NetMonitor object as the monitor knows it.
class NetMonitorListener {
public:
    [[nodiscard]] virtual vexcore::EventDispatcherObject& monitorDispatcher() = 0;
    // The monitor goes (its core is torn down) while the listener is still in it.
    virtual void monitorGone() = 0;

protected:
    ~NetMonitorListener() = default;
};

// The player's net monitor: the player's net streams, in the order they were made, and the NetMonitor
// objects that hear of each new one. Both lists hold plain references: a stream and a listener take
// themselves out as they go.
class NetMonitor {
public:
    NetMonitor() = default;
    // Tells the listeners still listed that it goes.
    ~NetMonitor();
    NetMonitor(const NetMonitor&) = delete;
    NetMonitor& operator=(const NetMonitor&) = delete;

    void addListener(NetMonitorListener& listener) { listeners_.push_back(&listener); }
    // Takes out the listener's first entry.
    void removeListener(NetMonitorListener& listener);
    [[nodiscard]] std::size_t listenerCount() const { return listeners_.size(); }

    // A stream was made: every listener, in the order they came, hears NetMonitorEvent
    // "netStreamCreate" carrying the stream's object, each dispatch on its own (a listener's error is
    // reported and the walk goes on). The caller is inside a player entry.
    void streamCreated(PlayerVmCore& core, MonitoredNetStream& stream);
    void streamGone(MonitoredNetStream& stream);
    // The objects of the streams whose context code of the caller's context may access, in the order
    // the streams were made.
    [[nodiscard]] std::vector<vexcore::ScriptObject*> streamsFor(const SecurityContext& caller) const;

private:
    std::vector<NetMonitorListener*> listeners_;
    std::vector<MonitoredNetStream*> streams_;
};

}  // namespace lumio
