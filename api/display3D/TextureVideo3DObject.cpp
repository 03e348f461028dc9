// Video textures: the camera or stream a texture shows, its frames stored for the next draw, the
// rendering state and new frames reported at the context's frame step, and the natives of
// lumio.display3D.textures::VideoTexture.
#include "api/display3D/TextureVideo3DObject.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "api_glue.h"
#include "api/media/CameraObject.h"
#include "media/video/VideoColorMatrix.h"
#include "api/media/VideoObject.h"
#include "platform/os/Clocks.h"
#include "api/display3D/NativeVideoTexturePlayer.h"
#include "api/display3D/Stage3DErrors.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

namespace {

// An attach call on a disposed texture, or one whose context is gone: 3694.
void checkVideoTextureUsable(const TextureVideo3DObject& texture) {
    const lumio::VideoTextureResource* resource = texture.resource();
    if (resource == nullptr || resource->owner() == nullptr) {
        lumio::ToplevelStage3DErrors(texture.scriptToplevel())
            .raise(lumio::Stage3DErrorTarget::ErrorClass::Error, lumio::PlayerError::ObjectDisposedEarlierCall);
    }
}

}  // namespace

TextureVideo3DObject::~TextureVideo3DObject() {
    // The collector runs no frame: the camera stops at its next frame when this was its last display.
    if (camera_ != nullptr) camera_->forgetDisplay(*this);
    // A stream parked by native mode is no longer linked to the texture (and may be gone already).
    if (stream_ != nullptr && !nativeMode()) stream_->detachTarget(*this);
}

bool TextureVideo3DObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) {
        attachedSource_.trace(gc);
        nativeStream_.trace(gc);
    }
    return Texture3DHolder::trace(gc, cursor);
}

void TextureVideo3DObject::disposeTexture() {
    stopNative();
    showCamera(nullptr);
    showStream(nullptr);
    // Nothing more is reported once the texture is gone.
    reportedState_ = renderState_;
    reportedColorSpace_ = colorSpace_;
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
    if (camera_ != nullptr) {
        showStream(nullptr);
        camera_->attachDisplay(*this);
    }
    // In native mode the native player's pictures decide the state.
    if (!nativeMode()) setRenderState(camera_ != nullptr ? kSoftware : kUnavailable, kRgbFrames);
}

void TextureVideo3DObject::showStream(lumio::StreamVideoSource* video) {
    if (video == stream_) return;
    if (stream_ != nullptr) {
        std::exchange(stream_, nullptr)->detachTarget(*this);
        frameToReport_ = false;
    }
    if (video == nullptr) {
        if (!nativeMode()) setRenderState(kUnavailable, kRgbFrames);
        return;
    }
    showCamera(nullptr);
    stream_ = video;
    // The state follows from the decoder's first report; in native mode the stream waits for its end,
    // parked (no target of its decoder).
    if (!nativeMode()) stream_->attachTarget(*this);
}

void TextureVideo3DObject::streamVideoTaken() {
    stream_ = nullptr;
    setRenderState(kUnavailable, kRgbFrames);
}

void TextureVideo3DObject::forgetShownFrame() {
    const std::lock_guard lock(resource()->frameLock);
    resource()->frameDirty = false;
}

void TextureVideo3DObject::videoTextureOrphaned() {
    // No rendering state is reported any more: the camera, the stream and the native player are only
    // let go (the player's file and decoding with it), and so is the stream object the native player
    // reported to. The call may come from the collector's finalizing of the context: dropping the
    // reference here is what the field's own destructor does then.
    if (camera_ != nullptr) std::exchange(camera_, nullptr)->detachDisplay(*this, platform::getTimerMillis());
    if (stream_ != nullptr && !nativeMode()) stream_->detachTarget(*this);
    stream_ = nullptr;
    native_.reset();
    nativeStream_ = nullptr;
    frameToReport_ = false;
}

void TextureVideo3DObject::attachCamera(ScriptObject* source, lumio::media::CameraInstance* camera) {
    attachedSource_ = source;
    if (camera != nullptr) {
        showCamera(camera);
    } else if (source == nullptr) {
        showNothing();
    }
    dropUnheldParkedStream();
}

void TextureVideo3DObject::attachNetStream(ScriptObject* source, lumio::StreamVideoSource* video) {
    attachedSource_ = source;
    if (video != nullptr) {
        showStream(video);
    } else if (source == nullptr) {
        showNothing();
    }
    dropUnheldParkedStream();
}

void TextureVideo3DObject::dropUnheldParkedStream() {
    if (nativeMode() && stream_ != nullptr && netStreamVideoSource(attachedSource_) != stream_) stream_ = nullptr;
}

void TextureVideo3DObject::showNothing() {
    showCamera(nullptr);
    showStream(nullptr);
    forgetShownFrame();
}

void TextureVideo3DObject::playNative(std::string_view url, ScriptObject* stream, lumio::NetStreamClient& statusTarget,
                                      const lumio::NativeFileAccess& access, int32_t nowMs) {
    if (native_ == nullptr) {
        native_ = std::make_unique<lumio::NativeVideoTexturePlayer>(static_cast<lumio::StreamVideoTarget&>(*this));
    }
    nativeStream_ = stream;
    // The attached stream's decoder draws into the texture no more, and tells it no state, until
    // native mode ends; the stream is parked, kept while the attached object holds it.
    if (stream_ != nullptr && !nativeMode()) stream_->detachTarget(*this);
    native_->play(url, statusTarget, access, nowMs);
    dropUnheldParkedStream();
}

void TextureVideo3DObject::stopNative() {
    if (!nativeMode()) return;
    native_->stop();
    nativeStream_ = nullptr;
    // An attached camera keeps sending its frames.
    if (camera_ != nullptr) {
        setRenderState(kSoftware, kRgbFrames);
        return;
    }
    setRenderState(kUnavailable, kRgbFrames);
    if (stream_ != nullptr && !stream_->hasTarget()) {
        // The parked stream's decoder tells its state anew with its next frame, as to a new target.
        stream_->attachTarget(*this);
        return;
    }
    // A stream another display took while it was parked stays there.
    stream_ = nullptr;
    // The native player's pictures were the texture's only source: with it gone nothing is shown.
    if (resource() != nullptr) forgetShownFrame();
    frameToReport_ = false;
}

bool TextureVideo3DObject::nativeMode() const { return native_ != nullptr && native_->nativeMode(); }

bool TextureVideo3DObject::updateNativeFrame(int32_t nowMs) { return native_ != nullptr && native_->updateFrame(nowMs); }

int32_t TextureVideo3DObject::videoWidth() const {
    if (stream_ != nullptr && !nativeMode()) return stream_->frameWidth();
    return resource() != nullptr ? static_cast<int32_t>(resource()->frameWidth()) : 0;
}

int32_t TextureVideo3DObject::videoHeight() const {
    if (stream_ != nullptr && !nativeMode()) return stream_->frameHeight();
    return resource() != nullptr ? static_cast<int32_t>(resource()->frameHeight()) : 0;
}

void TextureVideo3DObject::announce() {
    if (resource() != nullptr) resource()->setFeed(this);
    listForReport();
}

void TextureVideo3DObject::setRenderState(int32_t state, int32_t colorSpace) {
    if (state == renderState_ && colorSpace == colorSpace_) return;
    renderState_ = state;
    colorSpace_ = colorSpace;
    listForReport();
}

void TextureVideo3DObject::reportRenderState(lumio::VideoRenderStatus status, int32_t colorSpace) {
    setRenderState(status == lumio::VideoRenderStatus::kUnavailable ? kUnavailable : kSoftware, colorSpace);
}

lumio::ArgbRows TextureVideo3DObject::preparePixels(int32_t width, int32_t height) {
    const lumio::VideoTextureResource* texture = resource();
    // A texture whose context is gone is never drawn again.
    if (texture == nullptr || texture->owner() == nullptr) return {};
    streamFrame_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    return {reinterpret_cast<uint8_t*>(streamFrame_.data()), static_cast<ptrdiff_t>(width) * 4};
}

void TextureVideo3DObject::pixelsChanged(int32_t width, int32_t height) {
    lumio::VideoTextureResource* texture = resource();
    if (texture == nullptr || texture->owner() == nullptr) return;
    {
        const std::lock_guard lock(texture->frameLock);
        uint32_t* pixels = texture->framePixelsFor(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
        std::copy(streamFrame_.begin(), streamFrame_.end(), pixels);
    }
    frameToReport_ = true;
    listForReport();
}

void TextureVideo3DObject::releasePixels() {
    if (resource() != nullptr) forgetShownFrame();
}

void TextureVideo3DObject::showCameraFrame(const lumio::media::CameraFrameView& frame) {
    // In native mode only the native player's pictures are shown.
    if (nativeMode()) return;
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
    if (reportedState_ != renderState_ || reportedColorSpace_ != colorSpace_) {
        reportedState_ = renderState_;
        reportedColorSpace_ = colorSpace_;
        // Camera frames arrive as plain RGB, a stream's in its decoder's colour space; with nothing
        // shown the colour space is unknown.
        const bool software = renderState_ == kSoftware;
        using lumio::ConstantString;
        const char* named = software && colorSpace_ != kRgbFrames ? lumio::videoColorSpaceName(colorSpace_) : nullptr;
        String* colorSpace = software && colorSpace_ == kRgbFrames ? vm.constantString(ConstantString::RGB)
                                                                   : core()->internConstantStringLatin1(
                                                                         named != nullptr ? named : "Unknown");
        (void)dispatchVideoTextureEvent(
            vm.constantString(ConstantString::RenderState), false, false,
            vm.constantString(software ? ConstantString::Software : ConstantString::Unavailable), colorSpace, nullptr);
    }
    if (std::exchange(frameToReport_, false)) {
        (void)dispatchSimpleEvent(vm.constantString(lumio::ConstantString::TextureReady), false, false);
    }
}

// ---- Natives ------------------------------------------------------------------------------------------

void VideoTexture_attachCamera(MethodEnv* env, TextureVideo3DObject* self, Atom camera) {
    checkVideoTextureUsable(*self);
    self->attachCamera(isObjectAtom(camera) ? atomObject(camera) : nullptr, playerCameraInstance(env, camera));
}

void VideoTexture_attachNetStream(MethodEnv* /*env*/, TextureVideo3DObject* self, Atom netStream) {
    checkVideoTextureUsable(*self);
    ScriptObject* stream = isObjectAtom(netStream) ? atomObject(netStream) : nullptr;
    self->attachNetStream(stream, netStreamVideoSource(stream));
}

int32_t VideoTexture_get_videoWidth(MethodEnv* /*env*/, TextureVideo3DObject* self) { return self->videoWidth(); }
int32_t VideoTexture_get_videoHeight(MethodEnv* /*env*/, TextureVideo3DObject* self) { return self->videoHeight(); }

}  // namespace vexcore
