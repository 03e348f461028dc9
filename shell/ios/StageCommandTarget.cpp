#include "shell/ios/StageCommandTarget.h"

#include "display/list/SObject.h"
#include "player/core/FrameStages.h"
#include "player/core/StageViewService.h"
#include "player/vm/StageObject.h"

namespace ios {

uint32_t StageCommandTarget::stageFlags() const {
    lumio::FrameStages::StageLayout layout;
    return stages_.stageLayout(layout) ? layout.flags : 0;
}

void StageCommandTarget::setStageFlagsAndRelayout(uint32_t flags) { stages_.setStageLayoutFlags(flags); }

void StageCommandTarget::setShowDefaultContextMenu(bool show) {
    lumio::SObject* root = stages_.rootNode();
    auto* stage = root != nullptr ? dynamic_cast<vexcore::StageObject*>(static_cast<vexcore::ScriptObject*>(root->scriptObject()))
                                  : nullptr;
    if (stage != nullptr) stage->showDefaultContextMenu = show;
}

bool StageCommandTarget::isFullScreen() const {
    const lumio::StageViewService* view = stages_.stageView();
    return view != nullptr && view->isFullScreen();
}

}  // namespace ios
