#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/geom/SRECT.h"

namespace lumio {

class BitmapFilter;
class BitmapSurface;
class GpuRenderInterface;
class IGPURenderInterface;

// A stage-video plane of a view: drawn below the stage where the window leaves its rectangle out.
struct StageVideoPlane {
    bool visible = false;
    SRECT rect;  // device pixels
};

// The platform view a stage window is shown in. Defaults describe a plain view without planes,
// overlays or a client surface.
class WindowView {
public:
    virtual ~WindowView() = default;

    // The drawable rectangle in device pixels.
    [[nodiscard]] virtual SRECT viewRect() const = 0;
    [[nodiscard]] virtual bool isFullScreen() const { return false; }
    // Sets the redraw flag; with full the whole window is to be repainted.
    virtual void invalidate(bool /*full*/) {}
    // A surface of the view (null when it cannot make one); the caller owns it.
    [[nodiscard]] virtual std::unique_ptr<BitmapSurface> createSurface(int32_t width, int32_t height, uint32_t format,
                                                                       int32_t flags) = 0;
    [[nodiscard]] virtual int32_t stageVideoPlaneCount() const { return 0; }
    [[nodiscard]] virtual StageVideoPlane stageVideoPlane(int32_t /*index*/) const { return {}; }
    [[nodiscard]] virtual bool hasOverlayLayer() const { return false; }
    // The client's full surface rectangle (letterboxing); empty when it has none.
    [[nodiscard]] virtual SRECT clientFullSurfaceRect() const { return SRECT{}; }
    // The anti-aliasing factor changed: the view resets its GPU resources.
    virtual void antialiasFactorChanged() {}
    // The visible region compositor rectangles are clipped to; false when the view reports none.
    [[nodiscard]] virtual bool visibleRegion(SRECT& /*out*/) const { return false; }
    // The software presenter of the CPU path: prepared before a paint, released (and presenting)
    // after it.
    virtual void prepareSoftwarePresenter() {}
    virtual void presentSoftware() {}
};

// The GPU render calls of a stage window, which a display context that draws the display list on
// the GPU answers.
class GpuRenderInterface {
public:
    virtual ~GpuRenderInterface() = default;
    virtual void beginGpuWork() {}
    // Begins drawing the window into its surface: the rectangles (device pixels) are cleared to the
    // background (ARGB; transparent black for a transparent window); false when it refuses.
    virtual bool beginDrawing(BitmapSurface& surface, const SRECT* rects, int32_t count, uint32_t background,
                              int32_t factor) = 0;
    virtual void endDrawing(BitmapSurface& surface) = 0;
    // The render interface a tree that can draw on the GPU draws the window's frames through,
    // between beginDrawing and endDrawing; null when the window is always rasterised.
    [[nodiscard]] virtual IGPURenderInterface* displayListRenderer() { return nullptr; }
    virtual void endGlyphFrame() {}
    // Whether the window's target is kept single-sampled until a frame shows content (on a device
    // that anti-aliases edges in its shaders: content those cannot anti-alias).
    [[nodiscard]] virtual bool holdsSamples() const { return false; }
    // Before a frame is drawn: when its tree shows content (or the window composites planes), a
    // target kept single-sampled takes the samples its quality asks for; on a device that
    // anti-aliases edges in its shaders, only once a frame drew edges they do not. True when the
    // target changed: the frame is then drawn whole.
    virtual bool takeContentSamples(bool /*treeShowsContent*/) { return false; }
    // After a frame is drawn single-sampled: whether it drew edges the shaders do not anti-alias,
    // so that the next frame takes the samples and draws the window whole.
    [[nodiscard]] virtual bool wantsContentSamples() { return false; }
    // Filters a cache: the whole chain over the source rectangle of the locked cache surface into the
    // destination rectangle of the locked filter surface, output pixel p taking source pixel
    // p - reach (the chain's growth up and to the left); false when the GPU cannot, and the cache is
    // filtered on the CPU.
    virtual bool applyFilters(const std::vector<const BitmapFilter*>& /*filters*/, BitmapSurface& /*source*/,
                              const SRECT& /*sourceRect*/, BitmapSurface& /*destination*/,
                              const SRECT& /*destinationRect*/, int32_t /*reachX*/, int32_t /*reachY*/) {
        return false;
    }
};

// The view's GPU compositing front: the window surface, the render interface query and the frame
// bracket. The default context hands out no render interface and lets every frame draw.
class DisplayContext {
public:
    virtual ~DisplayContext() = default;

    [[nodiscard]] virtual BitmapSurface* windowSurface() = 0;
    [[nodiscard]] virtual GpuRenderInterface* renderInterface() { return nullptr; }
    // Whether this frame may be drawn at the factor.
    [[nodiscard]] virtual bool beginFrame(int32_t /*factor*/) { return true; }
    // The rectangle still to be presented (empty when nothing is pending).
    virtual void setPendingDirty(const SRECT& /*rect*/) {}
    virtual void endFrame() {}
    // 1 when the window composites vector content over GPU planes.
    [[nodiscard]] virtual int32_t compositionKind() const { return 0; }
    // The factor and painted rectangle (device pixels) of the last software paint.
    virtual void recordSoftwarePaint(int32_t /*factor*/, const SRECT& /*painted*/) {}
};

}  // namespace lumio
