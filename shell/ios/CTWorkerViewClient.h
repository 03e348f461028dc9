#pragma once

#include "player/view/ViewClient.h"
#include "render/gpu/gl/GLLayerHost.h"

#include <cstdint>
#include <memory>

namespace host {
class EglContext;
}  // namespace host

namespace lumio {
class CorePlayer;
class View;
}  // namespace lumio

namespace ios {

class CTWorkerWindow;

// The client of a worker's view, which its host window installs when it is shown. A worker shows
// nothing on a screen: its view is the window's size, its drawing is kept off screen. With a GPU
// engine (descriptor render mode "gpu" or "direct") a worker draws no OpenGL ES display of its own;
// with the CPU engine it gets one on a context of the share group of the player's (shareWith), when
// there is one. CPU displays and the client's own surfaces are bitmaps in memory of the size asked for.
class CTWorkerViewClient final : public lumio::ViewClient, private lumio::GLLayerHost {
public:
    CTWorkerViewClient(lumio::View& view, const CTWorkerWindow& window, const host::EglContext* shareWith);
    ~CTWorkerViewClient() override;

    void getViewRect(lumio::SRECT& out) const override;
    void getDrawableRect(lumio::SRECT& out) const override { getViewRect(out); }
    [[nodiscard]] std::unique_ptr<lumio::ViewDisplayContext> createDisplayContext(bool useGpu, uint32_t renderMode,
                                                                                  int32_t& width,
                                                                                  int32_t& height) override;
    [[nodiscard]] std::unique_ptr<lumio::BitmapSurface> createSurface(int32_t width, int32_t height, uint32_t format,
                                                                      int32_t flags) override;
    [[nodiscard]] bool canDraw() override { return true; }
    [[nodiscard]] bool finishDraw() override { return true; }

    [[nodiscard]] lumio::View& view() const { return view_; }

private:
    // An OpenGL ES display of the size on the client's off-screen context; null when none can be made.
    [[nodiscard]] std::unique_ptr<lumio::ViewDisplayContext> createGpuDisplay(int32_t& width, int32_t& height);

    // ---- The off-screen context as the GL device's host: frames go nowhere -----------------------------
    [[nodiscard]] bool makeCurrent() override;
    [[nodiscard]] bool describeSurface(lumio::SurfaceDescription& description) override;
    void showFrame(int32_t width, int32_t height, std::span<const uint8_t> rgba) override;

    lumio::View& view_;
    const CTWorkerWindow& window_;
    const host::EglContext* shareWith_;
    // Made with the first GPU display, in shareWith's share group.
    std::unique_ptr<host::EglContext> context_;
};

}  // namespace ios
