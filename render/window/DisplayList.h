#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/geom/ColorTransform.h"
#include "base/geom/MATRIX.h"
#include "base/geom/SRECT.h"
#include "render/window/ContentsScale.h"
#include "render/window/DirtyRectList.h"
#include "render/window/RenderTarget.h"
#include "render/window/StageScaling.h"

namespace lumio {

class DisplayContext;
class GpuRenderInterface;
class RColor;
class REdgeList;
class StageTree;
class WindowPlayer;
class WindowView;

// One stage window: the tree it shows, the stage-to-device matrix (twips to supersampled device
// pixels), the background, the view and display context it is shown through, and the main render
// target whose surface the tree is painted into. Each frame it brings bounds and caches up to
// date, repaints only its dirty rectangles and hands them to the view's compositor.
class DisplayList {
public:
    static constexpr uint32_t kNoBackground = 0xffffffffu;
    // Compositor rectangles and stage-video planes a frame handles at most.
    static constexpr int32_t kMaxPlanes = 128;

    // The player that owns the window (may be null in tests) and the rasteriser host it paints with.
    explicit DisplayList(WindowPlayer* player, RasterHost* host = nullptr);
    ~DisplayList();
    DisplayList(const DisplayList&) = delete;
    DisplayList& operator=(const DisplayList&) = delete;

    // Neighbours.
    void setTree(StageTree* tree);
    [[nodiscard]] StageTree* tree() const { return tree_; }
    void setView(WindowView* view) { view_ = view; }
    [[nodiscard]] WindowView* view() const { return view_; }
    // Stores the context and gives the main target the context's window surface.
    void setDisplayContext(DisplayContext* context);
    [[nodiscard]] DisplayContext* displayContext() const { return displayContext_; }
    // The context's render interface; null when the player is forced to software or there is none.
    [[nodiscard]] GpuRenderInterface* gpuRenderInterface() const;
    [[nodiscard]] WindowPlayer* player() const { return player_; }
    // The main target takes the player from now on.
    void bindRootPlayer();

    [[nodiscard]] RenderTarget& mainTarget() { return *mainTarget_; }
    [[nodiscard]] Rasterizer& raster() { return mainTarget_->raster(); }
    // The supersampling factor of this window's rasteriser.
    [[nodiscard]] int32_t antialiasScale() const { return mainTarget_->factor(); }
    [[nodiscard]] const MATRIX& stageMatrix() const { return stageMatrix_; }

    // Background: applied when priority is -1 or above the stored one; a changed colour
    // invalidates the whole stage. Priority -1 leaves the stored priority as it is.
    void setBackgroundColor(uint32_t color, int32_t priority);
    [[nodiscard]] uint32_t backgroundColor() const { return backgroundColor_; }

    // Invalidation.
    void invalidateAll();
    void invalidateRect(const SRECT& rect);
    void requestCalc() { needsCalc = true; }
    // Full invalidation after a change of the stage matrix.
    void invalidateEverything();

    // Recomputes the stage matrix from the frame (twips), the view rectangle (pixels), the
    // anti-aliasing shift and the layout flags; a change invalidates everything.
    void setStageMatrix(const SRECT& frame, const SRECT& view, int32_t shift, uint32_t flags);
    // The stage's frame (twips) the stage matrix was last computed from; 500 x 500 pixels before.
    [[nodiscard]] const SRECT& stageFrame() const { return stageFrame_; }
    // The rasteriser flags the stage matrix set: bit 0 anti-aliasing on, bit 2 rasterFlag4.
    [[nodiscard]] uint32_t rasterFlags() const { return rasterFlags_; }
    [[nodiscard]] uint8_t rasterQuality() const { return rasterQuality_; }

    // The frame.
    void render();
    // The frame's statistics close, once the frame was drawn (whatever way its rectangles went):
    // what the passes since the last close rasterised becomes the last frame's.
    void closeFrameStatistics();
    // The nodes whose own content the rasteriser drew for the last frame closed (its cache bitmaps
    // and the bitmaps the GPU pass paints included): 0 for a frame the GPU drew whole.
    [[nodiscard]] uint64_t lastFrameRasterisedNodes() const { return lastFrameRasterised_; }
    void calculate();
    void renderRects(const SRECT* rects, int32_t count);
    // Calculates, then hands out the compositor rectangles (at most 4) after adding the main
    // target's dirty rectangles to them; returns the count.
    int32_t takeCompositorDirty(SRECT out[DirtyRectList::kCapacity]);
    void addCompositorDirty(const SRECT& rect);
    [[nodiscard]] const DirtyRectList& compositorDirty() const { return compositorDirty_; }
    // The view empties the list after consuming it.
    void clearCompositorDirty() { compositorDirty_.clear(); }
    void collectGpuVectorRects();
    [[nodiscard]] const std::vector<SRECT>& gpuVectorDirty() const { return gpuVectorDirty_; }
    void updateScaleListeners(Rasterizer& raster, const ColorTransform& colorTransform);
    void freeRenderCaches();
    // The view scale (device scale of the stage matrix without the factor, times 20).
    void viewScaleOf(double& x, double& y) const;

    // Adds the focus rectangle's four bars (3 × factor thick, opaque yellow) to the target's
    // rasteriser when a focus rectangle is set and the focus node is drawn into that target (the
    // main one, or the cache target the tree names, the rectangle moved by the caches' origins);
    // the edges live until the frame's decorations are released.
    bool drawFocusRect(RenderTarget& target);
    // Adds a one-pixel outline of the rectangle (supersampled pixels) in the colour.
    void drawRedrawOutline(uint32_t argb, const SRECT& rect);

    // Window state.
    bool transparent = false;
    bool matrixLocked = false;
    bool antialiasOff = false;
    bool rasterFlag4 = false;
    bool clipDrawing = false;
    bool clipDrawingForKind = false;
    // Text fields in the device's own fonts may be drawn with them straight into the window's
    // surface; off, they are painted from their edges by the rasteriser with everything else.
    bool deviceFontText = true;
    uint32_t suppressCaching = 0;
    bool needsCalc = false;
    bool rendering = false;
    bool gpuVectorPending = false;
    uint32_t flags = 0;
    float viewScale = 1.0f;
    ContentsScale contentsScale;
    float letterboxScale = 1.0f;
    int32_t letterboxX = 0;
    int32_t letterboxY = 0;
    uint32_t redrawRegionColor = 0xffff0000u;
    // The focus rectangle in the main target's supersampled pixels (empty: none).
    SRECT focusRect;
    bool stageFocusRect = true;
    // When set, clips every cache target's update bounds.
    const SRECT* clipOfUpdates = nullptr;

private:
    void addRectangleFrame(REdgeList& edges, RColor& fill, const SRECT& rect, int32_t thickness);
    void paintRectsCpu(const SRECT& bounds, const SRECT* rects, int32_t count);
    void setRasterBackground(const SRECT& bounds);
    void releaseDecorations();
    // The rectangles (device pixels) drawn by the tree straight through the GPU render interface;
    // false, with nothing drawn, when the tree or the interface cannot draw this frame.
    bool renderRectsOnGpu(GpuRenderInterface& gpu, const SRECT* rects, int32_t count);

    WindowPlayer* player_;
    StageTree* tree_ = nullptr;
    // The tree's rasterised-node count at the last close of a frame's statistics, and that frame's share.
    uint64_t rasterisedAtFrameEnd_ = 0;
    uint64_t lastFrameRasterised_ = 0;
    WindowView* view_ = nullptr;
    DisplayContext* displayContext_ = nullptr;
    std::unique_ptr<RenderTarget> mainTarget_;
    MATRIX stageMatrix_;
    SRECT stageFrame_{0, 10000, 0, 10000};
    uint32_t backgroundColor_ = kNoBackground;
    int32_t backgroundPriority_ = 0;
    uint32_t rasterFlags_ = 0;
    uint8_t rasterQuality_ = 0;
    DirtyRectList compositorDirty_;
    std::vector<SRECT> gpuVectorDirty_;
    double lastViewScaleX_ = 0.0;
    double lastViewScaleY_ = 0.0;

    // Per-frame decoration records (focus bars, redraw outline), freed after painting.
    struct Decoration;
    std::vector<std::unique_ptr<Decoration>> decorations_;
};

}  // namespace lumio
