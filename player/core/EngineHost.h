#pragma once

#include "player/core/ApiClassTable.h"
#include "vm/core/HostExtension.h"

namespace vexcore {
class BlockEnv;
class Toplevel;
class VmCore;
}  // namespace vexcore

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

    // The API classes of the running code's toplevel: the toplevel of the innermost script method
    // running (and so of the natives it calls), the engine's own when no script runs. A native that
    // knows the object it runs for asks apiClassesOf its toplevel instead.
    [[nodiscard]] ApiClassTable& apiClasses();
    // The API classes of the engine's own toplevel, where the API block first loaded.
    [[nodiscard]] ApiClassTable& engineApiClasses();
    // The API classes of the toplevel: the ones it keeps (ToplevelApiClasses) once all resolved, else
    // the engine's; a toplevel that keeps none (lsrun's) uses the table this host keeps for its core.
    [[nodiscard]] ApiClassTable& apiClassesOf(const vexcore::Toplevel* toplevel);
    // The player services the event model reaches the core's host through (null until one is made).
    [[nodiscard]] EventHost* eventHost() const { return eventHost_; }
    void setEventHost(EventHost* host) { eventHost_ = host; }
    // The player whose VM the core is (null for cores without a player, such as lsrun's).
    [[nodiscard]] CorePlayer* player() const { return player_; }
    void setPlayer(CorePlayer* player) { player_ = player; }

private:
    vexcore::VmCore& core_;
    // The classes of a core whose toplevels keep none of their own.
    ApiClassTable coreClasses_;
    EventHost* eventHost_ = nullptr;
    CorePlayer* player_ = nullptr;
};

}  // namespace lumio
