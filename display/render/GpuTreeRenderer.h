#pragma once

#include "base/geom/SRECT.h"
#include "display/render/RenderWalk.h"

namespace lumio {

class IGPURenderInterface;
class RenderContentSource;
class RenderSpans;
class SObject;
struct ClipContext;

// Draws a node's content (its own and its children's) under a context, as the GPU draw pass does:
// in place, or into a cache's picture (the renderer's current target).
class GpuContentDrawer {
public:
    virtual ~GpuContentDrawer() = default;
    virtual void drawContent(SObject& node, const ClipContext& own) = 0;
    // Whether the pass draws the node's content whole on the GPU, the caches below it aside, so that
    // its cache's picture need not be rasterised.
    [[nodiscard]] virtual bool drawsContentOnGpu(const SObject& node) = 0;
    // The content drawn into a picture of so many target pixels: nothing of it is culled by the
    // area the frame updates, and no clip, mask or layer of the frame reaches into it.
    virtual void drawContentIntoPicture(SObject& node, const ClipContext& own, const SRECT& pixels) = 0;
};

// The stage's caches as the GPU draw pass meets them: a cached node's cache is brought up to date
// and its picture placed through the GPU render interface, or, without a cache bitmap, its content
// drawn by the pass inside its scroll rectangle over its opaque background.
class GpuCachedNodeDrawer : public CachedNodeDrawer {
public:
    // Whether the node's picture comes from its cache bitmap, so that the pass never draws its
    // content itself.
    [[nodiscard]] virtual bool drawsFromBitmap(const SObject& node) const = 0;
    // Draws node, under its own context, through its cache; false when it has none.
    virtual bool drawThroughCacheOnGpu(SObject& node, const ClipContext& own, IGPURenderInterface& renderer,
                                       GpuContentDrawer& content) = 0;
    // Off the cache path (in a clip bracket, under a mask or in a blend layer) places a filtered
    // node's cache, under its own context, inside the stencil levels and layers the renderer has
    // open; false when it has none or it could not be placed.
    virtual bool drawFilteredInsideOnGpu(SObject& node, const ClipContext& own, IGPURenderInterface& renderer,
                                         GpuContentDrawer& content) = 0;
    // Whether the node is a 3D node with a projected cache of its own.
    [[nodiscard]] virtual bool drawsProjected(const SObject& node) const = 0;
    // Draws a 3D node, under its own context, through its projected cache with the 3D nodes below
    // it, inside the stencil levels and layers the renderer has open; false when it has none.
    virtual bool drawProjectedOnGpu(SObject& node, const ClipContext& own, IGPURenderInterface& renderer,
                                    GpuContentDrawer& content) = 0;
    // The device bounds (units at the factor a pixel) of everything node's subtree draws under
    // matrix (applied to its own content): its content, the 3D nodes' projections, and the pictures of
    // the filtered nodes, the node's own, as far as their filters reach; none when a filter refuses.
    [[nodiscard]] virtual std::optional<SRECT> drawnBounds(SObject& node, const MATRIX& matrix, int32_t factor) = 0;
};

// Draws a display tree through the GPU render interface in place of the rasteriser, for a stage
// window whose frames the interface draws. The renderer of the movie's characters implements it.
class GpuTreeRenderer {
public:
    virtual ~GpuTreeRenderer() = default;
    // Whether every visible node below root shows content the GPU draw can give, the nodes drawn from
    // cache bitmaps aside, and its clips nest within the target's stencil levels; when not, the frame
    // is rasterised.
    [[nodiscard]] virtual bool canRender(const SObject& root, const GpuCachedNodeDrawer* caches,
                                         int32_t stencilLevels) = 0;
    // Draws root under the stage context inside the area (target pixels) of the frame begun, cached
    // nodes through the caches when given; content gives the bounds scaling grids are laid over. Each
    // node's update is timed in spans when given.
    virtual void render(SObject& root, IGPURenderInterface& renderer, const ClipContext& stage, const SRECT& area,
                        GpuCachedNodeDrawer* caches, RenderContentSource& content, RenderSpans* spans) = 0;
};

}  // namespace lumio
