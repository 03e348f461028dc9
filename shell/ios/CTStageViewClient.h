#pragma once

#include "player/view/ViewClient.h"
#include "render/gpu/gl/GLLayerHost.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace host {
class EglContext;
class LayerStorage;
}  // namespace host

namespace lumio {
class CorePlayer;
class DisplayList;
}  // namespace lumio

namespace ios {

class CTStageView;
class StageTextEditing;

// The stage view's side of the player's view: the stage is shown in the host's layer, drawn with the
// host's context current. A CPU display hands its finished pictures to the layer; a GPU display (the GL
// device's "gpu" kind for "gpu", its "direct" kind otherwise) draws through the layer's own platform
// context and shows its frames in the layer the same way.
class CTStageViewClient final : public lumio::ViewClient, private lumio::GLLayerHost {
public:
    // stageView: where orientation and full screen go (null: the defaults answer), and whose
    // letterboxed full-screen frame places the stage in the layer.
    struct LayerContext {
        // The layer's context (null: a layer in memory, which the CPU engine's pictures reach).
        const host::EglContext* context = nullptr;
        // Opens it, the layer moved onto it, when a display on OpenGL ES is asked for (unset: never).
        std::function<const host::EglContext*()> open;
    };
    CTStageViewClient(lumio::DisplayList& window, host::LayerStorage& layer, LayerContext layerContext,
                      lumio::CorePlayer& player, CTStageView* stageView);
    ~CTStageViewClient() override;

    void getViewRect(lumio::SRECT& out) const override;
    void getDrawableRect(lumio::SRECT& out) const override;
    [[nodiscard]] std::unique_ptr<lumio::ViewDisplayContext> createDisplayContext(bool useGpu, uint32_t renderMode,
                                                                                  int32_t& width,
                                                                                  int32_t& height) override;
    [[nodiscard]] bool canDraw() override { return true; }
    [[nodiscard]] bool finishDraw() override { return true; }
    [[nodiscard]] bool isFullScreen() const override;
    [[nodiscard]] bool isFullScreenInteractive() const override { return fullScreenInteractive_; }
    void setDisplayState(int32_t state, int32_t option) override;
    [[nodiscard]] std::string stageOrientation() override;
    void setStageOrientation(const std::string& name) override;
    // "portrait" and "landscape" also turn to their orientation, except for content above version 20
    // whose pending orientation already is one of the aspect's.
    void setAspectRatio(const std::string& name) override;
    [[nodiscard]] std::string deviceOrientation() override;
    [[nodiscard]] bool autoOrients() override;
    void setAutoOrients(bool on) override;
    // The soft keyboard is the host's text editor over the focused field (none: the requests refuse).
    void setTextEditing(StageTextEditing* editing) { textEditing_ = editing; }
    [[nodiscard]] bool hasSoftKeyboard() const override { return textEditing_ != nullptr; }
    [[nodiscard]] lumio::classic::FieldTextInput* fieldTextInput() override;
    bool requestSoftKeyboard(bool show) override;
    void hideSoftKeyboard() override;

private:
    // The stage's rectangle in the layer's pixels: the whole layer, or the letterboxed full-screen frame.
    [[nodiscard]] lumio::SRECT shownPixels() const;

    // ---- The layer as the GL device's host ----------------------------------------------------------------
    [[nodiscard]] bool makeCurrent() override;
    [[nodiscard]] bool describeSurface(lumio::SurfaceDescription& description) override;
    void showFrame(int32_t width, int32_t height, std::span<const uint8_t> rgba) override;
    // The layer copies the frame on the GPU (a layer in memory takes pixels only).
    [[nodiscard]] bool showFramebuffer(GLuint framebuffer, int32_t width, int32_t height, bool topRowFirst) override;
    // Places a frame in the layer: where the view shows it (letterboxed, panned above the soft keyboard),
    // written there by writeAt, and the black bars beside it; a hidden view writes nothing. False when
    // writeAt could not write.
    [[nodiscard]] bool placeFrame(const std::function<bool(const lumio::SRECT&)>& writeAt);
    // An EGL context in the layer context's share group, with a pbuffer of its own.
    [[nodiscard]] std::unique_ptr<lumio::UploadWorkerContext> createWorkerContext() override;

    lumio::DisplayList& window_;
    host::LayerStorage& layer_;
    LayerContext layerContext_;
    lumio::CorePlayer& player_;
    CTStageView* stageView_;
    StageTextEditing* textEditing_ = nullptr;
    bool fullScreenInteractive_ = true;
    // The letterbox bars last painted: outside this rectangle, on the layer as it was after that many clears.
    struct BlackBars {
        lumio::SRECT shown;
        uint64_t clears = 0;
        friend bool operator==(const BlackBars&, const BlackBars&) = default;
    };
    std::optional<BlackBars> blackBars_;
};

}  // namespace ios
