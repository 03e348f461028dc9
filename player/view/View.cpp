/*
 * Joins a stage window to the shell: questions about the surface go to the client, surface
 * creation to the display context while there is one, and full-screen and orientation news to the
 * stage's scripts through PlayerEntry. A NullViewClient fills in for a missing client, so
 * forwarding calls need no null test, whereas displayContext_ can be null and is tested before
 * use. The Stage3D plane and the laid-out video planes are presented to the window as one indexed
 * list, with Stage3D first.
 */
#include "player/view/View.h"

#include "platform/system/CriticalSectionLock.h"
#include "base/geom/SaturatingConversion.h"
#include "media/video/SoftwareStageVideoPlane.h"
#include "player/core/CorePlayer.h"
#include "player/core/PlayerEntry.h"
#include "player/view/ViewClient.h"
#include "player/view/ViewDisplayContext.h"
#include "player/view/ViewPointerInput.h"
#include "player/view/ViewStage.h"
#include "player/view/ViewStage3DPort.h"
#include "render/gpu/BitmapSurface.h"
#include "render/window/DisplayList.h"
#include "vm/core/ScriptObject.h"

namespace lumio {

std::unique_ptr<BitmapSurface> ViewClient::createSurface(int32_t width, int32_t height, uint32_t format,
                                                         int32_t flags) {
    (void)width, (void)height, (void)format, (void)flags;
    return nullptr;
}

// collectedRoot_ covers collected_ by address and size, so a script reference the view must keep
// alive through it has to be a member of that struct.
View::View(CorePlayer& player, DisplayList& displayList, ViewStage& stage)
    : collected_(),
      collectedRoot_(&player.heap(), &collected_, sizeof(collected_)),
      player_(player),
      displayList_(displayList),
      stage_(stage),
      client_(std::make_unique<NullViewClient>(*this)),
      renderMode_(player.renderMode()),
      stage3DPort_(std::make_unique<ViewStage3DPort>(*this)) {}

View::~View() {
    // The slot's context is disposed while the display it draws with exists.
    stage3DPort_.reset();
    // The stage's StageVideos may outlive the view: they lose the planes destroyed with it.
    clearStageVideos();
    releaseDisplayContext();
    client_.reset();
    // Emptied here because the root, declared after collected_, is destroyed before it: the
    // references are let go while the root still covers them.
    collected_ = Collected{};
}

void View::setViewClient(std::unique_ptr<ViewClient> client) {
    client_ = client ? std::move(client) : std::make_unique<NullViewClient>(*this);
    // The vector holds the previous client's answer; without this the new client would not be
    // asked.
    collected_.cachedVector = nullptr;
}

void View::setSoftKeyboardOwner(vexcore::ScriptObject* owner) { collected_.softKeyboardOwner = owner; }

void View::setIMEClient(vexcore::ScriptObject* client) { collected_.imeClient = client; }

bool View::isFullScreen() const { return client_->isFullScreen(); }

bool View::isFullScreenInteractive() const { return client_->isFullScreenInteractive(); }

void View::getViewRect(SRECT& out) const { client_->getViewRect(out); }

SRECT View::viewRect() const {
    SRECT rect;
    client_->getViewRect(rect);
    return rect;
}

// A call with full false does nothing.
void View::invalidate(bool full) {
    if (full) displayList_.invalidateAll();
}

std::unique_ptr<BitmapSurface> View::createSurface(int32_t width, int32_t height, uint32_t format, int32_t flags) {
    if (displayContext_) return displayContext_->createSurface(width, height, format, flags);
    if ((flags & kClientSurfaceFlag) != 0) return client_->createSurface(width, height, format, flags);
    return nullptr;
}

ViewDisplayContext* View::requestFullRefresh() {
    if (!displayContext_ || !displayContext_->needsRefresh()) return nullptr;
    displayContext_->requestRefresh();
    return displayContext_.get();
}

// Without a display context this changes nothing, so repeated calls are harmless. The GPU holders
// are released first, while displayContext_ still points to the context they use.
void View::releaseDisplayContext() {
    if (displayContext_) {
        displayContext_->releaseGpuLockHolder();
        // The player's media components let go of what they hold on the GPU before its context goes.
        displayContext_->releaseMediaGpuResources();
    }
    // The Stage3D slot's context goes with the display it drew into.
    std::unique_ptr<ViewDisplayContext> old;
    {
        // The lock covers only the pointer move and the display list's detachment. The list must
        // drop its pointer before the context is destroyed, and the invalidation makes the whole
        // stage due for drawing in the next one.
        platform::CriticalSectionLock guard(lock_);
        old = std::move(displayContext_);
        if (old) {
            displayList_.setDisplayContext(nullptr);
            displayList_.invalidateAll();
        }
    }
    // The old context is destroyed outside the lock.
    old.reset();
}

bool View::mouseLockConditionsHold() const {
    return client_->isFullScreen() && player_.mouseLockAllowed() && player_.modalPauseDepth() <= 0;
}

// A request that the conditions refuse turns into a release: asking for the lock outside full
// screen while it is held drops it and tells the player. If it was not held, the equality test
// returns silently. The new value is stored before the player is told, so a nested call with the
// same value ends at that test.
void View::setMouseLock(bool wanted) {
    if (!mouseLockConditionsHold()) wanted = false;
    if (wanted == mouseLocked_) return;
    mouseLocked_ = wanted;
    player_.mouseLockChanged(wanted);
}

// This question can change state: when the conditions have lapsed, the player hears of the release
// from inside this call.
bool View::isMouseLocked() {
    if (!mouseLockConditionsHold()) {
        setMouseLock(false);
        return false;
    }
    return mouseLocked_;
}

void View::onFullScreen(bool fullScreen, bool interactive) {
    PlayerEntry entry(&player_);
    (void)entry.run([&] {
        if (stage_.hasScriptStage()) stage_.dispatchFullScreen(fullScreen, interactive);
    });
}

bool View::dispatchOrientationChanging(const char* before, const char* after) {
    // The outcome of run is discarded, so false is the answer whenever the dispatch is not
    // reached, for instance when the stage has no scripts.
    bool prevented = false;
    PlayerEntry entry(&player_);
    (void)entry.run([&] {
        if (stage_.hasScriptStage()) prevented = stage_.dispatchOrientationChanging(before, after);
    });
    return prevented;
}

void View::dispatchOrientationChange(const char* before, const char* after) {
    PlayerEntry entry(&player_);
    (void)entry.run([&] {
        if (stage_.hasScriptStage()) stage_.dispatchOrientationChange(before, after);
    });
}

vexcore::ScriptObject* View::stage3D(int32_t index) const {
    return index == 0 ? collected_.stage3Ds[0].get() : nullptr;
}

// Storing the object the slot already holds keeps its context. The slot has one entry, and any
// other index is ignored.
void View::setStage3D(int32_t index, vexcore::ScriptObject* stage3D) {
    if (index != 0) return;
    // A Stage3D leaving the slot takes its context with it.
    if (stage3D != collected_.stage3Ds[0]) stage3DPort_->releaseContext(false);
    collected_.stage3Ds[0] = stage3D;
}

void View::stage3DFrameStep() {
    if (displayContext_) stage3DPort_->frameStep();
}

void View::loseStage3DContextAtNextPresent() { stage3DPort_->loseContextAtNextPresent(); }

int32_t View::stageVideoPlaneCount() const {
    SRECT rect;
    // Laid-out planes without a picture are counted too, which keeps indexes stable;
    // stageVideoPlane returns such a plane as it was constructed.
    return (stage3DPort_->shownPlane(rect) ? 1 : 0) + static_cast<int32_t>(laidOutVideoPlanes_.size());
}

StageVideoPlane View::stageVideoPlane(int32_t index) const {
    StageVideoPlane plane;
    SRECT rect;
    // A shown Stage3D plane shifts the video planes by one. With it and two video planes, index 0
    // is Stage3D, 1 and 2 are video planes 0 and 1, and 3 is out of range; without it, index 0 is
    // video plane 0.
    const int32_t first = stage3DPort_->shownPlane(rect) ? 1 : 0;
    if (index == 0 && first == 1) {
        plane.visible = true;
        plane.rect = rect;
    } else if (index >= first && index - first < static_cast<int32_t>(laidOutVideoPlanes_.size())) {
        // The picture shows inside the plane's clip only.
        SoftwareStageVideoPlane& laidOut = *laidOutVideoPlanes_[static_cast<size_t>(index - first)];
        SRECT place;
        if (shownVideoPicture(laidOut, place) != nullptr) {
            plane.rect = intersectionOf(place, laidOut.clip());
            // A picture placed wholly outside the clip leaves no valid intersection, so the plane
            // is reported as not visible.
            plane.visible = isValidRect(plane.rect);
        }
    }
    return plane;
}

void View::invalidateStageVideo(bool redrawAll) {
    stageVideoDirty_ = true;
    if (redrawAll) displayList_.invalidateAll();
}

SRECT View::stageVideoDeviceRect(const double rect[4], bool enabled) const {
    // An edge with the empty value makes the whole result empty.
    for (int i = 0; i < 4; ++i) {
        // Tested ahead of enabled, so an empty edge gives the empty rectangle even for a disabled
        // video, not the all-zero one.
        if (rect[i] == static_cast<double>(SRECT::kEmpty)) return SRECT{};
    }
    const double xmin = rect[0], ymin = rect[1], xmax = rect[2], ymax = rect[3];
    // The negated comparisons also catch NaN, which is not greater than zero.
    if (!enabled || !(xmax - xmin > 0) || !(ymax - ymin > 0)) return SRECT{0, 0, 0, 0};
    // The stage matrix maps twips to supersampled pixels: scaled by 20 and divided by the factor, it maps
    // stage pixels to device pixels.
    const MATRIX& stage = displayList_.stageMatrix();
    const double factor = displayList_.antialiasScale();
    // At scale 1 with a factor of 4 the matrix holds 4 / 20 = 0.2, and 20 / 4 = 5 brings it back
    // to 1 device pixel per stage pixel. The translation is already in supersampled pixels, so it
    // is divided by the factor alone: 40 becomes 10.
    const double linear = 20.0 / factor;
    double a, b, c, d;
    if (stage.form == MATRIX::kFloatForm) {
        a = stage.real.a, b = stage.real.b, c = stage.real.c, d = stage.real.d;
    } else {
        // The fixed form has 16 fraction bits: 32768 stands for 0.5.
        a = stage.fixed.a / 65536.0, b = stage.fixed.b / 65536.0, c = stage.fixed.c / 65536.0, d = stage.fixed.d / 65536.0;
    }
    a *= linear, b *= linear, c *= linear, d *= linear;
    const double tx = stage.tx / factor, ty = stage.ty / factor;
    double left = 0, right = 0, top = 0, bottom = 0;
    // All four corners are mapped because a rotation can make any of them the extreme one. With a
    // = 0, b = 1, c = -1, d = 0 and no translation, a rectangle from (0, 0) to (100, 50) gives
    // left -50, right 0, top 0 and bottom 100.
    const double corners[4][2] = {{xmin, ymin}, {xmax, ymin}, {xmin, ymax}, {xmax, ymax}};
    for (int i = 0; i < 4; ++i) {
        const double x = a * corners[i][0] + c * corners[i][1] + tx;
        const double y = b * corners[i][0] + d * corners[i][1] + ty;
        // The first corner seeds all four edges; otherwise the initial zeros would pull a box
        // spanning 100 to 200 out to 0.
        if (i == 0 || x < left) left = x;
        if (i == 0 || x > right) right = x;
        if (i == 0 || y < top) top = y;
        if (i == 0 || y > bottom) bottom = y;
    }
    // Edges far outside the int32 range saturate instead of wrapping.
    return SRECT{saturatingRound(left), saturatingRound(right), saturatingRound(top), saturatingRound(bottom)};
}

}  // namespace lumio
