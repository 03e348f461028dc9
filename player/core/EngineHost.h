#pragma once

#include "player/core/ApiClassTable.h"
#include "vm/core/HostExtension.h"

namespace vexcore {
class VmCore;
}

namespace lumio {

class CorePlayer;
class EventHost;

// What the engine's natives find through the core that runs them: the host core (lsrun's or the
// player's) holds one, attaches it to itself when it is made, and resolves the API classes once the
// API block has loaded. It must live inside the host core's allocation, whose conservative root
// covers the class objects it holds.
class EngineHost final : public vexcore::HostExtension {
public:
    explicit EngineHost(vexcore::VmCore& core);

    // The engine host attached to core; the core must have one.
    [[nodiscard]] static EngineHost& of(vexcore::VmCore& core);

    [[nodiscard]] ApiClassTable& apiClasses() { return apiClasses_; }
    // The player services the event model reaches the core's host through (null until one is made).
    [[nodiscard]] EventHost* eventHost() const { return eventHost_; }
    void setEventHost(EventHost* host) { eventHost_ = host; }
    // The player whose VM the core is (null for cores without a player, such as lsrun's).
    [[nodiscard]] CorePlayer* player() const { return player_; }
    void setPlayer(CorePlayer* player) { player_ = player; }

private:
    ApiClassTable apiClasses_;
    EventHost* eventHost_ = nullptr;
    CorePlayer* player_ = nullptr;
};

}  // namespace lumio
