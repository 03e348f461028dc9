#pragma once

#include <memory>
#include <optional>
#include <unordered_map>

#include "base/geom/MATRIX.h"
#include "display/hit/PointerHitTest.h"
#include "display/list/Node3DChain.h"
#include "display/render/GpuTreeRenderer.h"
#include "display/render/RenderWalk.h"
#include "render/window/CacheTarget.h"

namespace lumio {

class DisplayList;
class MovieNodeContent;
class ProjectedNodeCache;
class RenderSpans;
class RenderTarget;
class SObject;

// The content bounds of a cached node (its subtree's, and the filtered pictures' below it) as the
// walk for an ancestor cache's bounds met them, under the matrix it met the node with: the node's own
// cache takes them moved to its matrix rather than walking its subtree again, so that nested caches
// are measured in one walk a pass.
struct MetContentBounds {
    MATRIX matrix;
    SRECT bounds;
};

// The bitmap caches of a movie's display tree in its stage window: a node with a cacheAsBitmap, an
// opaque background, a scroll rectangle or filters draws through a cache target, which keeps its
// pixels between frames, fills its background, clips it to its scroll rectangle and runs its
// filters. A cached node inside a cached node has a target of its own in the pixels of the cache it
// is drawn into, redrawn only when its own content changes. Below a mask or a blend layer only
// filters get a cache, placed there as a bitmap under the clip and layers. A 3D node draws through a
// projected cache (its content flat in a bitmap, projected through its 3D matrix and perspective),
// inside the clips, masks and layers around it; 3D nodes inside a cached node are projected into
// that cache. In a frame the GPU render interface draws, the caches on the stage's own target are
// placed through it, the projected ones as textured polygons.
class MovieNodeCaches final : public GpuCachedNodeDrawer {
public:
    explicit MovieNodeCaches(MovieNodeContent& content);
    ~MovieNodeCaches() override;
    MovieNodeCaches(const MovieNodeCaches&) = delete;
    MovieNodeCaches& operator=(const MovieNodeCaches&) = delete;

    // The cached-surface bounds pass from the root: every cached node visible on the stage brings its
    // cache's geometry up to date under its device matrix; the caches of nodes no longer met go.
    void boundsPass(DisplayList& window, SObject& root, const MATRIX& stageMatrix);
    // Where the drawing of a cache's content times each node's update while it records (null:
    // nowhere); it outlives the caches.
    void setRenderSpans(RenderSpans* spans) { spans_ = spans; }
    // Composites the node's cache, when the last bounds pass gave it one.
    bool drawThroughCache(SObject& node, const ClipContext& own, Rasterizer& raster) override;
    bool drawFilteredInside(SObject& node, const ClipContext& own, Rasterizer& raster, RColor* clip,
                            BlendStack* layers) override;
    bool drawProjected(SObject& node, const ClipContext& own, Rasterizer& raster, RColor* clip,
                       BlendStack* layers) override;
    [[nodiscard]] bool drawsFromBitmap(const SObject& node) const override;
    bool drawThroughCacheOnGpu(SObject& node, const ClipContext& own, IGPURenderInterface& renderer,
                               GpuContentDrawer& content) override;
    bool drawFilteredInsideOnGpu(SObject& node, const ClipContext& own, IGPURenderInterface& renderer,
                                 GpuContentDrawer& content) override;
    [[nodiscard]] bool drawsProjected(const SObject& node) const override { return projectedOf(node) != nullptr; }
    bool drawProjectedOnGpu(SObject& node, const ClipContext& own, IGPURenderInterface& renderer,
                            GpuContentDrawer& content) override;
    [[nodiscard]] std::optional<SPOINT> scrollOffset(const SObject& node) const override;
    [[nodiscard]] std::optional<SRECT> projectedBounds(const SObject& node) const override;
    [[nodiscard]] std::optional<SRECT> drawnBounds(SObject& node, const MATRIX& matrix, int32_t factor) override;
    // The node's cache at a point of the main target (supersampled pixels), as the last bounds pass
    // placed it; none when the node draws through no cache.
    [[nodiscard]] std::optional<CachedSurfaceHit> surfaceAt(const SObject& node, const SPOINT& point,
                                                            bool ignoreBounds) const;
    void clear();
    // Whether the last bounds pass left no node drawing through a projected cache.
    [[nodiscard]] bool noneProjected() const { return projected_.empty(); }
    // The cache target the node draws through, as the last bounds pass left it; null when none.
    [[nodiscard]] CacheTarget* targetOf(const SObject& node) const;

private:
    class CacheProjections;
    class NodeCache;
    struct ClipProbe;
    using CarriedBounds = std::unordered_map<const SObject*, MetContentBounds>;
    using ProjectedCaches = std::unordered_map<const SObject*, std::unique_ptr<ProjectedNodeCache>>;
    using MetCaches = std::unordered_map<const SObject*, std::unique_ptr<NodeCache>>;
    // Where the render walk meets a node: the target it draws the node into (the stage's, or a cached
    // ancestor's picture), whether below a mask or blend layer, and whether inside a clip layer's
    // bracket whose clip has shapes (where it composites no cache either).
    struct WalkPlace {
        RenderTarget* drawnInto = nullptr;
        bool offPath = false;
        bool clipped = false;
    };
    // Brings the caches of node's subtree up to date, the node met by the walk at place.
    void visit(DisplayList& window, SObject& node, const ClipContext& parent, const WalkPlace& place, MetCaches& met,
               ProjectedCaches& projectedMet);
    // Visits node's children under its content context, each at the place the walk meets it: the
    // siblings in the bracket of a clip layer with shapes inside that clip.
    void visitChildren(DisplayList& window, SObject& node, const ClipContext& content, const WalkPlace& place,
                       MetCaches& met, ProjectedCaches& projectedMet);
    // The node's content bounds under matrix as this pass's walk for an ancestor cache measured
    // them, when they can be moved there (same linear part, moved on the factor grid).
    [[nodiscard]] std::optional<SRECT> carriedBounds(const SObject& node, const MATRIX& matrix, int32_t factor) const;
    // The node's cache when it is drawn into drawnInto (the stage's target, or a cache's), under its
    // own context, else null.
    [[nodiscard]] NodeCache* cacheDrawnInto(RenderTarget* drawnInto, const SObject& node, const ClipContext& own) const;
    bool drawThroughCacheInto(RenderTarget* drawnInto, SObject& node, const ClipContext& own, Rasterizer& raster);
    bool drawFilteredInsideInto(RenderTarget* drawnInto, SObject& node, const ClipContext& own, Rasterizer& raster,
                                RColor* clip, BlendStack* layers);
    // The node's target when it is drawn into the stage's own target (not nested in another cache).
    [[nodiscard]] CacheTarget* stageLevelTargetOf(const SObject& node) const;
    [[nodiscard]] const ProjectedNodeCache* projectedOf(const SObject& node) const;
    // The target a GPU frame draws into now: the stage's, or the cache whose picture it draws.
    [[nodiscard]] RenderTarget* gpuDrawnInto() const { return gpuDrawnInto_ != nullptr ? gpuDrawnInto_ : mainTarget_; }
    // How the GPU frame draws the cached node's content, own being the node's own context: in place,
    // and into the cache's picture when the pass draws the content whole (the caches nested in it
    // are then drawn into that picture).
    [[nodiscard]] CacheTarget::GpuContentDraw gpuContentOf(SObject& node, CacheTarget& target, const ClipContext& own,
                                                           GpuContentDrawer& content);
    // The projected caches of a 3D node and of the 3D nodes below it, brought up to date and drawn.
    void visitProjected(SObject& node, const StageProjectionSpace& space, ProjectedCaches& projectedMet);
    void drawProjectedTree(SObject& node, const ClipContext& own, Rasterizer& raster, RColor* clip, BlendStack* layers);

    MovieNodeContent& content_;
    MetCaches caches_;
    ProjectedCaches projected_;
    // The stage's device matrix of the last bounds pass, under which the caches' offsets lie.
    MATRIX stageMatrix_;
    // The stage's frame in twips, where 3D nodes inside caches are projected from.
    SRECT stageFrame_;
    // The window's view scale at the last bounds pass, which filters reach by.
    double viewScale_ = 1.0;
    // The stage's own target at the last bounds pass.
    RenderTarget* mainTarget_ = nullptr;
    // The cache whose picture a GPU frame draws now (null: the stage's target).
    RenderTarget* gpuDrawnInto_ = nullptr;
    RenderSpans* spans_ = nullptr;
    std::unique_ptr<ClipProbe> clipProbe_;
    CarriedBounds carried_;
};

}  // namespace lumio
