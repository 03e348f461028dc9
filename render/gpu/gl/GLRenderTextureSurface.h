#pragma once

#include "render/gpu/AcceleratedSurface.h"
#include "render/gpu/IGPURenderInterface.h"
#include "render/gpu/gl/GLTextureSurface.h"

#include <memory>
#include <span>

namespace lumio {

class GLFramebuffer;
class GLRenderTextureSurface;
class IGPURenderInterface;

// A render-texture surface as a target of the GPU render interface: a pass binds the surface's
// framebuffer and its end resolves into the surface's texture.
class GLSurfaceRenderTarget final : public GPURenderTarget {
public:
    explicit GLSurfaceRenderTarget(GLRenderTextureSurface& surface) : surface_(surface) {}
    [[nodiscard]] int32_t width() const override;
    [[nodiscard]] int32_t height() const override;
    [[nodiscard]] bool begin(bool keep) override;
    void end() override;

private:
    GLRenderTextureSurface& surface_;
};

// A texture surface that can also be drawn into: a render pass binds a pooled framebuffer with the
// texture attached (or, for a screen surface, the display context's default target), and its end
// resolves into the texture. Its pixels can be read back, top row first.
//
// A render target is GPU-resident: the texture holds its picture. Its accelerated interface fills
// rectangles with a clear and takes CPU-side rectangle copies: the rows written under a lock are kept
// when it ends and drawn into the texture by the upload that follows, replacing the pixels or
// composited over them; rows that no upload claims are drawn replacing before the next lock, pass
// or sampling bind.
class GLRenderTextureSurface final : public GLTextureSurface, public AcceleratedSurface {
public:
    GLRenderTextureSurface(OpenGLDisplayContext& owner, int32_t width, int32_t height, int32_t flags);
    ~GLRenderTextureSurface() override;

    [[nodiscard]] bool create() override;
    void destroy() override;
    // The framebuffer goes with its names forgotten (detaching the texture would call GL).
    void forget() override;
    [[nodiscard]] bool isValid() const override { return textureName() != 0 || (flags() & kGLSurfaceFlagScreen) != 0; }
    // With a bitmap's pixels in the view (its top row and stride, the surface's size), the first
    // call after create draws them into the texture and later calls leave the texture alone: the
    // surface's own drawing keeps it from then on. With none, the surface describes its own locked
    // pixels as every surface does. A view of other than 32-bit rows at least as long as the
    // surface's is refused.
    [[nodiscard]] bool describePixels(SurfacePixelView& view) override;

    // Starts drawing into the surface (the viewport is the rectangle, or the whole surface).
    [[nodiscard]] bool beginRender(const SRECT* rect, bool cpuRender);
    // Resolves the rectangle (everything without one) into the texture and gives the framebuffer back.
    void endRender(const SRECT* rect);
    // Starts a pass into the surface. When the display context has a GPU render interface, that
    // interface draws the pass: the answer is the interface, and the caller brackets its drawing
    // with the interface's beginTarget and endTarget on renderTarget(). Otherwise the surface's
    // framebuffer is bound with the viewport on the rectangle (surface pixels, y down; the whole
    // surface without one), passProjection() maps those pixels to clip space for the blit
    // programs, and the answer is null; begun tells whether a pass started either way.
    [[nodiscard]] IGPURenderInterface* setRenderTarget(bool cpuRender, const SRECT* rect, bool& begun);
    [[nodiscard]] const std::array<float, 4>& passProjection() const { return passProjection_; }
    [[nodiscard]] GPURenderTarget& renderTarget() { return renderTarget_; }
    // Moves the picture by (x, y) within the region from the origin to (dx, dy) (signed extents,
    // clipped to the surface), as a pass of the GPU render interface that draws a copy of the
    // surface shifted; pixels moved out are lost, those moved into keep their old colours. False
    // without a render interface or a copy texture.
    bool drawSelfShifted(int32_t x, int32_t y, int32_t dx, int32_t dy);
    // Reads a rectangle (GL rows, bottom up) into 32-bit pixels in blue, green, red, alpha order,
    // top row first.
    [[nodiscard]] bool readPixels(uint8_t* destination, int32_t stride, int32_t x, int32_t y, int32_t width,
                                  int32_t height);
    // Copies the rectangle (clipped to the surface) of the surface's framebuffer into the display
    // context's scratch texture at the same place; false when there is no scratch texture.
    [[nodiscard]] bool copyFromFramebuffer(const SRECT& rect);
    // Binds what a pass that samples the surface while drawing into it reads: the second texture.
    void bindForSampling();
    [[nodiscard]] GLuint secondTexture() const { return secondTexture_; }
    [[nodiscard]] bool pendingUpload() const { return pendingUpload_; }
    [[nodiscard]] const std::array<float, 2>& inverseSize() const { return inverseSize_; }

    [[nodiscard]] AcceleratedSurface* accelerated() override {
        return (flags() & (kSurfaceFlagGpuResident | kGLSurfaceFlagScreen)) == kSurfaceFlagGpuResident ? this : nullptr;
    }
    [[nodiscard]] bool hasGpuContext() override;
    bool fill(const SRECT& rect, uint32_t color) override;
    // 1 when the changed rows reached the texture, 0 when there were none or the GPU did not take them.
    int32_t upload(const SRECT& changed, bool merged) override;
    // Draws the kept rows of the last lock inside each rectangle, replacing, and lets them go.
    void drawKeptRowsIn(std::span<const SRECT> rects);

protected:
    [[nodiscard]] bool lockBits() override;
    void commit(uint32_t flags) override;

private:
    [[nodiscard]] bool bindFramebuffer(const SRECT* rect, bool cpuRender);
    // Draws the kept rows of the last lock within `rect` into the texture, and lets them go.
    bool drawKeptRows(const SRECT& rect, bool merged);
    // Uploads the kept rows once and draws them inside each rectangle (clipped to them).
    bool drawKeptParts(std::span<const SRECT> rects, bool merged);
    // Gives the pass's framebuffer back to the display context.
    void releaseFramebuffer();

    std::unique_ptr<uint8_t[]> keptRows_;
    SRECT keptRect_{};

    std::unique_ptr<GLFramebuffer> framebuffer_;
    bool framebufferCpuRender_ = false;
    GLuint secondTexture_ = 0;
    bool ownsSecondTexture_ = false;
    bool pendingUpload_ = false;
    std::array<float, 2> inverseSize_{};
    std::array<float, 4> passProjection_{};
    GLSurfaceRenderTarget renderTarget_{*this};
};

}  // namespace lumio
