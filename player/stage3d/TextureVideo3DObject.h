#pragma once

#include <cstdint>

#include "media/capture/CameraInstance.h"
#include "media/video/StreamCameraDisplay.h"
#include "platform/gc/GCMember.h"
#include "player/stage3d/TextureBase3DObject.h"
#include "render/stage3d/TextureResources.h"

namespace vexcore {

// The native object behind lumio.display3D.textures::VideoTexture. A camera attached to it hands it
// each new frame, which the video texture shows from the next draw on. What a script hears ("renderState"
// when the way frames arrive changes, "textureReady" for each new frame) is reported at the context's
// frame step, never from inside the camera's frame delivery.
class TextureVideo3DObject final : public Texture3DHolder<TextureVideo3DObject, lumio::VideoTextureResource>,
                                   private lumio::StreamCameraDisplay,
                                   private lumio::VideoTextureFeed {
public:
    // Rendering states as "renderState" names them.
    static constexpr int32_t kUnavailable = 0;
    static constexpr int32_t kSoftware = 1;

    using Texture3DHolder::Texture3DHolder;
    ~TextureVideo3DObject() override;
    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    void disposeTexture() override;

    // Keeps source as the attached object and shows camera's frames (none: nothing is shown).
    void attachCamera(ScriptObject* source, lumio::media::CameraInstance* camera);
    // A stream shows nothing yet: it is kept as the source and whatever was shown is detached.
    void attachNetStream(ScriptObject* source);
    // The new texture's first rendering state is announced at the next frame step.
    void announce();

    // Listed textures always have their report ready; it may be empty.
    bool asyncOutcomeReady() override { return true; }
    void reportAsyncOutcome() override;

private:
    void showCamera(lumio::media::CameraInstance* camera);
    void showCameraFrame(const lumio::media::CameraFrameView& frame) override;
    void cameraGone() override { camera_ = nullptr; }
    // The context is gone: the camera is let go, so that its capture stops.
    void videoTextureOrphaned() override;
    void setRenderState(int32_t state);

    pelgc::GCMember<ScriptObject> attachedSource_;
    lumio::media::CameraInstance* camera_ = nullptr;
    int32_t renderState_ = kUnavailable;
    int32_t reportedState_ = -1;
    bool frameToReport_ = false;
};

}  // namespace vexcore
