#pragma once

#include "player/view/ViewClient.h"
#include "render/gpu/gl/GLLayerHost.h"

#include <cstdint>
#include <memory>

namespace host {
class EglContext;
class LayerStorage;
}  // namespace host

namespace lumio {
class DisplayList;
}

namespace ios {

// The stage view's side of the player's view: the stage is shown in the host's layer, drawn with the
// host's context current. A CPU display hands its finished pictures to the layer; a GPU display ("gpu"
// and "direct" both take the GL device's direct display) draws through the layer's own platform context
// and shows its frames in the layer the same way.
class CTStageViewClient final : public lumio::ViewClient, private lumio::GLLayerHost {
public:
    CTStageViewClient(lumio::DisplayList& window, host::LayerStorage& layer, const host::EglContext& layerContext);
    ~CTStageViewClient() override;

    void getViewRect(lumio::SRECT& out) const override;
    void getDrawableRect(lumio::SRECT& out) const override;
    [[nodiscard]] std::unique_ptr<lumio::ViewDisplayContext> createDisplayContext(bool useGpu, uint32_t renderMode,
                                                                                  int32_t& width,
                                                                                  int32_t& height) override;
    [[nodiscard]] bool canDraw() override { return true; }
    [[nodiscard]] bool finishDraw() override { return true; }
    // Whether a frame was shown in the layer since the view was made.
    [[nodiscard]] bool framesShown() const { return framesShown_; }

private:
    // ---- The layer as the GL device's host ----------------------------------------------------------------
    [[nodiscard]] bool makeCurrent() override;
    [[nodiscard]] bool describeSurface(lumio::SurfaceDescription& description) override;
    void showFrame(int32_t width, int32_t height, std::span<const uint8_t> rgba) override;
    // An EGL context in the layer context's share group, with a pbuffer of its own.
    [[nodiscard]] std::unique_ptr<lumio::UploadWorkerContext> createWorkerContext() override;

    lumio::DisplayList& window_;
    host::LayerStorage& layer_;
    const host::EglContext& layerContext_;
    bool framesShown_ = false;
};

}  // namespace ios
