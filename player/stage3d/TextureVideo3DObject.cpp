// Video textures: the camera a texture shows, its frames stored for the next draw, the rendering state
// and new frames reported at the context's frame step, and the natives of
// lumio.display3D.textures::VideoTexture.
#include "player/stage3d/TextureVideo3DObject.h"

#include <mutex>
#include <utility>

#include "api_glue.h"
#include "media/camerascript/CameraObject.h"
#include "media/camerascript/PlayerCameraState.h"
#include "platform/os/Clocks.h"
#include "player/core/CorePlayer.h"
#include "player/stage3d/Stage3DErrors.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

namespace {

// An attach call on a disposed texture, or one whose context is gone: 3694.
void checkVideoTextureUsable(const TextureVideo3DObject& texture) {
    const lumio::VideoTextureResource* resource = texture.resource();
    if (resource == nullptr || resource->owner() == nullptr) {
        lumio::ToplevelStage3DErrors(texture.scriptToplevel())
            .raise(lumio::Stage3DErrorTarget::ErrorClass::Error, 3694);
    }
}

}  // namespace

TextureVideo3DObject::~TextureVideo3DObject() {
    // The collector runs no frame: the camera stops at its next frame when this was its last display.
    if (camera_ != nullptr) camera_->forgetDisplay(*this);
}

bool TextureVideo3DObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) attachedSource_.trace(gc);
    return Texture3DHolder::trace(gc, cursor);
}

void TextureVideo3DObject::disposeTexture() {
    showCamera(nullptr);
    // Nothing more is reported once the texture is gone.
    reportedState_ = renderState_;
    frameToReport_ = false;
    Texture3DHolder::disposeTexture();
}

void TextureVideo3DObject::showCamera(lumio::media::CameraInstance* camera) {
    if (camera == camera_) return;
    if (camera_ != nullptr) {
        lumio::media::CameraInstance* left = std::exchange(camera_, nullptr);
        left->detachDisplay(*this, platform::getTimerMillis());
        // A frame of the camera left and not yet reported is not announced.
        frameToReport_ = false;
    }
    camera_ = camera;
    if (camera_ != nullptr) camera_->attachDisplay(*this);
    setRenderState(camera_ != nullptr ? kSoftware : kUnavailable);
}

void TextureVideo3DObject::videoTextureOrphaned() {
    // No rendering state is reported any more: the camera is only let go.
    if (camera_ != nullptr) std::exchange(camera_, nullptr)->detachDisplay(*this, platform::getTimerMillis());
    frameToReport_ = false;
}

void TextureVideo3DObject::attachCamera(ScriptObject* source, lumio::media::CameraInstance* camera) {
    attachedSource_ = source;
    if (source == nullptr) {
        showCamera(nullptr);
        // What was shown last is no longer sampled.
        const std::lock_guard lock(resource()->frameLock);
        resource()->frameDirty = false;
        return;
    }
    // A Camera that stands for no camera of the player is kept and shows nothing.
    if (camera != nullptr) showCamera(camera);
}

void TextureVideo3DObject::attachNetStream(ScriptObject* source) {
    attachedSource_ = source;
    showCamera(nullptr);
    if (source == nullptr) {
        const std::lock_guard lock(resource()->frameLock);
        resource()->frameDirty = false;
    }
}

void TextureVideo3DObject::announce() {
    if (resource() != nullptr) resource()->setFeed(this);
    listForReport();
}

void TextureVideo3DObject::setRenderState(int32_t state) {
    if (state == renderState_) return;
    renderState_ = state;
    listForReport();
}

void TextureVideo3DObject::showCameraFrame(const lumio::media::CameraFrameView& frame) {
    lumio::VideoTextureResource* texture = resource();
    // A texture whose context is gone is never drawn again.
    if (texture == nullptr || texture->owner() == nullptr || frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0) return;
    // The frame's buffer is the camera's (or, with loopback on, the loopback's decoded picture): it is
    // valid only during this call, so its pixels are copied into the texture's now.
    {
        const std::lock_guard lock(texture->frameLock);
        uint32_t* pixels =
            texture->framePixelsFor(static_cast<uint32_t>(frame.width), static_cast<uint32_t>(frame.height));
        (void)lumio::media::copyRectToPixels(frame, {0, frame.width, 0, frame.height}, pixels);
    }
    frameToReport_ = true;
    listForReport();
}

void TextureVideo3DObject::reportAsyncOutcome() {
    auto& vm = static_cast<lumio::PlayerVmCore&>(*core());
    // Script may attach or detach while it hears the state: what it changes is listed anew.
    if (reportedState_ != renderState_) {
        reportedState_ = renderState_;
        // Camera frames arrive as plain RGB; with nothing shown the colour space is unknown.
        const bool software = renderState_ == kSoftware;
        using lumio::ConstantString;
        (void)dispatchVideoTextureEvent(
            vm.constantString(ConstantString::RenderState), false, false,
            vm.constantString(software ? ConstantString::Software : ConstantString::Unavailable),
            software ? vm.constantString(ConstantString::RGB) : core()->internConstantStringLatin1("Unknown"), nullptr);
    }
    if (std::exchange(frameToReport_, false)) {
        (void)dispatchSimpleEvent(vm.constantString(lumio::ConstantString::TextureReady), false, false);
    }
}

// ---- Natives ------------------------------------------------------------------------------------------

void VideoTexture_attachCamera(MethodEnv* env, TextureVideo3DObject* self, Atom camera) {
    checkVideoTextureUsable(*self);
    auto* cameraObject = isObjectAtom(camera) ? dynamic_cast<CameraObject*>(atomObject(camera)) : nullptr;
    lumio::media::CameraInstance* instance = nullptr;
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    lumio::CorePlayer* player = core.owner().player();
    if (cameraObject != nullptr && player != nullptr) {
        instance = lumio::media::PlayerCameraState::of(*player, core).instanceOf(*cameraObject);
    }
    self->attachCamera(cameraObject, instance);
}

void VideoTexture_attachNetStream(MethodEnv* /*env*/, TextureVideo3DObject* self, Atom netStream) {
    checkVideoTextureUsable(*self);
    self->attachNetStream(isObjectAtom(netStream) ? atomObject(netStream) : nullptr);
}

// The size of the frames shown: the newest frame's; 0 before one (and once disposed).
int32_t VideoTexture_get_videoWidth(MethodEnv* /*env*/, TextureVideo3DObject* self) {
    return self->resource() != nullptr ? static_cast<int32_t>(self->resource()->frameWidth()) : 0;
}

int32_t VideoTexture_get_videoHeight(MethodEnv* /*env*/, TextureVideo3DObject* self) {
    return self->resource() != nullptr ? static_cast<int32_t>(self->resource()->frameHeight()) : 0;
}

}  // namespace vexcore
