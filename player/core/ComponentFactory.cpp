#include "player/core/ComponentFactory.h"

namespace lumio {

std::unique_ptr<StageDisplayState> ComponentFactory::createPlayerDisplayState(CorePlayer& player) const {
    (void)player;
    return std::make_unique<StageDisplayState>();
}

DatagramReceiver* ComponentFactory::createDatagramReceiver(CorePlayer& player) const {
    (void)player;
    return nullptr;
}

std::unique_ptr<ComponentFactory> ComponentFactory::createWorkerFactory() const { return std::make_unique<ComponentFactory>(); }

}  // namespace lumio
