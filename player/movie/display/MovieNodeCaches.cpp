#include "player/movie/display/MovieNodeCaches.h"

#include <algorithm>
#include <vector>

#include "base/geom/RectOps.h"
#include "base/geom/SaturatingSum.h"
#include "display/list/NodeRenderingState.h"
#include "display/list/SObject.h"
#include "display/render/RenderSpans.h"
#include "display/walk/ClipContext.h"
#include "display/walk/ScrollRectClip.h"
#include "player/movie/display/MovieNodeContent.h"
#include "player/movie/display/NodeGeometry.h"
#include "player/movie/display/ProjectedNodeCache.h"
#include "render/window/BitmapFilter.h"
#include "render/window/CacheNode.h"
#include "render/window/CacheTarget.h"
#include "render/software/RColor.h"
#include "render/software/REdgeList.h"
#include "render/software/Rasterizer.h"
#include "render/window/DisplayList.h"

namespace lumio {

namespace {

// The reasons a node's 2D cache serves here (a 3D node draws through a projected cache).
constexpr uint8_t kServedCacheReasons =
    kCacheReasonCacheAsBitmap | kCacheReasonOpaqueBackground | kCacheReasonScrollRect | kCacheReasonFilters;
// A cache draws its whole content: the walk into it culls nothing.
constexpr SRECT kWholeCacheArea{INT32_MIN / 2, INT32_MAX / 2, INT32_MIN / 2, INT32_MAX / 2};

uint8_t servedReasons(const SObject& node) {
    const NodeRenderingState* state = node.renderingState();
    return state != nullptr && state->hasCacheTarget ? state->cacheReasons & kServedCacheReasons : 0;
}

CacheReasons cacheReasonsOf(const NodeRenderingState& state, uint8_t reasons) {
    CacheReasons out;
    out.reasons = reasons;
    out.scrollX = state.scrollX;
    out.scrollY = state.scrollY;
    out.scrollWidth = state.scrollWidth;
    out.scrollHeight = state.scrollHeight;
    if ((reasons & kCacheReasonOpaqueBackground) != 0) {
        out.opaqueBackgroundColor = (uint32_t{state.opaqueRed} << 16) | (uint32_t{state.opaqueGreen} << 8) | state.opaqueBlue;
    }
    return out;
}

// A node's cache drawn under the node's own context.
CacheDrawRecord drawRecordOf(const ClipContext& own) {
    CacheDrawRecord record;
    record.matrix = own.matrix;
    record.colorTransform = own.colorTransform;
    return record;
}

const std::vector<const BitmapFilter*>& filtersOf(const SObject& node) {
    static const std::vector<const BitmapFilter*> none;
    const NodeRenderingState* state = node.renderingState();
    return state != nullptr && state->filters ? state->filters->filters() : none;
}

// Whether two matrices have the same linear part, bit for bit.
bool sameLinearPart(const MATRIX& a, const MATRIX& b) {
    const MATRIX::FloatLinear p = a.linearAsFloat(), q = b.linearAsFloat();
    return a.form == b.form && p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d;
}

SRECT movedRect(const SRECT& r, int32_t dx, int32_t dy) {
    if (r.isEmpty()) return r;
    return SRECT{saturatingAdd(r.xmin, dx), saturatingAdd(r.xmax, dx), saturatingAdd(r.ymin, dy),
                 saturatingAdd(r.ymax, dy)};
}

// What one walk of a subtree under a matrix (applied to its top node's content) finds: the subtree's
// bounds as boundsUnder measures them, and how far the pictures of the descendants whose filters run
// on caches of their own reach (supersampled pixels at the factor). A filtered node's picture holds
// the filtered pictures inside it, grown once more by its own filters.
struct SubtreeReach {
    SRECT bounds;
    SRECT filtered;
};

SubtreeReach reachUnder(MovieNodeContent& content, SObject& node, const MATRIX& matrix, int32_t factor,
                        double viewScale, std::unordered_map<const SObject*, MetContentBounds>& carried) {
    SubtreeReach reach;
    // A scrolled node measures as what its rectangle shows; its children still carry filters.
    const std::optional<SRECT> shown = scrollRectShownArea(node);
    reach.bounds = shown ? matrix.transformRect(*shown) : content.transformedBounds(node, matrix);
    for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) {
        if (!child->has(SObjectFlag::Visible) || child->has(SObjectFlag::IsMask) || child->is3D()) {
            if (!shown) reach.bounds = rectUnion(reach.bounds, node_geometry::childBoundsUnder(content, *child, matrix));
            continue;
        }
        // The child's content as the walks place it: under its matrix and its own scroll origin.
        const MATRIX childMatrix = childContentMatrix(*child, matrix);
        const SubtreeReach inner = reachUnder(content, *child, childMatrix, factor, viewScale, carried);
        // A cached child measures its content as found here when the pass reaches its own cache.
        if (servedReasons(*child) != 0) carried[child] = {childMatrix, rectUnion(inner.bounds, inner.filtered)};
        if (!shown) reach.bounds = rectUnion(reach.bounds, inner.bounds);
        SRECT picture = inner.filtered;
        if (const auto& filters = filtersOf(*child); !filters.empty()) {
            picture = rectUnion(inner.bounds, inner.filtered);
            if (picture.isEmpty() || !growByFilters(filters, picture, factor, viewScale)) picture = SRECT{};
        }
        reach.filtered = rectUnion(reach.filtered, picture);
    }
    return reach;
}

// The context the render walk draws node's children with where it draws the node in place (no
// cache composited): own moved by the scroll origin, its cache's (cacheOffset) when it has one.
ClipContext walkedContent(const SObject& node, const ClipContext& own, const std::optional<SPOINT>& cacheOffset) {
    ClipContext content = own;
    const std::optional<SPOINT> offset = walkedScrollOffset(scrollRectClipOf(node, own.matrix, cacheOffset), cacheOffset);
    moveByScrollOffset(content.matrix, offset.value_or(SPOINT{}));
    return content;
}

// Whether the clip made of every shape of source's subtree (as the render walk builds it for a clip
// layer's bracket) has any: without shapes the bracket's siblings draw unclipped. Each node's
// shapes are built into edges (emptied first) with clipFill.
bool clipHasShapes(MovieNodeContent& content, SObject& source, const ClipContext& sourceParent, RColor& clipFill,
                   REdgeList& edges) {
    const ClipContext own = ClipContext::fromParent(sourceParent, source);
    edges.clear();
    content.buildClipShapes(source, own.matrix, &clipFill, edges);
    if (edges.head() != nullptr) return true;
    for (SObject* child = source.firstChild(); child != nullptr; child = child->nextSibling()) {
        if (clipHasShapes(content, *child, own, clipFill, edges)) return true;
    }
    return false;
}

// Calls visit for each 3D node below node that no other 3D node below it holds, in tree order, with
// the context of the node the parent's context leads to; hidden ones and those below hidden nodes
// are left out.
template <typename Visit>
void forEach3DBelow(SObject& node, const ClipContext& own, Visit visit) {
    for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) {
        if (!child->has(SObjectFlag::Visible)) continue;
        const ClipContext childContext = ClipContext::fromParent(own, *child);
        if (child->is3D()) {
            visit(*child, childContext);
        } else {
            forEach3DBelow(*child, childContext, visit);
        }
    }
}

}  // namespace

// The fill and edge list the bounds pass builds clip shapes into to see whether a clip has any, kept
// across clip layers and passes so that their storage is allocated once.
struct MovieNodeCaches::ClipProbe {
    ClipProbe() { fill.setFillKind(FillKind::Clip); }
    RColor fill;
    REdgeList edges;
};

// The 3D nodes inside a cached node, each projected into the cache's pixels: the projection is set
// up under the stage matrix that puts the cached node's content where the cache draws it, so a 3D node
// lands in the cache where it would on the stage (moved by the scroll origins above it). The cache's
// content is drawn afresh only when it changed, after the update walk cleared the nodes' change marks,
// so each drawing draws every 3D node's flat picture anew; none is kept for a node once the drawing
// that met it is gone. The records drawn live until the next drawing.
class MovieNodeCaches::CacheProjections final : public CachedNodeDrawer {
public:
    CacheProjections(MovieNodeContent& content, MovieNodeCaches& caches) : content_(content), caches_(caches) {}

    // The drawing goes into drawnInto: the cache's picture, or without one the target below it.
    void beginDrawing(const StageProjectionSpace& space, RenderTarget* drawnInto) {
        space_ = space;
        drawnInto_ = drawnInto;
        met_.clear();
    }
    // The caches nested in this one composite into its picture.
    bool drawThroughCache(SObject& node, const ClipContext& own, Rasterizer& raster) override {
        return caches_.drawThroughCacheInto(drawnInto_, node, own, raster);
    }
    bool drawFilteredInside(SObject& node, const ClipContext& own, Rasterizer& raster, RColor* clip,
                            BlendStack* layers) override {
        return caches_.drawFilteredInsideInto(drawnInto_, node, own, raster, clip, layers);
    }
    bool drawProjected(SObject& node, const ClipContext& own, Rasterizer& raster, RColor* clip,
                       BlendStack* layers) override {
        std::unique_ptr<ProjectedNodeCache>& cache = met_.emplace_back(std::make_unique<ProjectedNodeCache>(node));
        // Marked drawn, so that the cache's area is repainted when the node goes.
        if (cache->update(content_, space_) && cache->draw(raster, own.colorTransform, clip, layers)) {
            node.set(SObjectFlag::Drawn);
        }
        forEach3DBelow(node, own, [&](SObject& child, const ClipContext& context) {
            (void)drawProjected(child, context, raster, clip, layers);
        });
        return true;
    }
    [[nodiscard]] std::optional<SPOINT> scrollOffset(const SObject& node) const override { return caches_.scrollOffset(node); }

private:
    MovieNodeContent& content_;
    MovieNodeCaches& caches_;
    StageProjectionSpace space_;
    RenderTarget* drawnInto_ = nullptr;
    std::vector<std::unique_ptr<ProjectedNodeCache>> met_;
};

// A cached node as the window's cache target sees it: its content bounds, and its drawing by a
// render walk of its own, kept until the next drawing because the rasteriser paints it later.
class MovieNodeCaches::NodeCache final : public CacheNode {
public:
    NodeCache(SObject& node, MovieNodeContent& content, MovieNodeCaches& caches)
        : node_(node), content_(content), caches_(caches), projections_(content, caches) {}

    [[nodiscard]] CacheTarget* cacheTarget() override { return target_.get(); }
    void attachCacheTarget(std::unique_ptr<CacheTarget> target) override { target_ = std::move(target); }
    // 3D nodes inside measure by their 3D matrices, as they are projected into the cache; filtered
    // nodes inside reach as far as their filters.
    [[nodiscard]] SRECT contentBounds(const MATRIX& matrix) override {
        DisplayList* window = target_ != nullptr ? target_->window() : nullptr;
        if (window == nullptr) return node_geometry::boundsUnder(content_, node_, matrix);
        double viewX = 1.0, viewY = 1.0;
        window->viewScaleOf(viewX, viewY);
        const int32_t factor = target_->factor();
        if (const std::optional<SRECT> met = caches_.carriedBounds(node_, matrix, factor)) return *met;
        const SubtreeReach reach = reachUnder(content_, node_, matrix, factor, viewX, caches_.carried_);
        return rectUnion(reach.bounds, reach.filtered);
    }
    void drawContent(Rasterizer& raster, const MATRIX& matrix, const ColorTransform& colorTransform,
                     RColor* clip) override {
        walk_ = std::make_unique<RenderWalk>(content_, raster, kWholeCacheArea, &projections_);
        walk_->recordSpans(whileRecording(caches_.spans_));
        ClipContext context;
        context.matrix = matrix;
        context.colorTransform = colorTransform;
        const ClipContext stage = stageContextUnder(node_, matrix, caches_.stageMatrix_,
                                                    [this](const SObject& n) { return caches_.scrollOffset(n); });
        projections_.beginDrawing(StageProjectionSpace{stage.matrix, raster.factor(), caches_.stageFrame_},
                                  target_->holdsPicture() ? target_.get() : target_->parentTarget);
        walk_->placeStage(stage);
        walk_->updateRenderObject(node_, context, clip);
    }
    [[nodiscard]] uint32_t takeFillOrder() override { return nextFillOrder_++; }
    [[nodiscard]] bool contentChanged() const override {
        return (node_.flags() & (bits(SObjectFlag::Dirty) | bits(SObjectFlag::ChildChanged) |
                                 bits(SObjectFlag::PixelsChanged))) != 0;
    }
    [[nodiscard]] int32_t characterKind() const override { return node_.kind(); }
    [[nodiscard]] const MATRIX* cacheAsBitmapMatrix() const override {
        const NodeRenderingState* state = node_.renderingState();
        return state != nullptr && state->cacheAsBitmapMatrix ? &*state->cacheAsBitmapMatrix : nullptr;
    }
    [[nodiscard]] const std::vector<const BitmapFilter*>& filters() const override { return filtersOf(node_); }

    [[nodiscard]] SObject& node() const { return node_; }

private:
    SObject& node_;
    MovieNodeContent& content_;
    MovieNodeCaches& caches_;
    std::unique_ptr<CacheTarget> target_;
    CacheProjections projections_;
    std::unique_ptr<RenderWalk> walk_;
    uint32_t nextFillOrder_ = 1;
};

MovieNodeCaches::MovieNodeCaches(MovieNodeContent& content)
    : content_(content), clipProbe_(std::make_unique<ClipProbe>()) {}

MovieNodeCaches::~MovieNodeCaches() = default;

void MovieNodeCaches::clear() {
    caches_.clear();
    projected_.clear();
}

std::optional<SRECT> MovieNodeCaches::carriedBounds(const SObject& node, const MATRIX& matrix, int32_t factor) const {
    const auto found = carried_.find(&node);
    if (found == carried_.end() || !sameLinearPart(found->second.matrix, matrix)) return std::nullopt;
    // Moved by whole pixels of the factor grid the filters grow on, the bounds move alike.
    const int64_t dx = static_cast<int64_t>(matrix.tx) - found->second.matrix.tx;
    const int64_t dy = static_cast<int64_t>(matrix.ty) - found->second.matrix.ty;
    if (dx % factor != 0 || dy % factor != 0) return std::nullopt;
    return movedRect(found->second.bounds, static_cast<int32_t>(dx), static_cast<int32_t>(dy));
}

std::optional<SRECT> MovieNodeCaches::drawnBounds(SObject& node, const MATRIX& matrix, int32_t factor) {
    // Measured aside: what this walk finds is not what the caches' pass carried.
    CarriedBounds measured;
    const SubtreeReach reach = reachUnder(content_, node, matrix, factor, viewScale_, measured);
    SRECT drawn = rectUnion(reach.bounds, reach.filtered);
    const auto& filters = filtersOf(node);
    if (!filters.empty() && !drawn.isEmpty() && !growByFilters(filters, drawn, factor, viewScale_)) return std::nullopt;
    return drawn;
}

void MovieNodeCaches::boundsPass(DisplayList& window, SObject& root, const MATRIX& stageMatrix) {
    carried_.clear();
    MetCaches met;
    ProjectedCaches projectedMet;
    ClipContext stage;
    stage.matrix = stageMatrix;
    stageMatrix_ = stageMatrix;
    stageFrame_ = window.stageFrame();
    double viewX = 1.0, viewY = 1.0;
    window.viewScaleOf(viewX, viewY);
    viewScale_ = viewX;
    mainTarget_ = &window.mainTarget();
    visit(window, root, stage, WalkPlace{&window.mainTarget()}, met, projectedMet);
    // What the pass found for nested caches is keyed by node: nothing of it may outlive the pass
    // (a cache judged again later measures afresh).
    carried_.clear();
    // The caches of nodes not met (gone, hidden, no longer cached) are dropped unread; what those
    // drawn on the stage showed is repainted (their filters may reach beyond the nodes' own bounds).
    for (const auto& [node, cache] : caches_) {
        // The caches met were moved on.
        const CacheTarget* target = cache != nullptr ? cache->cacheTarget() : nullptr;
        if (target != nullptr && target->parentTarget == mainTarget_ &&
            (target->state & kCacheStateDrawnIntoParent) != 0) {
            window.mainTarget().invalidateRect(target->visibleRect, true);
        }
    }
    caches_ = std::move(met);
    projected_ = std::move(projectedMet);
}

void MovieNodeCaches::visit(DisplayList& window, SObject& node, const ClipContext& parent, const WalkPlace& place,
                            MetCaches& met, ProjectedCaches& projectedMet) {
    // In a mask, below a masked node or a blend layer the render walk composites no cache: only
    // filters run there, on the node's own cache. Inside a clip with shapes it composites none
    // either, but a cached node there keeps its cache for its scroll origin.
    if (!node.has(SObjectFlag::Visible) || node.has(SObjectFlag::IsMask)) return;
    WalkPlace at = place;
    at.offPath = at.offPath || RenderWalk::bypassesCaches(node);
    // The node's context as either walk makes it: a blend layer over children takes the colour
    // transform.
    ClipContext own = parent;
    own.applyNode(node);
    RenderWalk::openLayerIn(node.auxiliary().blendMode, node.firstChild() != nullptr, own, nullptr);
    if (node.is3D()) {
        // A 3D node inside a cache is projected into it as the cache draws; on the stage it is
        // projected inside the clips, masks and layers around it, as the render walk draws it.
        if (!RenderWalk::bypassesCaches(node) && at.drawnInto == mainTarget_) {
            visitProjected(node, StageProjectionSpace{window.stageMatrix(), window.antialiasScale(), window.stageFrame()},
                           projectedMet);
        }
        return;
    }
    const uint8_t reasons = servedReasons(node);
    const bool filtered = (reasons & kCacheReasonFilters) != 0;
    if (reasons == 0 || (at.offPath && !filtered)) {
        // Without a cache a scroll rectangle moves the children as the render walk moves them.
        visitChildren(window, node, walkedContent(node, own, std::nullopt), at, met, projectedMet);
        return;
    }
    auto found = caches_.find(&node);
    std::unique_ptr<NodeCache> cache =
        found != caches_.end() ? std::move(found->second) : std::make_unique<NodeCache>(node, content_, *this);
    if (cache->cacheTarget() == nullptr) {
        cache->attachCacheTarget(std::make_unique<CacheTarget>(&window, window.player(), nullptr));
    }
    CacheTarget& target = *cache->cacheTarget();
    target.cacheReasons = cacheReasonsOf(*node.renderingState(), reasons);
    const CacheDrawRecord record = drawRecordOf(own);
    (void)target.boundsPass(*cache, record, *at.drawnInto);
    if (at.clipped && !filtered) {
        // Inside a clip the walk draws the node in place, moved by its cache's scroll origin: the
        // children draw where the node is drawn.
        visitChildren(window, node, walkedContent(node, own, SPOINT{target.scrollOffsetX, target.scrollOffsetY}), at, met,
                      projectedMet);
        met[&node] = std::move(cache);
        return;
    }
    // The children draw where the node's content is drawn: into its cache's picture by a walk of its
    // own, outside every clip (a cache nested in it has its own target in that picture's pixels), or
    // without one into the parent's, moved by the scroll origin.
    ClipContext content;
    content.matrix = target.contentDrawMatrix(record);
    content.colorTransform = target.contentColorTransform(*cache, record);
    WalkPlace inside = at;
    if (target.holdsPicture()) inside = WalkPlace{&target, at.offPath, false};
    const DirtyRectList pushed = target.dirty();
    visitChildren(window, node, content, inside, met, projectedMet);
    // What the nested caches repaint in this one is repainted where this one shows (what the bounds
    // pass found to redraw was pushed already).
    const DirtyRectList& dirty = target.dirty();
    if (inside.drawnInto == &target &&
        (dirty.count() != pushed.count() || !std::equal(dirty.rects(), dirty.rects() + dirty.count(), pushed.rects()))) {
        target.invalidateParentFromDirty(*cache, *at.drawnInto);
    }
    met[&node] = std::move(cache);
}

void MovieNodeCaches::visitChildren(DisplayList& window, SObject& node, const ClipContext& content,
                                    const WalkPlace& place, MetCaches& met, ProjectedCaches& projectedMet) {
    // A clip layer draws only as its bracket's clip; the siblings up to the deepest clip depth of the
    // open brackets with shapes lie inside a clip.
    int32_t clippedTo = 0;
    for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) {
        if (child->depth > clippedTo) clippedTo = 0;
        if (const int32_t clipDepth = child->auxiliary().clipDepth; clipDepth != 0) {
            if (clipDepth > clippedTo && clipHasShapes(content_, *child, content, clipProbe_->fill, clipProbe_->edges)) clippedTo = clipDepth;
            continue;
        }
        WalkPlace at = place;
        at.clipped = at.clipped || clippedTo != 0;
        visit(window, *child, content, at, met, projectedMet);
    }
}

CacheTarget* MovieNodeCaches::targetOf(const SObject& node) const {
    // A node that no longer asks for a cache keeps none, whatever the last pass left.
    if (servedReasons(node) == 0) return nullptr;
    const auto found = caches_.find(&node);
    return found != caches_.end() ? found->second->cacheTarget() : nullptr;
}

void MovieNodeCaches::visitProjected(SObject& node, const StageProjectionSpace& space, ProjectedCaches& projectedMet) {
    auto found = projected_.find(&node);
    std::unique_ptr<ProjectedNodeCache> cache =
        found != projected_.end() ? std::move(found->second) : std::make_unique<ProjectedNodeCache>(node);
    (void)cache->update(content_, space);
    projectedMet[&node] = std::move(cache);
    // The 3D nodes below get projected caches of their own; the rest draws into this one.
    forEach3DBelow(node, ClipContext{}, [&](SObject& child, const ClipContext&) { visitProjected(child, space, projectedMet); });
}

bool MovieNodeCaches::drawProjected(SObject& node, const ClipContext& own, Rasterizer& raster, RColor* clip,
                                    BlendStack* layers) {
    if (!node.is3D() || projected_.find(&node) == projected_.end()) return false;
    drawProjectedTree(node, own, raster, clip, layers);
    return true;
}

void MovieNodeCaches::drawProjectedTree(SObject& node, const ClipContext& own, Rasterizer& raster, RColor* clip,
                                        BlendStack* layers) {
    // Each 3D node drawn is marked so, so that its projected area is repainted when it goes.
    if (auto found = projected_.find(&node);
        found != projected_.end() && found->second->draw(raster, own.colorTransform, clip, layers)) {
        node.set(SObjectFlag::Drawn);
    }
    forEach3DBelow(node, own, [&](SObject& child, const ClipContext& context) {
        drawProjectedTree(child, context, raster, clip, layers);
    });
}

bool MovieNodeCaches::drawProjectedOnGpu(SObject& node, const ClipContext& own, IGPURenderInterface& renderer,
                                         GpuContentDrawer& content) {
    auto found = projected_.find(&node);
    if (!node.is3D() || found == projected_.end()) return false;
    if (found->second->drawOnGpu(renderer, own.colorTransform, content)) node.set(SObjectFlag::Drawn);
    forEach3DBelow(node, own, [&](SObject& child, const ClipContext& context) {
        (void)drawProjectedOnGpu(child, context, renderer, content);
    });
    return true;
}

const ProjectedNodeCache* MovieNodeCaches::projectedOf(const SObject& node) const {
    if (!node.is3D()) return nullptr;
    const auto found = projected_.find(&node);
    return found != projected_.end() ? found->second.get() : nullptr;
}

std::optional<SRECT> MovieNodeCaches::projectedBounds(const SObject& node) const {
    if (const ProjectedNodeCache* cache = projectedOf(node)) return cache->deviceBounds();
    // A 3D node projected into a 2D ancestor's cache shows only where that cache shows (its
    // projection there is made as the cache draws, after the bounds): its picture is repainted over
    // the cache's visible area.
    if (!node.is3D()) return std::nullopt;
    for (const SObject* ancestor = node.parent(); ancestor != nullptr && !ancestor->is3D(); ancestor = ancestor->parent()) {
        if (const CacheTarget* target = stageLevelTargetOf(*ancestor)) return target->visibleRect;
    }
    return std::nullopt;
}

std::optional<SPOINT> MovieNodeCaches::scrollOffset(const SObject& node) const {
    const CacheTarget* target = targetOf(node);
    if (target == nullptr) return std::nullopt;
    return SPOINT{target->scrollOffsetX, target->scrollOffsetY};
}

std::optional<CachedSurfaceHit> MovieNodeCaches::surfaceAt(const SObject& node, const SPOINT& point,
                                                           bool ignoreBounds) const {
    if (const ProjectedNodeCache* projected = projectedOf(node)) {
        CachedSurfaceHit hit;
        hit.localToDevice = projected->hitMatrixAt(point);
        hit.onSurface = hit.localToDevice.has_value();
        return hit;
    }
    // A cache nested in another is hit through the node's shapes: its geometry lies in that cache's pixels.
    const CacheTarget* target = stageLevelTargetOf(node);
    if (target == nullptr) return std::nullopt;
    return CachedSurfaceHit{target->hitTestCache(point, ignoreBounds), {target->scrollOffsetX, target->scrollOffsetY}, std::nullopt};
}

bool MovieNodeCaches::drawThroughCache(SObject& node, const ClipContext& own, Rasterizer& raster) {
    return drawThroughCacheInto(mainTarget_, node, own, raster);
}

bool MovieNodeCaches::drawFilteredInside(SObject& node, const ClipContext& own, Rasterizer& raster, RColor* clip,
                                         BlendStack* layers) {
    return drawFilteredInsideInto(mainTarget_, node, own, raster, clip, layers);
}

MovieNodeCaches::NodeCache* MovieNodeCaches::cacheDrawnInto(RenderTarget* drawnInto, const SObject& node,
                                                            const ClipContext& own) const {
    const auto found = caches_.find(&node);
    if (found == caches_.end()) return nullptr;
    NodeCache& cache = *found->second;
    CacheTarget& target = *cache.cacheTarget();
    if (target.parentTarget == drawnInto) return &cache;
    // The bounds pass put the cache in the picture of an ancestor's cache, which could not be made
    // in this frame: that cache's content is drawn straight into drawnInto instead. The nested cache
    // is judged again there, under the context the walk draws the node with, so that the node keeps
    // its filters (and its background and scroll rectangle) in this frame too.
    const auto* parent = dynamic_cast<const CacheTarget*>(target.parentTarget);
    if (parent == nullptr || parent->holdsPicture() || parent->parentTarget != drawnInto) return nullptr;
    (void)target.boundsPass(cache, drawRecordOf(own), *drawnInto);
    return &cache;
}

bool MovieNodeCaches::drawThroughCacheInto(RenderTarget* drawnInto, SObject& node, const ClipContext& own,
                                           Rasterizer& raster) {
    NodeCache* cache = cacheDrawnInto(drawnInto, node, own);
    if (cache == nullptr) return false;
    cache->cacheTarget()->drawCached(*cache, raster, drawRecordOf(own));
    return true;
}

bool MovieNodeCaches::drawFilteredInsideInto(RenderTarget* drawnInto, SObject& node, const ClipContext& own,
                                             Rasterizer& raster, RColor* clip, BlendStack* layers) {
    NodeCache* cache = cacheDrawnInto(drawnInto, node, own);
    if (cache == nullptr || cache->filters().empty()) return false;
    return cache->cacheTarget()->drawCachedInside(*cache, raster, clip, layers);
}

bool MovieNodeCaches::drawFilteredInsideOnGpu(SObject& node, const ClipContext& own, IGPURenderInterface& renderer,
                                              GpuContentDrawer& content) {
    NodeCache* cache = node.is3D() ? nullptr : cacheDrawnInto(gpuDrawnInto(), node, own);
    if (cache == nullptr || cache->filters().empty()) return false;
    CacheTarget& target = *cache->cacheTarget();
    return target.drawCachedInsideOnGpu(*cache, renderer, gpuContentOf(node, target, own, content));
}

CacheTarget* MovieNodeCaches::stageLevelTargetOf(const SObject& node) const {
    CacheTarget* target = targetOf(node);
    return target != nullptr && target->parentTarget == mainTarget_ ? target : nullptr;
}

bool MovieNodeCaches::drawsFromBitmap(const SObject& node) const {
    // A cache nested in the one whose picture is being drawn is placed into that picture.
    const CacheTarget* target = node.is3D() ? nullptr : targetOf(node);
    return target != nullptr && target->parentTarget == gpuDrawnInto() && target->placesBitmapOnGpu();
}

CacheTarget::GpuContentDraw MovieNodeCaches::gpuContentOf(SObject& node, CacheTarget& target, const ClipContext& own,
                                                          GpuContentDrawer& content) {
    CacheTarget::GpuContentDraw draw;
    draw.inPlace = [&node, &content, colorTransform = own.colorTransform](const MATRIX& matrix) {
        // The content's own context, as the rasteriser's cache walk starts it: no layers.
        ClipContext context;
        context.matrix = matrix;
        context.colorTransform = colorTransform;
        content.drawContent(node, context);
    };
    // The content is judged, and drawn, with the caches nested in it placed into its picture.
    RenderTarget* const outer = gpuDrawnInto_;
    gpuDrawnInto_ = &target;
    const bool whole = target.holdsPicture() && content.drawsContentOnGpu(node);
    gpuDrawnInto_ = outer;
    if (whole) {
        draw.intoPicture = [this, &node, &target, &content](const MATRIX& matrix, const ColorTransform& colorTransform,
                                                             const SRECT& pixels) {
            RenderTarget* const drawnInto = gpuDrawnInto_;
            gpuDrawnInto_ = &target;
            ClipContext context;
            context.matrix = matrix;
            context.colorTransform = colorTransform;
            content.drawContentIntoPicture(node, context, pixels);
            gpuDrawnInto_ = drawnInto;
        };
    }
    return draw;
}

bool MovieNodeCaches::drawThroughCacheOnGpu(SObject& node, const ClipContext& own, IGPURenderInterface& renderer,
                                            GpuContentDrawer& content) {
    if (node.is3D() || servedReasons(node) == 0) return false;
    NodeCache* cache = cacheDrawnInto(gpuDrawnInto(), node, own);
    if (cache == nullptr) return false;
    CacheTarget& target = *cache->cacheTarget();
    target.drawCachedOnGpu(*cache, renderer, drawRecordOf(own), gpuContentOf(node, target, own, content));
    return true;
}

}  // namespace lumio
