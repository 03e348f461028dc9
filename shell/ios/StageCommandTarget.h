#pragma once

#include <cstdint>

#include "shell/ios/HostCommands.h"

namespace lumio {
class FrameStages;
}

namespace ios {

// The host commands' view of the player's main stage: its layout flags, the stage object's default
// context-menu flag and the stage view's full-screen state.
class StageCommandTarget final : public HostCommandTarget {
public:
    explicit StageCommandTarget(lumio::FrameStages& stages) : stages_(stages) {}

    [[nodiscard]] uint32_t stageFlags() const override;
    void setStageFlagsAndRelayout(uint32_t flags) override;
    void setShowDefaultContextMenu(bool show) override;
    [[nodiscard]] bool isFullScreen() const override;

private:
    lumio::FrameStages& stages_;
};

}  // namespace ios
