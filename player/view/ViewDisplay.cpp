#include <array>

#include "api_constants.h"
#include "platform/system/CriticalSectionLock.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "player/view/View.h"
#include "player/view/ViewClient.h"
#include "player/view/ViewDisplayContext.h"
#include "player/view/ViewStage.h"
#include "render/window/DisplayList.h"

namespace lumio {

namespace {

// Whether a render mode draws through the GPU.
bool viewModeWantsGpu(uint32_t mode) {
    return mode == static_cast<uint32_t>(RenderMode::Gpu) || mode == static_cast<uint32_t>(RenderMode::Direct);
}

}  // namespace

const char* View::renderModeName(uint32_t mode) {
    // The script class names the first four; the last two are the view's own.
    static constexpr std::array<const char*, 6> kNames{vexcore::api_constants::NativeWindowRenderMode::AUTO,
                                                       vexcore::api_constants::NativeWindowRenderMode::CPU,
                                                       vexcore::api_constants::NativeWindowRenderMode::GPU,
                                                       vexcore::api_constants::NativeWindowRenderMode::DIRECT,
                                                       "windowless",
                                                       "transparent"};
    return mode < kNames.size() ? kNames[mode] : "";
}

bool View::updateDisplay(bool forDrawing) {
    // Nothing while display is disabled or the player is going away.
    if (!displayEnabled_ || player_.isClosing() || player_.exitRequested()) return false;
    SRECT drawable;
    client_->getDrawableRect(drawable);
    if (displayContext_) {
        // A context whose surface went bad is dropped and made again on the next pass.
        (void)displayContext_->makeCurrent();
        if (!displayContext_->surfaceValid()) {
            releaseDisplayContext();
        } else if (displayContext_->isGpu() != viewModeWantsGpu(renderMode_)) {
            // The context draws in another kind than the view wants: switch, or after one failed switch
            // accept the context's own mode.
            if (modeRetry_) {
                modeRetry_ = false;
                renderMode_ = displayContext_->drawMode();
            } else if (!displayContext_->switchToMode(renderMode_)) {
                modeRetry_ = true;
                releaseDisplayContext();
            }
        } else {
            const int32_t width = drawable.isEmpty() ? 0 : drawable.xmax - drawable.xmin;
            const int32_t height = drawable.isEmpty() ? 0 : drawable.ymax - drawable.ymin;
            if (width < 1 || height < 1) return false;
            const bool fullScreen = client_->isFullScreen();
            const int32_t wantedWidth = fullScreen && player_.displayWidth > 0 ? player_.displayWidth : width;
            const int32_t wantedHeight = fullScreen && player_.displayHeight > 0 ? player_.displayHeight : height;
            if (displayContext_->needsResize(wantedWidth, wantedHeight)) {
                stage_.noteTelemetry(".rend.display.resize", {});
                if (displayContext_->resize(wantedWidth, wantedHeight)) {
                    displayContext_->requestRefresh();
                    displayList_.invalidateAll();
                    // The resized surface is bound again.
                    displayList_.setDisplayContext(&displayContext_->windowContext());
                    // The stage videos' planes are placed and clipped to the new size.
                    if (stageVideoCount() > 0) stageVideoDirty_ = true;
                    stage_.updateViewLayout(0);
                } else {
                    releaseDisplayContext();
                }
            }
        }
    }
    if (!displayContext_) {
        stage_.noteTelemetry(".rend.display.create", {});
        std::unique_ptr<ViewDisplayContext> made = createDisplayContext(drawable);
        if (made && made->surfaceValid()) {
            const bool wantedKind = made->isGpu() == viewModeWantsGpu(renderMode_);
            attachDisplayContext(std::move(made));
            if (wantedKind) modeRetry_ = false;
        }
    }
    if (!displayContext_) return false;
    if (!client_->canDraw()) return false;
    if (forDrawing) bindWindowContext();
    return client_->finishDraw();
}

std::unique_ptr<ViewDisplayContext> View::createDisplayContext(const SRECT& drawable) {
    if (drawable.isEmpty() || drawable.xmin == drawable.xmax || drawable.ymin == drawable.ymax) return nullptr;
    hardwareAllowed_ = !player_.globals().settings().hardwareAccelerationDisabled;
    const bool fullScreen = client_->isFullScreen();
    int32_t width = drawable.xmax - drawable.xmin;
    int32_t height = drawable.ymax - drawable.ymin;
    if (!fullScreen) {
        player_.displayWidth = width;
        player_.displayHeight = height;
    } else if (player_.displayWidth > 0 && player_.displayHeight > 0) {
        width = player_.displayWidth;
        height = player_.displayHeight;
    }
    // GPU first when the mode asks for it (auto only in full screen) and nothing forbids it; CPU last.
    const bool tryGpu = hardwareAllowed_ && !stage_.windowForbidsGpu() &&
                        (viewModeWantsGpu(renderMode_) ||
                         (renderMode_ == static_cast<uint32_t>(RenderMode::Auto) && fullScreen));
    std::unique_ptr<ViewDisplayContext> made;
    for (const bool useGpu : {true, false}) {
        if (useGpu && !tryGpu) continue;
        int32_t madeWidth = width;
        int32_t madeHeight = height;
        made = client_->createDisplayContext(useGpu, renderMode_, madeWidth, madeHeight);
        if (made) break;
    }
    stage_.noteTelemetry(".rend.display.mode", fullScreen ? "fullscreen" : renderModeName(renderMode_));
    return made;
}

void View::attachDisplayContext(std::unique_ptr<ViewDisplayContext> context) {
    {
        platform::CriticalSectionLock guard(lock_);
        displayContext_ = std::move(context);
        displayList_.setDisplayContext(&displayContext_->windowContext());
    }
    // The player's media components may rebuild what they hold on the display's GPU.
    displayContext_->announceMediaGpuResources();
    // The stage videos' planes are offered to the new display.
    if (stageVideoCount() > 0) stageVideoDirty_ = true;
    stage_.updateViewLayout(0);
    displayList_.invalidateAll();
    if (updatingPlanes_ || !stage_.hasScriptStage()) return;
    // Scripts learn whether stage video is available with this display, and the vertical sync.
    const bool available = stageVideoPlaneCountAvailable() > 0;
    const char* reason = available ? "noError" : (!hardwareAllowed_ ? "userDisabled" : "wModeIncompatible");
    const char* driver = available ? displayContext_->driverName() : "unknown";
    stage_.dispatchStageVideoAvailability(available ? "available" : "unavailable", reason, driver);
    stage_.setVSyncAvailability(displayContext_->vsyncAvailable());
}

void View::bindWindowContext() {
    // Binding gives the window the surface anew, which repaints it all: only a change is bound.
    if (displayList_.displayContext() != &displayContext_->windowContext()) {
        displayList_.setDisplayContext(&displayContext_->windowContext());
    }
}

void View::setDisplayState(int32_t state, int32_t option) {
    const bool saved = displayStateChanging_;
    displayStateChanging_ = true;
    client_->setDisplayState(state, option);
    displayStateChanging_ = saved;
}

}  // namespace lumio
