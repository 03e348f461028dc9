// The view's video planes: how many the stage's StageVideos get, the planes made for videos, and the
// StageVideos given theirs, which are told when the view takes the planes back.
#include <algorithm>

#include "media/video/SoftwareStageVideoPlane.h"
#include "media/video/StageVideoObject.h"
#include "platform/system/CriticalSectionLock.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "player/view/View.h"
#include "player/view/ViewDisplayContext.h"
#include "render/bitmap/SoftwarePlane.h"

namespace lumio {

namespace {

// Content above this version gets a software stage-video plane when the display offers none.
constexpr int32_t kLastVersionWithoutSoftwarePlanes = 25;

}  // namespace

bool View::hardwareVideoPlanesDisabled() const { return player_.globals().settings().hwVideoPlanesDisabled; }

int32_t View::stageVideoPlaneCountAvailable() const {
    const bool hardwareDisabled = hardwareVideoPlanesDisabled();
    if (displayContext_ && !hardwareDisabled) {
        const int32_t count = displayContext_->planeCount();
        if (count != 0) return std::max(count, 0);
    }
    return hardwareDisabled || player_.contentVersion() > kLastVersionWithoutSoftwarePlanes ? 1 : 0;
}

std::unique_ptr<SoftwarePlane> View::acquireVideoPlane() {
    platform::CriticalSectionLock guard(lock_);
    return std::make_unique<SoftwarePlane>(&player_.globals().workerPool(), hardwareVideoPlanesDisabled());
}

void View::attachStageVideo(int32_t index, vexcore::ScriptObject* stageVideo) {
    if (stageVideo == nullptr || index < 0 || index >= stageVideoPlaneCountAvailable()) return;
    if (static_cast<size_t>(index) >= stageVideoPlanes_.size())
        stageVideoPlanes_.resize(static_cast<size_t>(index) + 1);
    std::unique_ptr<SoftwareStageVideoPlane>& plane = stageVideoPlanes_[static_cast<size_t>(index)];
    if (!plane)
        plane = std::make_unique<SoftwareStageVideoPlane>(acquireVideoPlane(), [this] { invalidateStageVideo(true); });
    static_cast<vexcore::StageVideoObject*>(stageVideo)->setPlane(plane.get());
    // The old root goes before the list may move, and the new one covers where it is now.
    attachedStageVideosRoot_.reset();
    attachedStageVideos_.push_back(stageVideo);
    attachedStageVideosRoot_ = std::make_unique<pelgc::GCRoot>(
        &player_.heap(), attachedStageVideos_.data(), attachedStageVideos_.size() * sizeof(vexcore::ScriptObject*));
}

void View::clearStageVideos() {
    for (vexcore::ScriptObject* stageVideo : attachedStageVideos_)
        static_cast<vexcore::StageVideoObject*>(stageVideo)->setPlane(nullptr);
    attachedStageVideosRoot_.reset();
    attachedStageVideos_.clear();
}

}  // namespace lumio
