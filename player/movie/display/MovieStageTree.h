#pragma once

#include <memory>

#include "player/movie/display/MovieNodeCaches.h"
#include "render/window/StageTree.h"

namespace lumio {

class GpuTreeRenderer;
class MovieNodeContent;
class RenderSpans;
class RenderWalk;
class SObject;

// A stage window's passes over a movie's display tree: the bounds pass is the update walk (its
// dirty rectangles invalidate the window), the draw pass the render walk over the area the
// rasteriser paints, both drawing the nodes' content through MovieNodeContent; cached nodes draw
// through their caches (MovieNodeCaches), brought up to date first. The render walk of
// the last draw pass is kept, since its clip records must outlive the window's paint. Given a GPU
// tree renderer, a frame whose content that renderer can draw goes to the GPU, its cached nodes
// placed from their caches' textures and its 3D nodes projected from theirs.
class MovieStageTree final : public StageTree {
public:
    MovieStageTree(SObject& root, MovieNodeContent& content);
    ~MovieStageTree() override;
    MovieStageTree(const MovieStageTree&) = delete;
    MovieStageTree& operator=(const MovieStageTree&) = delete;

    // The cached nodes' caches, before the bounds pass.
    void cacheBoundsPass(DisplayList& window, const MATRIX& stageMatrix) override;
    void boundsPass(DisplayList& window, const MATRIX& stageMatrix) override;
    // Vector content for a GPU surface is not drawn here: the software walk draws everything.
    void drawPass(DisplayList& window, Rasterizer& raster, const MATRIX& stageMatrix, const SRECT* clipRegion,
                  bool gpuVector) override;
    [[nodiscard]] bool drawsOnGpu(int32_t stencilLevels) override;
    [[nodiscard]] bool showsContent() const override;
    void gpuDrawPass(DisplayList& window, IGPURenderInterface& renderer, const MATRIX& stageMatrix,
                     const SRECT& area) override;
    // The renderer of the GPU draw pass (null: every frame is rasterised); it outlives the tree.
    void setGpuRenderer(GpuTreeRenderer* renderer) { gpuRenderer_ = renderer; }
    // Where the draw pass times each node's update while it records (null: nowhere); it outlives the tree.
    void setRenderSpans(RenderSpans* spans) {
        spans_ = spans;
        caches_.setRenderSpans(spans);
    }
    [[nodiscard]] uint64_t rasterisedNodeCount() const override;
    void freeRenderCaches() override;
    void invalidateRoot() override;
    // The node the window's focus rectangle is drawn around (null: none), set by the player each
    // frame before the window renders.
    void setFocusNode(SObject* node) { focusNode_ = node; }
    // The active cache of the focus node's nearest cached ancestor.
    [[nodiscard]] CacheTarget* focusTarget(SPOINT& originSum) override;
    // The caches the last passes placed, for the hit tests.
    [[nodiscard]] const MovieNodeCaches& caches() const { return caches_; }

private:
    SObject& root_;
    MovieNodeContent& content_;
    MovieNodeCaches caches_;
    std::unique_ptr<RenderWalk> lastWalk_;
    SObject* focusNode_ = nullptr;
    GpuTreeRenderer* gpuRenderer_ = nullptr;
    RenderSpans* spans_ = nullptr;
};

}  // namespace lumio
