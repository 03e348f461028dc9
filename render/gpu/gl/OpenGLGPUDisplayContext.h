#pragma once

#include "render/gpu/gl/GLRenderTextureSurface.h"
#include "render/gpu/gl/GpuWindowRenderer.h"
#include "render/gpu/gl/OpenGLDisplayContext.h"

#include <array>
#include <memory>

namespace lumio {

// The "gpu" kind: the display list is drawn by the GL render interface straight into the default
// target; its stage surface is a texture the interface draws to the screen. The render interface
// comes from the factory the renderer's layer installs (see gpuRenderer()).
class OpenGLGPUDisplayContext final : public OpenGLDisplayContext {
public:
    static constexpr int32_t kStageTextureFlags = 0x4800;

    OpenGLGPUDisplayContext(GLDisplayView& view, std::unique_ptr<GLPlatformContext> platform, int32_t width,
                            int32_t height);
    ~OpenGLGPUDisplayContext() override;

    [[nodiscard]] DisplayListRenderMode displayListRenderMode() const override { return DisplayListRenderMode::Gpu; }
    [[nodiscard]] BitmapSurface* stageSurface() override { return stageTexture_.get(); }
    // The stage window's GPU calls, while a GPU render interface can be had.
    [[nodiscard]] GpuRenderInterface* renderInterface() override {
        return gpuRenderer() != nullptr ? &windowRenderer_ : nullptr;
    }
    [[nodiscard]] bool reconfigure(int32_t width, int32_t height) override;
    void releaseResources() override;
    bool compositePlanes() override;
    // A render-target texture; a CPU surface when flag 0x100 asks for one or the texture cannot be
    // made; null for video surfaces and sizes beyond the texture limit.
    [[nodiscard]] std::unique_ptr<BitmapSurface> createSurface(int32_t width, int32_t height, uint32_t format,
                                                               int32_t flags);
    void setSurfacesStale(bool stale) { surfacesStale_ = stale; }

    // Grows the shared copy texture to at least width x height (each dimension only grows).
    void ensureScratchTexture(int32_t width, int32_t height);
    [[nodiscard]] GLuint scratchTexture() const { return scratchTexture_; }
    [[nodiscard]] GLuint scratchTextureFor(int32_t width, int32_t height) override {
        ensureScratchTexture(width, height);
        return scratchTexture_;
    }
    [[nodiscard]] int32_t scratchWidth() const { return scratchWidth_; }
    [[nodiscard]] int32_t scratchHeight() const { return scratchHeight_; }

private:
    std::unique_ptr<GLRenderTextureSurface> stageTexture_;
    GpuWindowRenderer windowRenderer_{*this};
    GLuint scratchTexture_ = 0;
    std::array<float, 2> scratchInverseSize_{};
    int32_t scratchWidth_ = 0;
    int32_t scratchHeight_ = 0;
    bool surfacesStale_ = false;
};

}  // namespace lumio
