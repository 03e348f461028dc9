#pragma once

#include <cstddef>
#include <vector>

#include "api/events/ListedDispatchers.h"

namespace vexcore {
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

// The player's net monitor: the player's net streams, in the order they were made, and the NetMonitor
// objects that hear of each new one. The list of streams holds plain references: a stream takes itself
// out as it goes. Streams register here once the net stream class exists; until then only tests call
// streamCreated and streamGone.
class NetMonitor {
public:
    // The NetMonitor objects, which take themselves out as they go.
    void addListener(ListedDispatcher& listener) { listeners_.add(listener); }
    void removeListener(ListedDispatcher& listener) { listeners_.remove(listener); }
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
    ListedDispatchers listeners_;
    std::vector<MonitoredNetStream*> streams_;
};

}  // namespace lumio
