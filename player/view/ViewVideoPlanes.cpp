// The view's video planes: how many the stage's StageVideos get, the planes made for videos, the
// StageVideos given theirs, which are told when the view takes the planes back, and the planes' layout
// under the stage: offered to the display, or drawn in software into the frame.
#include <algorithm>
#include <vector>

#include "media/video/SoftwareStageVideoPlane.h"
#include "api/media/StageVideoObject.h"
#include "platform/system/CriticalSectionLock.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "player/view/View.h"
#include "player/view/ViewDisplayContext.h"
#include "player/view/ViewStage.h"
#include "render/bitmap/SBitmapCore.h"
#include "render/bitmap/SoftwarePlane.h"
#include "render/gpu/BitmapSurface.h"
#include "render/window/DisplayList.h"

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
    attachedStageVideos_.emplace_back(stageVideo);
    attachedStageVideosRoot_ = std::make_unique<pelgc::GCRoot>(
        &player_.heap(), attachedStageVideos_.data(),
        attachedStageVideos_.size() * sizeof(pelgc::HeldRef<vexcore::ScriptObject>));
}

void View::clearStageVideos() {
    for (vexcore::ScriptObject* stageVideo : attachedStageVideos_)
        static_cast<vexcore::StageVideoObject*>(stageVideo)->setPlane(nullptr);
    attachedStageVideosRoot_.reset();
    attachedStageVideos_.clear();
    // The display shows none of their planes any more; the next layout repaints the stage without them.
    if (assignedPlaneCount_ > 0) stageVideoDirty_ = true;
    detachVideoPlanes(0);
}

void View::detachVideoPlanes(int32_t from) {
    for (int32_t b = from; b < assignedPlaneCount_; ++b) {
        if (displayContext_) (void)displayContext_->attachVideoPlane(b, nullptr);
    }
    assignedPlaneCount_ = std::min(assignedPlaneCount_, from);
    laidOutVideoPlanes_.resize(std::min(laidOutVideoPlanes_.size(), static_cast<size_t>(from)));
    if (from == 0) softwareVideoPlanes_.clear();
}

void View::layoutStageVideoPlanes() {
    if (!stageVideoDirty_) return;
    displayList_.invalidateAll();
    stage_.noteTelemetry(".rend.stagevideo", {});
    // Every StageVideo with a plane of this view, placed at its viewport and clipped to the view's area,
    // in list order.
    const SRECT clip = viewRect();
    struct Placed {
        SoftwareStageVideoPlane* plane;
        int32_t depth;
    };
    std::vector<Placed> placed;
    for (vexcore::ScriptObject* object : attachedStageVideos_) {
        auto* stageVideo = static_cast<vexcore::StageVideoObject*>(object);
        const auto owned = std::find_if(stageVideoPlanes_.begin(), stageVideoPlanes_.end(),
                                        [&](const auto& plane) { return plane.get() == stageVideo->plane(); });
        if (owned == stageVideoPlanes_.end()) continue;
        const double viewport[4] = {stageVideo->viewX, stageVideo->viewY, stageVideo->viewRight,
                                    stageVideo->viewBottom};
        // Place and clip are all a plane takes from its StageVideo, which has no colour settings of its
        // own: the plane converts frames with those its decoder sets, and the display is handed
        // converted pictures.
        (*owned)->setPlace(stageVideoDeviceRect(viewport, true));
        (*owned)->setClip(clip);
        placed.push_back({owned->get(), stageVideo->depth});
    }
    // Plane b, by depth (ties in list order), is offered to the display at index b; a plane the display
    // does not take (it has no slot at that index, or refuses it) is drawn in software. While hardware
    // planes are disabled no plane is offered, with one deliberate exception: the planes still go to a
    // display that shows software planes itself (the gpu kind), because that display cannot draw a
    // picture into the stage's pixels and the videos would otherwise not be seen at all.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.depth < b.depth; });
    softwareVideoPlanes_.clear();
    laidOutVideoPlanes_.clear();
    const bool offer =
        displayContext_ && (!hardwareVideoPlanesDisabled() || displayContext_->showsSoftwareVideoPlaneItself());
    for (size_t b = 0; b < placed.size(); ++b) {
        const auto index = static_cast<int32_t>(b);
        const bool taken = offer && displayContext_->attachVideoPlane(index, placed[b].plane);
        // A plane not taken leaves the display's slot empty (it may hold it from an earlier layout).
        if (!taken && displayContext_) (void)displayContext_->attachVideoPlane(index, nullptr);
        if (!taken) softwareVideoPlanes_.push_back(placed[b].plane);
        laidOutVideoPlanes_.push_back(placed[b].plane);
    }
    // Indexes no plane holds any more are taken away from the display.
    detachVideoPlanes(static_cast<int32_t>(placed.size()));
    assignedPlaneCount_ = static_cast<int32_t>(placed.size());
    stageVideoDirty_ = false;
}

SBitmapCore* View::shownVideoPicture(SoftwareStageVideoPlane& plane, SRECT& place) {
    if (!isValidRect(plane.place())) return nullptr;
    SBitmapCore* picture = plane.presentedStore();
    if (picture != nullptr) place = plane.place();
    return picture;
}

void View::drawSoftwareVideoPlanes(const SRECT& area) {
    if (!displayContext_) return;
    // Each picture goes under what is drawn already: the topmost plane first, so that it covers those
    // below it.
    for (auto plane = softwareVideoPlanes_.rbegin(); plane != softwareVideoPlanes_.rend(); ++plane) {
        SRECT place;
        SBitmapCore* picture = shownVideoPicture(**plane, place);
        if (picture == nullptr) continue;
        const SRECT inside = intersectionOf(intersectionOf(place, area), (*plane)->clip());
        if (isValidRect(inside)) displayContext_->drawVideoPlaneUnder(*picture, place, inside);
    }
}

void ViewDisplayContext::drawVideoPlaneUnderOn(BitmapSurface& surface, SBitmapCore& picture, const SRECT& place,
                                               const SRECT& clip) {
    const int32_t pictureWidth = picture.width();
    const int32_t pictureHeight = picture.height();
    const uint8_t* pictureBits = picture.lockedBits();
    const SRECT area = intersectionOf(clip, SRECT{0, surface.width(), 0, surface.height()});
    if (pictureBits == nullptr || pictureWidth <= 0 || pictureHeight <= 0 || !isValidRect(area) ||
        !surface.lock(&area)) {
        return;
    }
    const int64_t placeWidth = place.xmax - place.xmin;
    const int64_t placeHeight = place.ymax - place.ymin;
    for (int32_t y = area.ymin; y < area.ymax; ++y) {
        const auto pictureY = static_cast<int32_t>((y - place.ymin) * int64_t{pictureHeight} / placeHeight);
        const auto* pictureRow = reinterpret_cast<const uint32_t*>(pictureBits + static_cast<ptrdiff_t>(pictureY) *
                                                                                     picture.rowBytes());
        auto* row = reinterpret_cast<uint32_t*>(surface.lockedBits() + static_cast<ptrdiff_t>(y) * surface.rowBytes());
        for (int32_t x = area.xmin; x < area.xmax; ++x) {
            const auto pictureX = static_cast<int32_t>((x - place.xmin) * int64_t{pictureWidth} / placeWidth);
            // The stage's premultiplied pixel over the opaque picture.
            const uint32_t stage = row[x];
            const uint32_t video = pictureRow[pictureX] | 0xff000000u;
            const uint32_t uncovered = 255 - (stage >> 24);
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const uint32_t under = ((video >> shift) & 0xffu) * uncovered;
                out |= std::min<uint32_t>(((stage >> shift) & 0xffu) + (under + 127) / 255, 255u) << shift;
            }
            row[x] = out;
        }
    }
    surface.unlock();
}

}  // namespace lumio
