#pragma once

#include "render/gpu/gl/GLBlitPrograms.h"
#include "render/gpu/gl/LayerGPUContext.h"
#include "render/gpu/gl/GLTelemetrySink.h"
#include "render/window/WindowView.h"

#include <array>
#include <memory>

namespace lumio {

class GLScreenSurface;

// The display context of the CPU render mode: the rasteriser paints a 32-bit memory surface, the
// last unlock uploads the changed rows into a texture, and present draws that texture over the whole
// layer with a blit program and presents the layer, as the span ".rend.screen" of the player's
// telemetry.
class GLScreenContext final : public DisplayContext {
public:
    // The creation flags of the screen surface.
    static constexpr int32_t kScreenSurfaceFlags = 0x4900;

    // Null when the layer cannot be set up at that size.
    [[nodiscard]] static std::unique_ptr<GLScreenContext> create(GLLayerHost& host, GLTelemetrySink& telemetry,
                                                               int32_t width, int32_t height);
    ~GLScreenContext() override;

    [[nodiscard]] BitmapSurface* windowSurface() override;
    [[nodiscard]] bool resize(int32_t width, int32_t height);
    void present();

    [[nodiscard]] int32_t textureWidth() const { return textureWidth_; }
    [[nodiscard]] int32_t textureHeight() const { return textureHeight_; }
    // The texture coordinates of the content's far corner.
    [[nodiscard]] std::array<float, 2> contentTexCoords() const;
    [[nodiscard]] LayerGPUContext& platform() { return *platform_; }

private:
    GLScreenContext(GLLayerHost& host, GLTelemetrySink& telemetry);
    [[nodiscard]] bool setUp(int32_t width, int32_t height);
    friend class GLScreenSurface;
    void uploadRows(const uint8_t* pixels, int32_t rowBytes, int32_t ymin, int32_t ymax);

    GLLayerHost& host_;
    GLTelemetrySink& telemetry_;
    std::unique_ptr<LayerGPUContext> platform_;
    GPUResourceOwner resources_;
    std::unique_ptr<GLBlitPrograms> programs_;
    std::unique_ptr<GLScreenSurface> screenSurface_;
    GLuint texture_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t textureWidth_ = 0;
    int32_t textureHeight_ = 0;
};

}  // namespace lumio
