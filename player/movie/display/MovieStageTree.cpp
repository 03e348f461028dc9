#include "player/movie/display/MovieStageTree.h"

#include "display/list/SObject.h"
#include "display/render/GpuTreeRenderer.h"
#include "display/render/RenderSpans.h"
#include "display/render/RenderWalk.h"
#include "display/render/UpdateWalk.h"
#include "player/movie/display/MovieNodeContent.h"
#include "render/software/Rasterizer.h"
#include "render/window/CacheTarget.h"
#include "render/window/DisplayList.h"

namespace lumio {

MovieStageTree::MovieStageTree(SObject& root, MovieNodeContent& content)
    : root_(root), content_(content), caches_(content) {}

MovieStageTree::~MovieStageTree() = default;

void MovieStageTree::cacheBoundsPass(DisplayList& window, const MATRIX& stageMatrix) {
    caches_.boundsPass(window, root_, stageMatrix);
}

void MovieStageTree::boundsPass(DisplayList& window, const MATRIX& stageMatrix) {
    UpdateWalk update(content_, [&window](const SRECT& dirty) { window.invalidateRect(dirty); }, &caches_);
    update.updateTree(root_, stageMatrix);
}

void MovieStageTree::drawPass(DisplayList& window, Rasterizer& raster, const MATRIX& stageMatrix,
                              const SRECT* /*clipRegion*/, bool gpuVector) {
    if (gpuVector) return;
    // The rasteriser's clip is the area being painted, in the stage matrix's device units.
    lastWalk_ = std::make_unique<RenderWalk>(content_, raster, raster.clip(), &caches_);
    lastWalk_->recordSpans(whileRecording(spans_));
    lastWalk_->drawTextDirectly(window.deviceFontText);
    lastWalk_->fillSolidRectanglesDirectly(true);
    ClipContext stage;
    stage.matrix = stageMatrix;
    lastWalk_->renderNode(root_, stage, nullptr);
}

bool MovieStageTree::drawsOnGpu(int32_t stencilLevels) {
    return gpuRenderer_ != nullptr && gpuRenderer_->canRender(root_, &caches_, stencilLevels);
}

void MovieStageTree::gpuDrawPass(DisplayList& /*window*/, IGPURenderInterface& renderer, const MATRIX& stageMatrix,
                                 const SRECT& area) {
    ClipContext stage;
    stage.matrix = stageMatrix;
    gpuRenderer_->render(root_, renderer, stage, area, &caches_, content_, whileRecording(spans_));
}

uint64_t MovieStageTree::rasterisedNodeCount() const { return content_.rasterisedNodeCount(); }

void MovieStageTree::freeRenderCaches() {
    lastWalk_.reset();
    caches_.clear();
    content_.freeRenderCaches();
}

CacheTarget* MovieStageTree::focusTarget(SPOINT& originSum) {
    originSum = {0, 0};
    if (focusNode_ == nullptr) return nullptr;
    CacheTarget* target = nullptr;
    for (const SObject* node = focusNode_->parent(); node != nullptr; node = node->parent()) {
        CacheTarget* cache = caches_.targetOf(*node);
        if (cache == nullptr || !cache->active) continue;
        if (target == nullptr) target = cache;
        originSum.x += cache->originX;
        originSum.y += cache->originY;
    }
    return target;
}

void MovieStageTree::invalidateRoot() { root_.invalidate(bits(SObjectFlag::Dirty)); }

}  // namespace lumio
