#pragma once

#include <functional>
#include <memory>

#include "player/core/PlatformMenu.h"
#include "player/core/PlatformWindow.h"
#include "player/core/StageDisplayState.h"

namespace lumio {

class CorePlayer;
class DatagramReceiver;

// What a player gets from its platform: the objects that differ between the platform player, the
// players of workers and a player with no platform at all (this base, which makes the inert ones and a
// stage without platform rules). A player keeps one factory; its workers' players get the factory it
// makes for them (a stage without a window).
class ComponentFactory {
public:
    virtual ~ComponentFactory() = default;

    // Runs once the window it is given to has closed.
    using WindowClosed = std::function<void(PlatformWindow&)>;
    // The platform window the player's main View is attached to, which calls closed once it has
    // closed; null on a platform without windows (the base).
    [[nodiscard]] virtual std::unique_ptr<PlatformWindow> createWindow(CorePlayer& player, WindowClosed closed) const;

    // The answers about the player's stage.
    [[nodiscard]] virtual std::unique_ptr<StageDisplayState> createPlayerDisplayState(CorePlayer& player) const;
    // A new platform UDP socket, registered with the player's receivers (the registry owns it); null
    // when the platform has none.
    [[nodiscard]] virtual DatagramReceiver* createDatagramReceiver(CorePlayer& player) const;
    // The platform menu of a script menu and the platform item of a script item (peer); the base
    // factory's are those of a platform without menus.
    [[nodiscard]] virtual std::unique_ptr<PlatformMenu> createPlatformMenu() const { return std::make_unique<PlatformMenu>(); }
    [[nodiscard]] virtual std::unique_ptr<PlatformMenuItem> createPlatformMenuItem(vexcore::ScriptObject* peer,
                                                                                    bool isSeparator) const {
        return std::make_unique<PlatformMenuItem>(peer, isSeparator);
    }
    // Whether the player's scripts reach the device's cameras.
    [[nodiscard]] virtual bool offersCameras() const { return true; }
    // The factory of a player this player starts for a worker.
    [[nodiscard]] virtual std::unique_ptr<ComponentFactory> createWorkerFactory() const;
};

}  // namespace lumio
