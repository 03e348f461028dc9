#include "player/view/ViewStage3DPort.h"

#include <optional>

#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "api/display3D/Context3DObject.h"
#include "api/display/Stage3DObject.h"
#include "player/view/View.h"
#include "player/view/ViewDisplayContext.h"
#include "player/vm/PlayerVmCore.h"
#include "render/gpu/gl/OpenGLDisplayContext.h"
#include "render/stage3d/gles/Context3DGL.h"
#include "render/stage3d/gles/FramebufferGL.h"
#include "render/stage3d/gles/GLContextGuard.h"
#include "render/window/DisplayList.h"

namespace lumio {

namespace {

// The slot's Stage3D, when the stage's list has made one.
vexcore::Stage3DObject* viewStage3DOfSlot(const View& view) {
    return dynamic_cast<vexcore::Stage3DObject*>(view.stage3D(0));
}

// Render modes the platform makes a GL context for: auto, opengl and opengles2.
bool viewStage3DModeOffered(int32_t renderMode) { return renderMode == 0 || renderMode == 2 || renderMode == 4; }

}  // namespace

ViewStage3DPort::ViewStage3DPort(View& view) : view_(view) {}

ViewStage3DPort::~ViewStage3DPort() {
    releaseContext(false);
    plane_.reset();
}

void ViewStage3DPort::frameStep() {
    followDisplay();
    vexcore::Stage3DObject* stage3D = viewStage3DOfSlot(view_);
    if (stage3D == nullptr) return;
    auto& vm = static_cast<PlayerVmCore&>(*stage3D->core());
    vm.runEngineWork(std::nullopt, nullptr, stage3D, [&] { stage3D->processPendingRequest(*this); });
}

bool ViewStage3DPort::shownPlane(SRECT& rect) const {
    const vexcore::Stage3DObject* stage3D = viewStage3DOfSlot(view_);
    if (plane_ == nullptr || stage3D == nullptr || !stage3D->visible() || !stage3D->hasPresentedContext()) return false;
    if (planeRect_.xmax <= planeRect_.xmin || planeRect_.ymax <= planeRect_.ymin) return false;
    rect = planeRect_;
    return true;
}

void ViewStage3DPort::releaseContext(bool recreate) {
    vexcore::Stage3DObject* stage3D = viewStage3DOfSlot(view_);
    if (stage3D == nullptr) return;
    if (vexcore::Context3DObject* context = stage3D->context()) context->dispose(stage3D->scriptToplevel(), recreate);
    if (!recreate) stage3D->detachViewPort();
}

void ViewStage3DPort::followDisplay() {
    if (plane_ == nullptr || planeDisplay_ == display()) return;
    // The context drew through the old display: it goes with it and is asked for again.
    releaseContext(true);
    plane_.reset();
    planeDisplay_ = nullptr;
}

OpenGLDisplayContext* ViewStage3DPort::display() const {
    ViewDisplayContext* context = view_.displayContext();
    return context != nullptr ? context->glDisplay() : nullptr;
}

// ---- Stage3DViewPort -------------------------------------------------------------------------------------

int32_t ViewStage3DPort::renderMode() const { return static_cast<int32_t>(view_.renderMode()); }

bool ViewStage3DPort::gpuAvailable() const { return display() != nullptr; }

std::unique_ptr<Context3DCore> ViewStage3DPort::createContext3D(int32_t renderMode, int32_t profile,
                                                                uint32_t profileMask, int32_t planeIndex, bool& deferred) {
    deferred = false;
    OpenGLDisplayContext* gl = display();
    if (!viewStage3DModeOffered(renderMode) || gl == nullptr || planeIndex != 0) return nullptr;
    if (plane_ == nullptr) {
        plane_ = std::make_unique<Stage3DDisplayPlane>(*gl, 0);
        planeDisplay_ = gl;
    }
    Stage3DHost& host = *this;
    contextLost_ = false;
    // The context is held to the ceiling the Stage3D checked the request against.
    const vexcore::Stage3DObject* stage3D = viewStage3DOfSlot(view_);
    const uint32_t ceiling =
        stage3D != nullptr ? stage3D->versions().lmvVersionCeiling : Stage3DPlayerVersions{}.lmvVersionCeiling;
    return std::make_unique<Context3DGL>(host, profile, ceiling, profileMask);
}

SRECT ViewStage3DPort::deviceRect(const std::array<double, 4>& stageBounds) const {
    const double width = stageBounds[2] - stageBounds[0];
    const double height = stageBounds[3] - stageBounds[1];
    if (!(width > 0) || !(height > 0)) return SRECT{0, 0, 0, 0};
    // The corner goes through the stage-to-device matrix (a unit square's mapped corner); the back
    // buffer keeps its own size in device pixels.
    const double corner[4] = {stageBounds[0], stageBounds[1], stageBounds[0] + 1, stageBounds[1] + 1};
    const SRECT mapped = view_.stageVideoDeviceRect(corner, true);
    if (mapped.isEmpty()) return mapped;
    return SRECT{mapped.xmin, mapped.xmin + static_cast<int32_t>(width), mapped.ymin,
                 mapped.ymin + static_cast<int32_t>(height)};
}

SRECT ViewStage3DPort::viewRect() const { return view_.viewRect(); }

ContentsScale ViewStage3DPort::contentsScale() const { return view_.displayList().contentsScale; }

void ViewStage3DPort::invalidateDeviceRect(const SRECT& /*rect*/) {
    // The stage is drawn again around the plane's new hole.
    view_.displayList().invalidateAll();
}

void ViewStage3DPort::placePlane(int32_t planeIndex, const SRECT& rect, int32_t sourceWidth, int32_t sourceHeight) {
    if (planeIndex != 0) return;
    const bool shown = !rect.isEmpty() && rect.xmax > rect.xmin && rect.ymax > rect.ymin;
    planeRect_ = shown ? rect : SRECT{0, 0, 0, 0};
    if (plane_ == nullptr) return;
    plane_->setVisible(shown);
    plane_->setPosition(planeRect_.xmin, planeRect_.ymin);
    plane_->setSize(planeRect_.xmax - planeRect_.xmin, planeRect_.ymax - planeRect_.ymin);
    plane_->setSourceRect(SRECT{0, sourceWidth, 0, sourceHeight});
    plane_->setStage3DFlag(false);
    // A hidden plane gives the frame back to the display.
    if (!shown) plane_->endFrame();
}

// ---- Stage3DHost -----------------------------------------------------------------------------------------

bool ViewStage3DPort::hasContext() const { return display() != nullptr; }

Stage3DGPULock& ViewStage3DPort::gpuLock() {
    // The display drew since the Stage3D last did: the last user was the display renderer.
    if (OpenGLDisplayContext* gl = display(); gl != nullptr && gl->lock().holder() != this) noteDisplayUse(*gl);
    return lock_;
}

void ViewStage3DPort::noteDisplayUse(OpenGLDisplayContext& display) {
    lock_.lastKind = guardkind::kDisplayRenderer;
    lock_.lastUser = &display;
    display.lock().noteHolder(this, GPULockReason::Surface);
}

bool ViewStage3DPort::makeCurrent(bool /*stateChanged*/) {
    OpenGLDisplayContext* gl = display();
    return gl != nullptr && gl->makeCurrent();
}

void ViewStage3DPort::endScope() {
    // The Stage3D moved bindings, viewport and scissor: the display binds its own again.
    if (OpenGLDisplayContext* gl = display()) gl->markAllDirty();
}

int32_t ViewStage3DPort::apiMajor() const {
    OpenGLDisplayContext* gl = display();
    return gl != nullptr && gl->platformContext() != nullptr ? gl->platformContext()->caps().apiMajor : 2;
}

std::unique_ptr<UploadWorkerContext> ViewStage3DPort::createWorkerContext() {
    OpenGLDisplayContext* gl = display();
    return gl != nullptr && gl->platformContext() != nullptr ? gl->platformContext()->createWorkerContext() : nullptr;
}

BackgroundThreadManager* ViewStage3DPort::backgroundWorkers() const { return &view_.player().globals().workerPool(); }

void ViewStage3DPort::detachContext(Context3DGL& context) {
    if (context_ == &context) context_ = nullptr;
}

bool ViewStage3DPort::presentFrame(FramebufferGL& backBuffer, int32_t /*stage*/) {
    if (lossPending_) {
        lossPending_ = false;
        contextLost_ = true;
        return false;
    }
    OpenGLDisplayContext* gl = display();
    if (gl == nullptr || plane_ == nullptr || planeDisplay_ != gl || !gl->makeCurrent()) return false;
    plane_->configure(1);
    // A frame the window would show alone goes to the host as it is, without being drawn into the window.
    if (plane_->presentStraight(*this, backBuffer.plainColourFramebuffer(), backBuffer.width(), backBuffer.height())) {
        noteDisplayUse(*gl);
        gl->markAllDirty();
        return true;
    }
    const GLuint frame = backBuffer.resolvedColorTexture();
    // The plane takes the window's frame: underlay, the back buffer, the stage texture over it.
    plane_->bindWindowTarget();
    plane_->beginFrame(*this);
    const auto covered = [](int32_t drawn, int32_t stored) {
        return stored > 0 ? static_cast<float>(drawn) / static_cast<float>(stored) : 1.0f;
    };
    const bool presented = plane_->drawBackBufferTexture(frame, covered(backBuffer.width(), backBuffer.allocatedWidth()),
                                                         covered(backBuffer.height(), backBuffer.allocatedHeight())) &&
                           plane_->present();
    noteDisplayUse(*gl);
    gl->markAllDirty();
    return presented;
}

// ---- IStage3DContext -------------------------------------------------------------------------------------

int32_t ViewStage3DPort::backBufferWidth() const { return context_ != nullptr ? context_->backBufferWidth() : 0; }

int32_t ViewStage3DPort::backBufferHeight() const { return context_ != nullptr ? context_->backBufferHeight() : 0; }

// Scripts read the back buffer through the context (drawToBitmapData), never through the plane.
bool ViewStage3DPort::readBackBuffer(uint8_t* /*pixels*/, int32_t /*width*/, int32_t /*height*/, int32_t /*rowBytes*/,
                                     bool /*bgraOrder*/) {
    return false;
}

}  // namespace lumio
