/*
 * Supplies the defaults for a player without a platform: no window, no datagram receiver and a
 * plain stage display state. Workers get a factory that overrides only the display state.
 */
#include "player/core/ComponentFactory.h"

namespace lumio {

std::unique_ptr<PlatformWindow> ComponentFactory::createWindow(CorePlayer& player, WindowClosed closed) const {
    (void)player;
    (void)closed;
    // closed is dropped unused, because without a window there is nothing that could close.
    return nullptr;
}

std::unique_ptr<StageDisplayState> ComponentFactory::createPlayerDisplayState(CorePlayer& player) const {
    (void)player;
    return std::make_unique<StageDisplayState>();
}

DatagramReceiver* ComponentFactory::createDatagramReceiver(CorePlayer& player) const {
    (void)player;
    return nullptr;
}

namespace {

// The factory of a worker's player: a stage without a window; the base's other objects.
class BaseWorkerComponentFactory final : public ComponentFactory {
public:
    [[nodiscard]] std::unique_ptr<StageDisplayState> createPlayerDisplayState(CorePlayer& player) const override {
        (void)player;
        return std::make_unique<WorkerStageDisplayState>();
    }
};

}  // namespace

// The worker factory inherits this method, so a worker's own workers get the same kind.
std::unique_ptr<ComponentFactory> ComponentFactory::createWorkerFactory() const {
    return std::make_unique<BaseWorkerComponentFactory>();
}

}  // namespace lumio
