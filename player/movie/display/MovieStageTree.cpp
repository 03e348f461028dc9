/*
 * Runs a window's passes over one display tree, handing each to a walk or renderer that shares the
 * same root, content and node caches. The cache bounds pass comes first, then the bounds pass
 * turns changes into invalidated window areas, and a draw pass paints through either the
 * rasteriser or the GPU renderer. Both draw routes start at the root with a context that carries
 * the stage matrix. The remaining calls answer questions about the tree or drop what the passes
 * have kept.
 */
#include "player/movie/display/MovieStageTree.h"

#include "display/list/NodeDrawing.h"
#include "display/list/SObject.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/display/ShownCharacter.h"
#include "display/render/GpuTreeRenderer.h"
#include "display/render/RenderSpans.h"
#include "display/render/RenderWalk.h"
#include "display/render/UpdateWalk.h"
#include "player/movie/display/MovieNodeContent.h"
#include "render/software/Rasterizer.h"
#include "render/window/CacheTarget.h"
#include "render/window/DisplayList.h"

namespace lumio {

namespace {

// Whether the node or one below it may draw: content of its own (a script drawing, text, a shown
// character that is not a container), or how scripts asked it to be drawn (a cache, filters, 3D), a
// mask or a blend mode. Hidden nodes count: the answer only has to be sure when it is no.
bool nodeShowsContent(const SObject& node) {
    if (node.needsBitmapCache() || node.renderingState() != nullptr || node.maskPartner() != nullptr ||
        node.auxiliary().blendMode > SObjectAuxiliaryData::kNormalBlendMode || node.textContent() != nullptr) {
        return true;
    }
    if (NodeDrawing* drawing = node.graphics(); drawing != nullptr && drawing->commands().commandCount() != 0) {
        return true;
    }
    if (const CharacterRecord* shown = shownCharacterOf(node)) {
        switch (shown->kind) {
            // Containers draw nothing themselves, so they leave the decision to the child loop: a
            // sprite holding one shape answers yes through that shape, an empty one no. Kinds not
            // listed count as content, which keeps a no reliable.
            case CharacterKind::Sprite:
            case CharacterKind::Button:
            case CharacterKind::LoadedMovieRoot:
            case CharacterKind::TimelineRoot: break;
            default: return true;
        }
    }
    for (const SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) {
        if (nodeShowsContent(*child)) return true;
    }
    return false;
}

}  // namespace

// The root and the content are held by reference, so both must outlive the tree.
MovieStageTree::MovieStageTree(SObject& root, MovieNodeContent& content)
    : root_(root), content_(content), caches_(content) {}

// Defined here because the header only forward-declares RenderWalk, and deleting the kept walk
// needs its full type.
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
    // Returning here leaves the walk of the previous software pass in place; past this point it is
    // replaced and destroyed.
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

// Uses the renderer without a null check, so call it only after drawsOnGpu has answered true.
void MovieStageTree::gpuDrawPass(DisplayList& /*window*/, IGPURenderInterface& renderer, const MATRIX& stageMatrix,
                                 const SRECT& area) {
    ClipContext stage;
    stage.matrix = stageMatrix;
    gpuRenderer_->render(root_, renderer, stage, area, &caches_, content_, whileRecording(spans_));
}

bool MovieStageTree::showsContent() const { return nodeShowsContent(root_); }

uint64_t MovieStageTree::rasterisedNodeCount() const { return content_.rasterisedNodeCount(); }

void MovieStageTree::freeRenderCaches() {
    // The kept walk was built over the caches and the content, so it goes before what they hold is
    // freed.
    lastWalk_.reset();
    caches_.clear();
    content_.freeRenderCaches();
}

CacheTarget* MovieStageTree::focusTarget(SPOINT& originSum) {
    originSum = {0, 0};
    if (focusNode_ == nullptr) return nullptr;
    CacheTarget* target = nullptr;
    // Starts at the parent, so the focus node's own cache is not considered. The nearest active
    // cache becomes the target, but the origins of all active ones up to the root are summed: (10,
    // 20) inside (100, 5) gives (110, 25). With none active the result is null and the sum stays
    // (0, 0).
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
