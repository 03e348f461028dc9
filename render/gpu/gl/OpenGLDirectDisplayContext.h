#pragma once

#include "render/gpu/gl/GLBlitPrograms.h"
#include "render/gpu/gl/GLWritableTextureSurface.h"
#include "render/gpu/gl/OpenGLDisplayContext.h"

#include <memory>

namespace lumio {

// The "direct" kind: the display list is rasterised on the CPU into a writable stage texture; at
// present the window is cleared, the planes (Stage3D, video) drawn, and the stage texture drawn over
// them; only where the display list changed when the window keeps its frames and nothing is scaled.
class OpenGLDirectDisplayContext final : public OpenGLDisplayContext {
public:
    static constexpr int32_t kStageTextureFlags = 0x4840;

    OpenGLDirectDisplayContext(GLDisplayView& view, std::unique_ptr<GLPlatformContext> platform, int32_t width,
                               int32_t height);
    ~OpenGLDirectDisplayContext() override;

    [[nodiscard]] bool initialize() override;
    [[nodiscard]] DisplayListRenderMode displayListRenderMode() const override { return DisplayListRenderMode::Cpu; }
    [[nodiscard]] BitmapSurface* stageSurface() override { return stageTexture_.get(); }
    [[nodiscard]] GLWritableTextureSurface* stageTexture() { return stageTexture_.get(); }
    [[nodiscard]] bool reconfigure(int32_t width, int32_t height) override;
    void releaseResources() override;
    // Direct surfaces are CPU surfaces; a video surface is refused (null).
    [[nodiscard]] std::unique_ptr<BitmapSurface> createSurface(int32_t width, int32_t height, uint32_t format,
                                                               int32_t flags);
    void setSurfacesStale(bool stale) { surfacesStale_ = stale; }

    // No video plane, and a stage texture of transparent black, which changes no pixel blended over.
    [[nodiscard]] bool showsPlaneAlone() override { return videoPlaneCount() == 0 && stageTexture_->holdsNothing(); }
    void drawUnderlay() override;
    void drawStageTexture() override;
    // Draws a rectangle of the stage texture to a rectangle of the window (y down).
    void drawStageRect(bool blend, const GLProjection& projection, const SRECT& source, const SRECT& destination);

private:
    // Only the changed rectangles are redrawn when the window keeps its last frame (retained
    // backing), nothing is scaled and no plane lies under the stage.
    [[nodiscard]] bool redrawsOnlyDirtyRects();

    std::unique_ptr<GLWritableTextureSurface> stageTexture_;
    bool planesDrawn_ = false;
    bool surfacesStale_ = false;
};

}  // namespace lumio
