#pragma once

#include "render/gpu/IGPURenderInterface.h"
#include "render/window/WindowView.h"

#include <cstdint>
#include <vector>

namespace lumio {

class OpenGLDisplayContext;

// The view's default target, as the display context binds it for a frame.
class GLScreenTarget final : public GPURenderTarget {
public:
    explicit GLScreenTarget(OpenGLDisplayContext& device) : device_(device) {}
    [[nodiscard]] int32_t width() const override;
    [[nodiscard]] int32_t height() const override;
    [[nodiscard]] bool begin(bool keep) override;
    void end() override {}

private:
    OpenGLDisplayContext& device_;
};

// The stage window's GPU render calls carried onto the display context's GPU render interface: a
// window frame is one target frame on the view's default target, cleared to the background in the
// dirty rectangles, with the context's planes composited over the background, and drawn at the
// window's anti-aliasing factor.
class GpuWindowRenderer final : public GpuRenderInterface {
public:
    explicit GpuWindowRenderer(OpenGLDisplayContext& device) : device_(device), screen_(device) {}

    void beginGpuWork() override;
    bool beginDrawing(BitmapSurface& surface, const SRECT* rects, int32_t count, uint32_t background,
                      int32_t factor) override;
    void endDrawing(BitmapSurface& surface) override;
    [[nodiscard]] IGPURenderInterface* displayListRenderer() override;
    void endGlyphFrame() override;
    [[nodiscard]] bool holdsSamples() const override;
    bool takeContentSamples(bool treeShowsContent) override;
    [[nodiscard]] bool wantsContentSamples() override;
    bool applyFilters(const std::vector<const BitmapFilter*>& filters, BitmapSurface& source, const SRECT& sourceRect,
                      BitmapSurface& destination, const SRECT& destinationRect, int32_t reachX, int32_t reachY) override;

private:
    // The device anti-aliases edges in its shaders while the target holds one sample a pixel.
    [[nodiscard]] bool shadesEdges() const;

    OpenGLDisplayContext& device_;
    GLScreenTarget screen_;
    IGPURenderInterface* drawing_ = nullptr;  // the interface of the frame begun, until it ends
    // A frame the rasteriser paints into the stage texture (locked when the frame began), which
    // is then drawn onto the cleared rectangles.
    bool rasterised_ = false;
    std::vector<SRECT> rects_;
};

}  // namespace lumio
