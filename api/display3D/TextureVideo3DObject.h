#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "media/capture/CameraInstance.h"
#include "media/video/StreamCameraDisplay.h"
#include "media/video/StreamVideoSource.h"
#include "platform/gc/GCMember.h"
#include "api/display3D/TextureBase3DObject.h"
#include "render/stage3d/TextureResources.h"

namespace lumio {
class NativeVideoTexturePlayer;
class NetStreamClient;
struct NativeFileAccess;
}  // namespace lumio

namespace vexcore {

// The native object behind lumio.display3D.textures::VideoTexture. A camera attached to it hands it
// each new frame, and an attached stream's decoder draws each decoded frame into it as its target: the
// video texture shows the newest from the next draw on. What a script hears ("renderState" when the
// way frames arrive changes, "textureReady" for each new frame) is reported at the context's frame
// step, never from inside a frame's delivery.
class TextureVideo3DObject final : public Texture3DHolder<TextureVideo3DObject, lumio::VideoTextureResource>,
                                   private lumio::StreamCameraDisplay,
                                   private lumio::StreamVideoTarget,
                                   private lumio::VideoTextureFeed {
public:
    // Rendering states as "renderState" names them.
    static constexpr int32_t kUnavailable = 0;
    static constexpr int32_t kSoftware = 1;
    static constexpr int32_t kRgbFrames = -1;

    using Texture3DHolder::Texture3DHolder;
    ~TextureVideo3DObject() override;
    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    void disposeTexture() override;

    // Keeps source (whatever it is, null too) as the attached object, alive while attached, and shows
    // camera's frames in place of what was shown; a null source shows nothing and forgets the frame
    // shown. A source without a camera (an object that is no Camera, a Camera of no player camera)
    // leaves what is shown as it is.
    void attachCamera(ScriptObject* source, lumio::media::CameraInstance* camera);
    // Keeps source as the attached object and shows the frames of its video in place of what was
    // shown; a null source shows nothing and forgets the frame shown. A source without video (an
    // object that is no stream, a stream without video) leaves what is shown as it is.
    void attachNetStream(ScriptObject* source, lumio::StreamVideoSource* video);
    [[nodiscard]] ScriptObject* attachedSource() const { return attachedSource_; }
    // Native mode: a stream asked to play a URL hands it to the texture, which plays it itself from
    // nowMs on (status events to statusTarget, which the stream's script object owns: the texture keeps
    // that alive until native mode ends) until stopNative; access says which files it may read. Only
    // the native player's pictures, state and size are shown meanwhile: an attached camera's frames
    // are dropped and an attached stream is parked. Nothing calls it until the net stream exists.
    void playNative(std::string_view url, ScriptObject* stream, lumio::NetStreamClient& statusTarget,
                    const lumio::NativeFileAccess& access, int32_t nowMs);
    // Ends native mode: an attached camera or stream (attached again) goes on being shown (the camera's state is
    // reported, the stream's decoder reports its own with its next frame); without one nothing is
    // shown and the rendering state becomes unavailable.
    void stopNative();
    [[nodiscard]] bool nativeMode() const;
    // Once per frame in native mode: the picture at nowMs; true when a new frame was drawn.
    bool updateNativeFrame(int32_t nowMs);

    // The size of the frames shown: an attached stream's last decoded frame outside native mode, else
    // the newest frame's; 0 before one (and once disposed).
    [[nodiscard]] int32_t videoWidth() const;
    [[nodiscard]] int32_t videoHeight() const;

    // The new texture's first rendering state is announced at the next frame step.
    void announce();

    // Listed textures always have their report ready; it may be empty.
    bool asyncOutcomeReady() override { return true; }
    void reportAsyncOutcome() override;

private:
    void showCamera(lumio::media::CameraInstance* camera);
    void showStream(lumio::StreamVideoSource* video);
    // No source: the camera or stream shown is let go and its last frame is not sampled any more.
    void showNothing();
    // The source shown no longer sends frames: the last one is not sampled any more.
    void forgetShownFrame();
    // A parked stream tells the texture nothing of its going: it is let go unless the attached object
    // is its stream, which keeps it alive.
    void dropUnheldParkedStream();
    void showCameraFrame(const lumio::media::CameraFrameView& frame) override;
    void cameraGone() override { camera_ = nullptr; }
    // The context is gone: the camera is let go, so that its capture stops, and native mode ends.
    void videoTextureOrphaned() override;
    void setRenderState(int32_t state, int32_t colorSpace);

    // The stream's side: frames are converted into rows of the texture's own and handed to the
    // texture under its lock once whole (the view makes no surfaces for a texture).
    [[nodiscard]] lumio::ArgbRows preparePixels(int32_t width, int32_t height) override;
    void pixelsChanged(int32_t width, int32_t height) override;
    void releasePixels() override;
    void reportRenderState(lumio::VideoRenderStatus status, int32_t colorSpace) override;
    // A texture has no deblocking setting: each picture is filtered as it asks.
    [[nodiscard]] uint8_t videoFlags() const override { return 0; }
    void streamVideoTaken() override;
    // The stream is being destroyed: only the link goes, and the rendering state reported stays as it
    // was until the next attach.
    void streamVideoGone() override { stream_ = nullptr; }

    pelgc::GCMember<ScriptObject> attachedSource_;
    lumio::media::CameraInstance* camera_ = nullptr;
    lumio::StreamVideoSource* stream_ = nullptr;
    std::unique_ptr<lumio::NativeVideoTexturePlayer> native_;
    // The script object of the stream that handed the texture its native play, whose status target
    // the native player reports to.
    pelgc::GCMember<ScriptObject> nativeStream_;
    // The frame being converted.
    std::vector<uint32_t> streamFrame_;
    int32_t renderState_ = kUnavailable;
    // The colour space code of the frames shown; camera frames are plain RGB.
    int32_t colorSpace_ = kRgbFrames;
    int32_t reportedColorSpace_ = kRgbFrames;
    int32_t reportedState_ = -1;
    bool frameToReport_ = false;
};

}  // namespace vexcore
