#include "player/view/View.h"

#include "platform/system/CriticalSectionLock.h"
#include "player/core/CorePlayer.h"
#include "player/view/ViewClient.h"
#include "player/view/ViewDisplayContext.h"
#include "player/view/ViewPointerInput.h"
#include "render/gpu/BitmapSurface.h"
#include "render/window/DisplayList.h"

namespace lumio {

std::unique_ptr<BitmapSurface> ViewClient::createSurface(int32_t width, int32_t height, uint32_t format,
                                                         int32_t flags) {
    (void)width, (void)height, (void)format, (void)flags;
    return nullptr;
}

View::View(CorePlayer& player, DisplayList& displayList, ViewStage& stage)
    : collectedRoot_(&player.heap(), &collected_, sizeof(collected_)),
      player_(player),
      displayList_(displayList),
      stage_(stage),
      client_(std::make_unique<NullViewClient>(*this)),
      renderMode_(player.renderMode()) {}

View::~View() {
    releaseDisplayContext();
    client_.reset();
    collected_ = Collected{};
}

void View::setViewClient(std::unique_ptr<ViewClient> client) {
    client_ = client ? std::move(client) : std::make_unique<NullViewClient>(*this);
    collected_.cachedVector = nullptr;
}

bool View::isFullScreen() const { return client_->isFullScreen(); }

bool View::isFullScreenInteractive() const { return client_->isFullScreenInteractive(); }

void View::getViewRect(SRECT& out) const { client_->getViewRect(out); }

SRECT View::viewRect() const {
    SRECT rect;
    client_->getViewRect(rect);
    return rect;
}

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

void View::releaseDisplayContext() {
    if (displayContext_) displayContext_->releaseGpuLockHolder();
    // The Stage3D slot's context goes with the display it drew into.
    std::unique_ptr<ViewDisplayContext> old;
    {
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

void View::setMouseLock(bool wanted) {
    if (wanted && !client_->isFullScreen()) wanted = false;
    if (wanted == mouseLocked_) return;
    mouseLocked_ = wanted;
}

bool View::isMouseLocked() {
    if (mouseLocked_ && !client_->isFullScreen()) setMouseLock(false);
    return mouseLocked_;
}

vexcore::ScriptObject* View::stage3D(int32_t index) const {
    return index == 0 ? collected_.stage3Ds[0] : nullptr;
}

void View::setStage3D(int32_t index, vexcore::ScriptObject* stage3D) {
    if (index == 0) collected_.stage3Ds[0] = stage3D;
}

int32_t View::stageVideoPlaneCountAvailable() const { return 0; }

void View::invalidateStageVideo(bool redrawAll) {
    stageVideoDirty_ = true;
    if (redrawAll) displayList_.invalidateAll();
}

SRECT View::stageVideoDeviceRect(const double rect[4], bool enabled) const {
    (void)rect, (void)enabled;
    return SRECT{0, 0, 0, 0};
}

}  // namespace lumio
