#pragma once

#include <memory>
#include <optional>
#include <unordered_map>

#include "display/geom/MATRIX.h"
#include "display/hit/PointerHitTest.h"
#include "display/list/Node3DChain.h"
#include "display/render/GpuTreeRenderer.h"
#include "display/render/RenderWalk.h"

namespace lumio {

class CacheTarget;
class DisplayList;
class MovieNodeContent;
class ProjectedNodeCache;
class RenderSpans;
class SObject;

// The bitmap caches of a movie's display tree in its stage window: a node with a cacheAsBitmap, an
// opaque background or a scroll rectangle that no cached ancestor holds draws through a cache
// target of the window, which keeps its pixels between frames, fills its background and clips it to
// its scroll rectangle. A 3D node draws through a projected cache (its content flat in a bitmap,
// projected through its 3D matrix and perspective). Nodes inside a cached node draw into its cache
// uncached (3D nodes among them projected into the cache). In a frame the GPU render interface draws, caches are placed through it (projected ones
// are not: such frames are rasterised).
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
    bool drawProjected(SObject& node, const ClipContext& own, Rasterizer& raster, RColor* clip) override;
    [[nodiscard]] bool drawsFromBitmap(const SObject& node) const override;
    bool drawThroughCacheOnGpu(SObject& node, const ClipContext& own, IGPURenderInterface& renderer,
                               GpuContentDrawer& content) override;
    [[nodiscard]] std::optional<SPOINT> scrollOffset(const SObject& node) const override;
    [[nodiscard]] std::optional<SRECT> projectedBounds(const SObject& node) const override;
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
    using ProjectedCaches = std::unordered_map<const SObject*, std::unique_ptr<ProjectedNodeCache>>;
    void visit(DisplayList& window, SObject& node, const ClipContext& parent,
               std::unordered_map<const SObject*, std::unique_ptr<NodeCache>>& met, ProjectedCaches& projectedMet);
    [[nodiscard]] const ProjectedNodeCache* projectedOf(const SObject& node) const;
    // The projected caches of a 3D node and of the 3D nodes below it, brought up to date and drawn.
    void visitProjected(SObject& node, const StageProjectionSpace& space, ProjectedCaches& projectedMet);
    void drawProjectedTree(SObject& node, const ClipContext& own, Rasterizer& raster, RColor* clip);

    MovieNodeContent& content_;
    std::unordered_map<const SObject*, std::unique_ptr<NodeCache>> caches_;
    ProjectedCaches projected_;
    // The stage's device matrix of the last bounds pass, under which the caches' offsets lie.
    MATRIX stageMatrix_;
    // The stage's frame in twips, where 3D nodes inside caches are projected from.
    SRECT stageFrame_;
    RenderSpans* spans_ = nullptr;
};

}  // namespace lumio
