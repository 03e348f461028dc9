#include "display/render/RenderWalk.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "display/drawing/NodeTextContent.h"
#include "base/geom/ColorTransformCombine.h"
#include "base/geom/RectOps.h"
#include "base/geom/Scale9Mapping.h"
#include "display/list/NodeRenderingState.h"
#include "display/list/SObject.h"
#include "display/render/EditTextDrawing.h"
#include "display/render/RenderContentSource.h"
#include "display/render/RenderSpans.h"
#include "display/render/SolidRectangles.h"
#include "display/walk/Scale9Context.h"
#include "display/walk/ScrollRectClip.h"
#include "render/gpu/BitmapSurface.h"
#include "render/gpu/GpuTextureView.h"
#include "render/software/RBlendGroup.h"
#include "render/software/RColor.h"
#include "render/software/REdge.h"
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

// Whether the node's content is drawn by its plain matrix: not under a scaling grid, not in 3D.
bool drawnByPlainMatrix(const SObject& node, const ClipContext& own) { return own.scale9 == nullptr && !node.is3D(); }

}  // namespace

bool RenderWalk::bypassesCaches(const SObject& node) {
    return node.maskPartner() != nullptr || node.auxiliary().blendMode > SObjectAuxiliaryData::kNormalBlendMode;
}

RenderWalk::RenderWalk(RenderContentSource& content, Rasterizer& raster, const SRECT& updateArea,
                       CachedNodeDrawer* caches)
    : content_(content), raster_(raster), updateArea_(updateArea), caches_(caches) {}

RenderWalk::~RenderWalk() = default;

RColor* RenderWalk::newClipFill(RColor* enclosingClip) {
    clipFills_.push_back(std::make_unique<RColor>());
    RColor* fill = clipFills_.back().get();
    fill->setFillKind(FillKind::Clip);
    fill->prepare(&raster_);
    // Its own list ends with the end marker rather than null, so that it is never taken for an
    // opaque fill hiding what lies below it.
    fill->clipNext = enclosingClip != nullptr ? enclosingClip : RColor::clipListEnd();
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
    // A 3D node is projected inside the enclosing clip and the layers it lies in; a 2D cache is
    // composited outside every clip and layer.
    if (caches_ != nullptr && !bypassesCaches(node) && node.is3D()) {
        BlendStack layers = rasterBlendStack(own.layers);
        if (caches_->drawProjected(node, own, raster_, enclosingClip, layers.count > 0 ? &layers : nullptr)) {
            node.set(SObjectFlag::Drawn);
            return;
        }
    } else if (caches_ != nullptr && own.layers.count == 0 && !bypassesCaches(node) && enclosingClip == nullptr &&
               caches_->drawThroughCache(node, own, raster_)) {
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
    Scale9Storage scale9;
    placeWalkedContent(
        node, parent, walkedScrollOffset(scroll, cacheOffset),
        [this](SObject& n, const MATRIX& m) { return content_.transformedBounds(n, m); }, own, scale9);
    RColor* clip = enclosingClip;
    PendingClip maskClip;
    if (mask != nullptr) {
        // A mask without shapes shows nothing of the node.
        maskClip = buildClipFromSubtree(*mask, maskParentContext(*mask), ClipSourceKind::Mask, enclosingClip);
        if (maskClip.fill == nullptr) return;
        clip = maskClip.fill;
    }
    if (filtered) {
        // Filters run on the node's own cache, placed under the clip and the layers it lies in.
        BlendStack layers = rasterBlendStack(own.layers);
        if (caches_->drawFilteredInside(node, *unmoved, raster_, clip, layers.count > 0 ? &layers : nullptr)) {
            node.set(SObjectFlag::Drawn);
            if (mask != nullptr) registerClip(maskClip);
            return;
        }
    }
    PendingClip scrollClip;
    if (scroll) {
        scrollClip = {newClipFill(clip), &newEdgeList()};
        for (int k = 0; k < 4; ++k) {
            scrollClip.edges->addLine(scroll->corners[k], scroll->corners[(k + 1) % 4], scrollClip.fill);
        }
        ClipRecord& record = clips_.add(scrollClip.fill, ClipSourceKind::ScrollRect, node, *scrollClip.edges);
        if (scrollClip.edges->head() != nullptr) record.nodes.push_back({scrollClip.edges->head(), scrollClip.edges->size()});
        scrollClip.record = &record;
    }
    updateRenderObject(node, own, scroll ? scrollClip.fill : clip);
    if (scroll) registerClip(scrollClip);
    if (mask != nullptr) registerClip(maskClip);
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
    // The node's own content, when it shows in the area being updated and in its clip, and is not
    // fully transparent.
    const bool shows = meetsUpdateArea(node.drawnBounds) && !isFullyTransparent(own.colorTransform);
    // A field in device fonts over a GPU texture is drawn before its content is built for the walk's
    // rasteriser, which refuses it: the content is built once, for the surface it is painted into.
    if (shows && !(drawsInDeviceFonts(node) && drawEditTextOverTexture(node, own, enclosingClip))) {
        REdgeList& edges = newEdgeList();
        RColor* fills = content_.buildRenderCache(node, own, raster_, edges);
        const bool built = fills != nullptr && edges.head() != nullptr;
        const bool drawnDirectly =
            built && drawsInDeviceFonts(node) && drawEditText(node, own, enclosingClip, edges, fills);
        const ClipPlacement placement = built && !drawnDirectly && enclosingClip != nullptr
                                            ? placeUnderClip(node, own, enclosingClip, edges)
                                            : ClipPlacement::Across;
        const bool filledDirectly = built && !drawnDirectly && placement != ClipPlacement::Outside &&
                                    drawSolidRectangles(node, own, enclosingClip, placement, edges);
        if (!drawnDirectly && !filledDirectly && built && placement != ClipPlacement::Outside) {
            BlendStack layers = rasterBlendStack(own.layers);
            RColor* clip = placement == ClipPlacement::Inside ? nullptr : enclosingClip;
            (void)raster_.addShapeEdges(edges.head(), fills, clip, layers.count > 0 ? &layers : nullptr);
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

bool RenderWalk::drawSolidRectangles(SObject& node, const ClipContext& own, RColor* chain, ClipPlacement placement,
                                     const REdgeList& edges) {
    if (!directRects_ || own.layers.count > 0) return false;
    std::optional<std::vector<SolidRectangle>> rectangles = solidRectanglesOf(edges.head());
    if (!rectangles || !std::all_of(rectangles->begin(), rectangles->end(), [this](const SolidRectangle& r) {
            return raster_.fillsSolidRectDirectly(*r.fill);
        })) {
        return false;
    }
    const int32_t factor = raster_.factor();
    const auto wholePixels = [factor](const SRECT& r) {
        return r.xmin % factor == 0 && r.xmax % factor == 0 && r.ymin % factor == 0 && r.ymax % factor == 0;
    };
    // Across a clip chain, only a chain of one rectangle cutting whole pixels clips them as its edges
    // would: content drawn by its plain matrix, for which placeUnderClip looked for that rectangle.
    std::optional<SRECT> clip;
    if (chain != nullptr && placement == ClipPlacement::Across) {
        if (!drawnByPlainMatrix(node, own)) return false;
        const auto found = chainRects_.find(chain);
        if (found == chainRects_.end() || !found->second || !wholePixels(*found->second)) return false;
        clip = found->second;
    }
    // Edges between pixels are anti-aliased by the rasteriser; rectangles of one order that overlap
    // have no drawing order of their own.
    std::stable_sort(rectangles->begin(), rectangles->end(),
                     [](const SolidRectangle& a, const SolidRectangle& b) { return a.fill->order < b.fill->order; });
    for (auto r = rectangles->begin(); r != rectangles->end(); ++r) {
        if (!wholePixels(r->rect)) return false;
        for (auto below = rectangles->begin(); below != r; ++below) {
            if (below->fill->order == r->fill->order && !rectIntersection(below->rect, r->rect).isEmpty()) return false;
        }
    }
    std::vector<SolidRectFill> fills;
    for (const SolidRectangle& r : *rectangles) {
        const SRECT shown = clip ? rectIntersection(r.rect, *clip) : r.rect;
        if (shown.isEmpty() || r.fill->color.alpha == 0) continue;
        fills.push_back({r.fill, {shown.xmin / factor, shown.xmax / factor, shown.ymin / factor, shown.ymax / factor}});
    }
    // What is pending lies below: painted first where it meets them, unless an opaque rectangle
    // hides all of it.
    if (raster_.paintsBefore(fills) && std::none_of(fills.begin(), fills.end(), [this](const SolidRectFill& f) {
            return raster_.dropPendingHiddenBy(*f.fill, f.pixels);
        })) {
        flushRasterizer(chain);
    }
    // A target that cannot be locked takes none, and the rasteriser draws them instead.
    if (!raster_.fillSolidRects(fills)) return false;
    node.set(SObjectFlag::Drawn);
    return true;
}

bool RenderWalk::drawsInDeviceFonts(const SObject& node) const {
    const NodeTextContent* text = node.textContent();
    return directText_ && node.kind() == SObject::kEditTextKind && text != nullptr && text->usesDeviceFonts();
}

std::optional<SRECT> RenderWalk::directTextArea(const SObject& node, const ClipContext& own, RColor* chain) {
    const BitmapSurface* surface = raster_.surface();
    if (surface == nullptr || !drawnByPlainMatrix(node, own)) return std::nullopt;
    const int32_t factor = raster_.factor();
    EditTextPathInputs in;
    in.twoBytePixels = surface->format() == static_cast<uint32_t>(SurfaceFormat::Rgb565);
    in.lmvVersion = node.lmvVersion();
    in.changesAlpha = changesAlpha(own.colorTransform);
    in.clipped = chain != nullptr;
    in.clipRectangular = chain == nullptr || in.lmvVersion < kRasterizedTextVersion ||
                         getRectangularClip(node, chain, nullptr, false, factor, clips_);
    in.blendLayersOpen = own.layers.count > 0;
    if (chooseEditTextPath(in) != EditTextPath::Direct) return std::nullopt;
    return directTextClip(node, chain, clips_, factor, devicePixelsTouched(raster_.clip(), factor));
}

bool RenderWalk::drawEditText(SObject& node, const ClipContext& own, RColor* chain, REdgeList& edges, RColor* fills) {
    // Over a GPU texture the field was painted before its content was built, or is left to the
    // rasteriser, which refuses it.
    BitmapSurface* surface = raster_.surface();
    if (surface != nullptr && surface->gpuTextureView() != nullptr) return false;
    const ScopedRenderSpan span(spans_, kRenderTextSpan);
    const std::optional<SRECT> clip = directTextArea(node, own, chain);
    if (!clip) return false;
    // Outside its clips the text draws nothing, and what lies below need not be painted yet. Judged
    // by the edges drawn, which may reach past the bounds the content declares.
    SRECT drawn;
    addEdgeBounds(edges.head(), drawn);
    if (clip->isEmpty() || rectIntersection(devicePixelsTouched(drawn, raster_.factor()), *clip).isEmpty()) return true;
    flushRasterizer(chain);
    if (!raster_.addShapeEdges(edges.head(), fills, nullptr, nullptr)) return true;
    raster_.paintAllInside(*clip);
    node.set(SObjectFlag::Drawn);
    return true;
}

SRECT RenderWalk::textureTextArea(const SObject& node, RColor* chain) {
    const int32_t factor = raster_.factor();
    const SRECT area = devicePixelsTouched(raster_.clip(), factor);
    if (const std::optional<SRECT> rect = directTextClip(node, chain, clips_, factor, area)) return *rect;
    // Clips whose rectangle is not known (a clip layer's shapes, a mask elsewhere) bound the field.
    SRECT rect = area;
    for (const RColor* c = chain; c != nullptr && c != RColor::clipListEnd(); c = c->clipNext) {
        const ClipRecord* clip = clips_.find(c);
        if (clip == nullptr) continue;
        SRECT edges;
        addEdgeBounds(*clip, edges);
        rect = edges.isEmpty() ? SRECT{} : rectIntersection(rect, devicePixelsTouched(edges, factor));
        if (rect.isEmpty()) return SRECT{};
    }
    return rect;
}

void RenderWalk::clearOnceOverTexture(BitmapSurface& target, const SRECT& pixels) {
    // The rectangle's pieces outside each cleared rectangle in turn: at most four bands apiece.
    std::vector<SRECT> pieces{pixels};
    for (const SRECT& cleared : clearedOverTexture_) {
        std::vector<SRECT> outside;
        for (const SRECT& piece : pieces) {
            const SRECT common = rectIntersection(piece, cleared);
            if (common.isEmpty()) {
                outside.push_back(piece);
                continue;
            }
            const SRECT bands[] = {{piece.xmin, piece.xmax, piece.ymin, common.ymin},
                                   {piece.xmin, piece.xmax, common.ymax, piece.ymax},
                                   {piece.xmin, common.xmin, common.ymin, common.ymax},
                                   {common.xmax, piece.xmax, common.ymin, common.ymax}};
            for (const SRECT& band : bands) {
                if (!band.isEmpty()) outside.push_back(band);
            }
        }
        pieces = std::move(outside);
    }
    for (SRECT& piece : pieces) target.clearRect(&piece);
    clearedOverTexture_.push_back(pixels);
}

bool RenderWalk::drawEditTextOverTexture(SObject& node, const ClipContext& own, RColor* chain) {
    BitmapSurface* target = raster_.surface();
    GpuTextureView* texture = target != nullptr ? target->gpuTextureView() : nullptr;
    if (texture == nullptr) return false;
    const ScopedRenderSpan span(spans_, kRenderTextSpan);
    if (target->format() == static_cast<uint32_t>(SurfaceFormat::Rgb565)) return false;
    // The field's drawn bounds in whole pixels, cut to its clips and the area being updated.
    const SRECT pixels = rectIntersection(devicePixelsTouched(node.drawnBounds, raster_.factor()),
                                          textureTextArea(node, chain));
    if (pixels.isEmpty()) return true;
    // The target is locked over that rectangle alone, so that the texture takes no other pixels; it
    // starts transparent there, as every paint over the texture does.
    if (!target->lock(&pixels)) return false;
    clearOnceOverTexture(*target, pixels);
    bool painted = false;
    {
        // A view of the target without the texture takes the rasteriser's shapes, in the target's
        // own coordinates, over what the fields before this one painted.
        BitmapSubSurface view(*target);
        Rasterizer raster;
        raster.setTarget(&view, &pixels, raster_.factor());
        raster.reset();
        raster.setReadsTarget(true);
        raster.setLinear(raster_.linear());
        // The blend layers around the field, under ids of this rasteriser's own.
        BlendStack layers = rasterBlendStack(own.layers);
        for (uint8_t level = 0; level < layers.count; ++level) {
            BlendStack id;
            raster.pushLayerId(id);
            layers.ids[level] = id.ids[0];
        }
        REdgeList edges;
        RColor* fills = content_.buildRenderCache(node, own, raster, edges);
        if (fills != nullptr && edges.head() != nullptr &&
            raster.addShapeEdges(edges.head(), fills, nullptr, layers.count > 0 ? &layers : nullptr)) {
            raster.paintAll();
            painted = true;
        }
        raster.setTarget(nullptr, nullptr, 0);
    }
    target->unlock();
    if (painted) node.set(SObjectFlag::Drawn);
    texture->markPainted(pixels, 0);
    return true;
}

void RenderWalk::flushRasterizer(RColor* chain) {
    // The open clips gate what was added inside them, so they go into this paint; each keeps the
    // order it had, for registerClip adds it again, after what it clips, as the walk leaves it.
    std::vector<std::pair<RColor*, uint32_t>> orders;
    for (RColor* c = chain; c != nullptr && c != RColor::clipListEnd(); c = c->clipNext) {
        const ClipRecord* clip = clips_.find(c);
        if (clip == nullptr) continue;
        orders.emplace_back(c, c->order);
        (void)addClipEdges(*clip, raster_);
    }
    raster_.paintAll();
    for (const auto& [fill, order] : orders) fill->order = order;
}

SObject* RenderWalk::renderClipBracket(SObject& clipLayer, const ClipContext& parent, RColor* enclosingClip) {
    const ScopedRenderSpan span(clipLayer.firstChild() == nullptr ? spans_ : nullptr, kUpdateClipBracketSpan);
    if (clipLayer.firstChild() == nullptr) {
        if (clipLayer.drawnBounds.isEmpty()) return clipLayer.nextSibling();
        // Nothing in the bracket can show outside the clip's bounds.
        if (!meetsUpdateArea(clipLayer.drawnBounds)) return siblingPastBracket(clipLayer);
    }
    const PendingClip clip = buildClipFromSubtree(clipLayer, parent, ClipSourceKind::ClipLayer, enclosingClip);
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
    registerClip(clip);
    return sibling;
}

RenderWalk::PendingClip RenderWalk::buildClipFromSubtree(SObject& source, const ClipContext& sourceParent,
                                                         ClipSourceKind kind, RColor* enclosingClip) {
    RColor* clipFill = newClipFill(enclosingClip);
    REdgeList& edges = newEdgeList();
    ClipRecord& record = clips_.add(clipFill, kind, source, edges);
    collectClipShapes(source, sourceParent, record);
    if (edges.head() == nullptr) return {};
    return {clipFill, &edges, &record};
}

void RenderWalk::registerClip(const PendingClip& clip) {
    // The clip goes in after what it clips, so that it lies above it in the rasteriser's order and
    // every change of its inside shows.
    (void)addClipEdges(*clip.record, raster_);
}

RenderWalk::ClipPlacement RenderWalk::placeUnderClip(const SObject& node, const ClipContext& own, const RColor* chain,
                                                     const REdgeList& edges) {
    if (!drawnByPlainMatrix(node, own)) return ClipPlacement::Across;
    const auto [entry, asked] = chainRects_.try_emplace(chain);
    if (asked) {
        SRECT rect;
        if (getRectangularClip(node, chain, &rect, true, 1, clips_)) entry->second = rect;
    }
    if (!entry->second) return ClipPlacement::Across;
    // Judged by the edges drawn, which may reach past the bounds the content declares, with a device
    // pixel of slack.
    SRECT drawn;
    addEdgeBounds(edges.head(), drawn);
    const SRECT bounds = rectInflate(drawn, raster_.factor());
    if (bounds.isEmpty()) return ClipPlacement::Across;
    const SRECT& rect = *entry->second;
    if (rectIntersection(bounds, rect).isEmpty()) return ClipPlacement::Outside;
    return rectContainsRect(rect, bounds) ? ClipPlacement::Inside : ClipPlacement::Across;
}

void RenderWalk::collectClipShapes(SObject& node, const ClipContext& parent, ClipRecord& clip) {
    node.set(SObjectFlag::Drawn);
    ClipContext own = ClipContext::fromParent(parent, node);
    REdge* before = clip.edges->tail();
    const size_t count = clip.edges->size();
    content_.buildClipShapes(node, own.matrix, clip.fill, *clip.edges);
    if (clip.edges->size() > count) {
        clip.nodes.push_back({before != nullptr ? before->next : clip.edges->head(), clip.edges->size() - count});
    }
    for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) {
        collectClipShapes(*child, own, clip);
    }
}

}  // namespace lumio
