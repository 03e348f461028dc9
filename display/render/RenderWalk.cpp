#include "display/render/RenderWalk.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "display/geom/ColorTransformCombine.h"
#include "display/geom/RectOps.h"
#include "display/geom/Scale9Mapping.h"
#include "display/list/NodeRenderingState.h"
#include "display/list/SObject.h"
#include "display/render/RenderContentSource.h"
#include "display/render/RenderSpans.h"
#include "display/walk/Scale9Context.h"
#include "display/walk/ScrollRectClip.h"
#include "render/software/RBlendGroup.h"
#include "render/software/RColor.h"
#include "render/software/REdgeList.h"
#include "render/software/Rasterizer.h"

namespace lumio {

namespace {

// The first sibling after a clip layer's bracket.
SObject* siblingPastBracket(const SObject& clipLayer) {
    const int32_t clipDepth = clipLayer.auxiliary().clipDepth;
    SObject* next = clipLayer.nextSibling();
    while (next != nullptr && next->depth <= clipDepth) next = next->nextSibling();
    return next;
}

// The rasteriser's form of the blend layers open along the path.
BlendStack rasterBlendStack(const BlendLayerStack& layers) {
    BlendStack stack;
    stack.count = std::min<uint8_t>(layers.count, kMaxBlendLevels);
    for (int level = 0; level < stack.count; ++level) {
        stack.ids[level] = static_cast<uint16_t>(layers.layerIds[level]);
        stack.modes[level] = layers.blendModes[level];
        if (const BlendLevelRecord* record = layers.records[level]; record != nullptr) {
            stack.transforms[level] = std::make_shared<const ColorTransform>(record->colorTransform);
        }
    }
    return stack;
}

}  // namespace

bool RenderWalk::bypassesCaches(const SObject& node) {
    return node.maskPartner() != nullptr || node.auxiliary().blendMode > SObjectAuxiliaryData::kNormalBlendMode;
}

RenderWalk::RenderWalk(RenderContentSource& content, Rasterizer& raster, const SRECT& updateArea,
                       CachedNodeDrawer* caches)
    : content_(content), raster_(raster), updateArea_(updateArea), caches_(caches) {}

RenderWalk::~RenderWalk() = default;

RColor* RenderWalk::newClipFill() {
    clipFills_.push_back(std::make_unique<RColor>());
    RColor* fill = clipFills_.back().get();
    fill->setFillKind(FillKind::Clip);
    fill->prepare(&raster_);
    return fill;
}

REdgeList& RenderWalk::newEdgeList() {
    edgeLists_.push_back(std::make_unique<REdgeList>());
    return *edgeLists_.back();
}

bool RenderWalk::meetsUpdateArea(const SRECT& bounds) const {
    return !rectIntersection(bounds, updateArea_).isEmpty();
}

void RenderWalk::beginAt(const SObject* top, const ClipContext& context) {
    if (begun_) return;
    begun_ = true;
    if (top == nullptr) {
        origin_.stage = context;
        return;
    }
    origin_.top = top;
    origin_.topContent = context;
}

ClipContext RenderWalk::maskParentContext(const SObject& mask) const {
    return scrolledParentContext(mask, origin_, [this](const SObject& a) {
        return caches_ != nullptr ? caches_->scrollOffset(a) : std::nullopt;
    });
}

void RenderWalk::renderNode(SObject& node, const ClipContext& parent, RColor* enclosingClip) {
    beginAt(node.parent(), parent);
    // Masks draw only as clips; hidden nodes not at all.
    if (!node.has(SObjectFlag::Visible) || node.has(SObjectFlag::IsMask)) return;
    ClipContext own = parent;
    own.applyNode(node);
    openBlendLayer(node, own);
    SObject* mask = node.maskPartner();
    // A 3D node is projected inside the enclosing clip; a 2D cache is composited outside every clip.
    if (caches_ != nullptr && own.layers.count == 0 && !bypassesCaches(node) &&
        (node.is3D() ? caches_->drawProjected(node, own, raster_, enclosingClip)
                     : enclosingClip == nullptr && caches_->drawThroughCache(node, own, raster_))) {
        node.set(SObjectFlag::Drawn);
        return;
    }
    // Off the cache path (under a clip layer's shapes, a mask or a blend layer, or inside another
    // cache) a node with a scroll rectangle is moved by its origin and cut to its size, as its cache
    // would show it; a node the stage caches takes no scale-9 mapping here either.
    const std::optional<SPOINT> cacheOffset = caches_ != nullptr ? caches_->scrollOffset(node) : std::nullopt;
    const std::optional<ScrollRectClip> scroll = scrollRectClipOf(node, own.matrix, cacheOffset);
    if (scroll && scroll->empty) return;
    // A filtered node's cache is placed under the node's own context, before the scroll moves it.
    const NodeRenderingState* state = node.renderingState();
    const bool filtered = caches_ != nullptr && !node.is3D() && state != nullptr && state->hasFilters();
    const std::optional<ClipContext> unmoved = filtered ? std::optional<ClipContext>(own) : std::nullopt;
    std::optional<Scale9Mapping> scale9;
    placeWalkedContent(
        node, parent, walkedScrollOffset(scroll, cacheOffset),
        [this](SObject& n, const MATRIX& m) { return content_.transformedBounds(n, m); }, own, scale9);
    RColor* clip = enclosingClip;
    PendingClip maskClip;
    if (mask != nullptr) {
        // A mask without shapes shows nothing of the node.
        maskClip = buildClipFromSubtree(*mask, maskParentContext(*mask));
        if (maskClip.fill == nullptr) return;
        clip = maskClip.fill;
    }
    if (filtered) {
        // Filters run on the node's own cache, placed under the clip and the layers it lies in.
        BlendStack layers = rasterBlendStack(own.layers);
        if (caches_->drawFilteredInside(node, *unmoved, raster_, clip, layers.count > 0 ? &layers : nullptr)) {
            node.set(SObjectFlag::Drawn);
            if (mask != nullptr) registerClip(maskClip, enclosingClip);
            return;
        }
    }
    PendingClip scrollClip;
    if (scroll) {
        scrollClip = {newClipFill(), &newEdgeList()};
        for (int k = 0; k < 4; ++k) {
            scrollClip.edges->addLine(scroll->corners[k], scroll->corners[(k + 1) % 4], scrollClip.fill);
        }
    }
    updateRenderObject(node, own, scroll ? scrollClip.fill : clip);
    if (scroll) registerClip(scrollClip, clip);
    if (mask != nullptr) registerClip(maskClip, enclosingClip);
}

void RenderWalk::openBlendLayer(const SObject& node, ClipContext& own) {
    openLayer(node.auxiliary().blendMode, node.firstChild() != nullptr, own);
}

void RenderWalk::openLayer(uint8_t mode, bool hasChildren, ClipContext& own) {
    openLayerIn(mode, hasChildren, own, &raster_);
}

void RenderWalk::openLayerIn(uint8_t mode, bool hasChildren, ClipContext& own, Rasterizer* raster) {
    // Inside a group every level nests; a full stack shares its top level.
    if (own.layers.count >= BlendLayerStack::kMaxLevels || (mode <= 1 && own.layers.count == 0)) return;
    BlendStack ids;
    if (raster != nullptr) raster->pushLayerId(ids);
    const int level = own.layers.count;
    (void)own.layers.push(mode, static_cast<int16_t>(ids.ids[0]));
    if (groupTakesColorTransform(mode, hasChildren, own.colorTransform)) {
        own.layers.setLevelColorTransform(level, own.colorTransform);
        own.colorTransform = ColorTransform{};
    }
}

bool RenderWalk::groupTakesColorTransform(uint8_t mode, bool hasChildren, ColorTransform& transform) {
    refreshColorTransformFlags(transform);
    return mode > SObjectAuxiliaryData::kNormalBlendMode && transform.flags != 0 && hasChildren;
}

void RenderWalk::updateRenderObject(SObject& node, const ClipContext& own, RColor* enclosingClip) {
    beginAt(&node, own);
    const ScopedRenderSpan span(spans_, node, own, updateArea_, content_);
    // The node's own content, when it shows in the area being updated and is not fully transparent.
    if (meetsUpdateArea(node.drawnBounds) && !isFullyTransparent(own.colorTransform)) {
        REdgeList& edges = newEdgeList();
        RColor* fills = content_.buildRenderCache(node, own, raster_, edges);
        if (fills != nullptr && edges.head() != nullptr) {
            BlendStack layers = rasterBlendStack(own.layers);
            (void)raster_.addShapeEdges(edges.head(), fills, enclosingClip, layers.count > 0 ? &layers : nullptr);
            node.set(SObjectFlag::Drawn);
        }
    }
    for (SObject* child = node.firstChild(); child != nullptr;) {
        if (child->auxiliary().clipDepth != 0) {
            child = renderClipBracket(*child, own, enclosingClip);
            continue;
        }
        renderNode(*child, own, enclosingClip);
        child = child->nextSibling();
    }
}

SObject* RenderWalk::renderClipBracket(SObject& clipLayer, const ClipContext& parent, RColor* enclosingClip) {
    const ScopedRenderSpan span(clipLayer.firstChild() == nullptr ? spans_ : nullptr, kUpdateClipBracketSpan);
    if (clipLayer.firstChild() == nullptr) {
        if (clipLayer.drawnBounds.isEmpty()) return clipLayer.nextSibling();
        // Nothing in the bracket can show outside the clip's bounds.
        if (!meetsUpdateArea(clipLayer.drawnBounds)) return siblingPastBracket(clipLayer);
    }
    const PendingClip clip = buildClipFromSubtree(clipLayer, parent);
    // Without shapes there is no clip: the covered siblings draw unclipped.
    if (clip.fill == nullptr) return clipLayer.nextSibling();
    clipLayer.set(SObjectFlag::Drawn);
    const int32_t clipDepth = clipLayer.auxiliary().clipDepth;
    SObject* sibling = clipLayer.nextSibling();
    while (sibling != nullptr && sibling->depth <= clipDepth) {
        if (sibling->auxiliary().clipDepth != 0) {
            sibling = renderClipBracket(*sibling, parent, clip.fill);
            continue;
        }
        renderNode(*sibling, parent, clip.fill);
        sibling = sibling->nextSibling();
    }
    registerClip(clip, enclosingClip);
    return sibling;
}

RenderWalk::PendingClip RenderWalk::buildClipFromSubtree(SObject& source, const ClipContext& sourceParent) {
    RColor* clipFill = newClipFill();
    REdgeList& edges = newEdgeList();
    collectClipShapes(source, sourceParent, clipFill, edges);
    if (edges.head() == nullptr) return {};
    return {clipFill, &edges};
}

void RenderWalk::registerClip(const PendingClip& clip, RColor* enclosingClip) {
    // The clip goes in after what it clips, so that it lies above it in the rasteriser's order and
    // every change of its inside shows. Its own list ends with the end marker rather than null, so
    // that it is never taken for an opaque fill hiding what lies below it.
    (void)raster_.addShapeEdges(clip.edges->head(), clip.fill,
                                enclosingClip != nullptr ? enclosingClip : RColor::clipListEnd());
}

void RenderWalk::collectClipShapes(SObject& node, const ClipContext& parent, RColor* clipFill, REdgeList& edges) {
    node.set(SObjectFlag::Drawn);
    ClipContext own = ClipContext::fromParent(parent, node);
    content_.buildClipShapes(node, own.matrix, clipFill, edges);
    for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) {
        collectClipShapes(*child, own, clipFill, edges);
    }
}

}  // namespace lumio
