#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "player/view/ViewDisplayContext.h"
#include "render/gpu/gl/GLDisplayView.h"

namespace lumio {

class GLLayerHost;
class OpenGLDirectDisplayContext;

// The "direct" display of a view: the GL device's direct display context over the host's layer. The
// stage window is rasterised on the CPU into the context's writable stage texture; present draws the
// changed rectangles of the texture into the layer. To the GL device this object is the display's
// view: it answers the stage's colour and the rectangles repainted since the last present.
class DirectViewDisplayContext final : public ViewDisplayContext, private GLDisplayView {
public:
    // Null when the context cannot be initialised on the host's layer at that size.
    [[nodiscard]] static std::unique_ptr<DirectViewDisplayContext> create(DisplayList& window, GLLayerHost& layer,
                                                                          int32_t width, int32_t height);
    ~DirectViewDisplayContext() override;

    [[nodiscard]] DisplayContext& windowContext() override;
    [[nodiscard]] bool isGpu() const override { return true; }
    [[nodiscard]] OpenGLDisplayContext* glDisplay() override;
    [[nodiscard]] uint32_t drawMode() const override { return 3; }
    bool makeCurrent() override;
    [[nodiscard]] bool surfaceValid() const override;
    [[nodiscard]] SRECT surfaceRect() const override { return SRECT{0, width_, 0, height_}; }
    [[nodiscard]] bool needsResize(int32_t width, int32_t height) const override;
    [[nodiscard]] bool resize(int32_t width, int32_t height) override;
    void drawRect(DisplayList& window, const SRECT& rect) override;
    void drawStageOverlay(const StageOverlay& overlay, const SRECT& place, double scale, const SRECT& clip) override;
    void present() override;
    [[nodiscard]] bool retainsBackBuffer() const override { return true; }
    [[nodiscard]] int32_t planeCount() const override;
    void releaseGpuLockHolder() override;
    [[nodiscard]] std::unique_ptr<BitmapSurface> createSurface(int32_t width, int32_t height, uint32_t format,
                                                               int32_t flags) override;

private:
    DirectViewDisplayContext(DisplayList& window, int32_t width, int32_t height);

    // ---- GLDisplayView ----------------------------------------------------------------------------------
    [[nodiscard]] std::optional<uint32_t> backgroundColour() const override;
    [[nodiscard]] int32_t renderMode() const override { return 3; }
    [[nodiscard]] SRECT contentRect() const override { return SRECT{0, width_, 0, height_}; }
    [[nodiscard]] SRECT viewRect() const override { return SRECT{0, width_, 0, height_}; }
    [[nodiscard]] std::span<const SRECT> dirtyRects() const override { return dirty_; }
    void reportGPUOutOfMemory() override { outOfMemory_ = true; }

    DisplayList& window_;
    std::unique_ptr<OpenGLDirectDisplayContext> context_;
    int32_t width_;
    int32_t height_;
    std::vector<SRECT> dirty_;
    bool outOfMemory_ = false;
};

}  // namespace lumio
