/*
 * Forwards the host commands to the player's frame stages and holds nothing but that reference, so
 * each answer reflects the stages at the moment of the call.
 */
#include "shell/ios/StageCommandTarget.h"

#include "player/core/FrameStages.h"
#include "player/core/StageViewService.h"

namespace ios {

uint32_t StageCommandTarget::stageFlags() const {
    lumio::FrameStages::StageLayout layout;
    // Without a layout the flags read as 0.
    return stages_.stageLayout(layout) ? layout.flags : 0;
}

void StageCommandTarget::setStageFlagsAndRelayout(uint32_t flags) { stages_.setStageLayoutFlags(flags); }

void StageCommandTarget::setShowDefaultContextMenu(bool show) { stages_.setShowsDefaultContextMenu(show); }

bool StageCommandTarget::isFullScreen() const {
    const lumio::StageViewService* view = stages_.stageView();
    return view != nullptr && view->isFullScreen();
}

}  // namespace ios
