/*
 * Finds out whether the clips over a node amount to one axis-aligned rectangle, and converts edge
 * bounds to device pixels. ClipRecords ties each clip's fill to its source and edges;
 * getRectangularClip follows the chain of fills, looks up each record and intersects the
 * rectangles found. A clip that has no record, or that cannot be tied to the node or one of its
 * ancestors, makes the answer false. addClipEdges serves the other route, where the clip's edges
 * go to the rasteriser.
 */
#include "display/render/RectangularClip.h"

#include <algorithm>
#include <cmath>

#include "display/drawing/RectangleEdges.h"
#include "base/geom/RectOps.h"
#include "display/list/SObject.h"
#include "render/software/RColor.h"
#include "render/software/REdge.h"
#include "render/software/REdgeList.h"
#include "render/software/Rasterizer.h"

namespace lumio {

namespace {

// The single rectangle of a source whose only edges are one vertical pair (a scroll rectangle's).
std::optional<SRECT> singlePairRect(const ClipRecord& clip) {
    if (clip.nodes.size() != 1 || clip.nodes[0].count != 2) return std::nullopt;
    return verticalEdgePairRect(*clip.nodes[0].first, *clip.nodes[0].first->next);
}

// Whether layer is a clip layer among the siblings before node.
bool isClipLayerBefore(const SObject& layer, const SObject& node) {
    if (layer.auxiliary().clipDepth == 0 || layer.parent() == nullptr || layer.parent() != node.parent()) return false;
    for (const SObject* s = node.parent()->firstChild(); s != nullptr && s != &node; s = s->nextSibling()) {
        if (s == &layer) return true;
    }
    return false;
}

// The rectangle of one clip as it applies to node; none when the clip is not one rectangle or its
// source is not met from the node upward.
std::optional<SRECT> clipRectangle(const SObject& node, const ClipRecord& clip, bool searchClipLayers) {
    for (const SObject* level = &node; level != nullptr; level = level->parent()) {
        if (clip.kind == ClipSourceKind::ScrollRect && clip.source == level) return singlePairRect(clip);
        const SObject* mask = level->maskPartner();
        // A level with a mask partner is tested against that mask only; clip layers among its
        // earlier siblings count just for levels without one.
        const bool isSource = mask != nullptr ? clip.kind == ClipSourceKind::Mask && mask == clip.source
                                              : searchClipLayers && clip.kind == ClipSourceKind::ClipLayer &&
                                                    isClipLayerBefore(*clip.source, *level);
        if (!isSource) continue;
        RectangularClipState state;
        if (!collectRectangularClip(clip, state) || !state.single) return std::nullopt;
        return state.rect;
    }
    return std::nullopt;
}

}  // namespace

// Adds the clip's rectangles to state, which carries over between calls. A clip with no edges at
// all returns true and leaves state as it was, so callers must check for an empty rectangle
// themselves.
bool collectRectangularClip(const ClipRecord& clip, RectangularClipState& state) {
    for (const ClipNodeEdges& node : clip.nodes) {
        if (node.count == 0) continue;
        if (node.count != 2) return false;
        const REdge& a = *node.first;
        const REdge& b = *node.first->next;
        const std::optional<SRECT> r = verticalEdgePairRect(a, b);
        if (!r) return false;
        if (a.rule == EdgeRule::NonZero || b.rule == EdgeRule::NonZero) {
            // Under the non-zero rule a pair encloses area only when its edges run in opposite
            // directions. The left edges of all pairs must also agree, because rectangles wound in
            // opposite ways can cancel where they overlap.
            if (a.rule != b.rule || a.direction == b.direction) return false;
            const int8_t left = a.curve.anchor1.x <= b.curve.anchor1.x ? a.direction : b.direction;
            if (state.leftDirection != 0 && left != state.leftDirection) return false;
            state.leftDirection = left;
        }
        // The union is one rectangle only if the new one contains, or lies within, what was
        // gathered so far. Spans 0 to 10 and 5 to 15 on equal rows clear single, though rect still
        // grows to 0 to 15.
        if (!state.rect.isEmpty() && !rectContainsRect(*r, state.rect) && !rectContainsRect(state.rect, *r)) state.single = false;
        state.rect = rectUnion(state.rect, *r);
    }
    return true;
}

// Registering a fill again reuses its record and empties the nodes. The record keeps pointers to
// source and edges, so both must outlive its use.
ClipRecord& ClipRecords::add(RColor* fill, ClipSourceKind kind, const SObject& source, REdgeList& edges) {
    ClipRecord& record = records_[fill];
    record.fill = fill;
    record.kind = kind;
    record.source = &source;
    record.edges = &edges;
    record.nodes.clear();
    return record;
}

const ClipRecord* ClipRecords::find(const RColor* fill) const {
    const auto found = records_.find(fill);
    return found != records_.end() ? &found->second : nullptr;
}

// A non-empty rect on entry is a starting limit, an empty one means no limit yet. It is written
// only once every clip has passed, so an early false leaves it unchanged. With a null rect the
// call just tests the chain, and an empty chain gives true.
bool getRectangularClip(const SObject& node, const RColor* chain, SRECT* rect, bool searchClipLayers, int32_t factor,
                        const ClipRecords& clips) {
    SRECT found = rect != nullptr ? *rect : SRECT{};
    for (const RColor* c = chain; c != nullptr && c != RColor::clipListEnd(); c = c->clipNext) {
        const ClipRecord* clip = clips.find(c);
        if (clip == nullptr) return false;
        const std::optional<SRECT> candidate = clipRectangle(node, *clip, searchClipLayers);
        if (!candidate || candidate->isEmpty()) return false;
        const SRECT device = devicePixelsTouched(*candidate, factor);
        if (device.xmin >= device.xmax || device.ymin >= device.ymax) return false;
        // An overlap that has vanished stays empty: the next clip must not stand in for it.
        found = found.isEmpty() ? device : rectIntersection(found, device);
        if (found.isEmpty()) return false;
    }
    if (rect == nullptr) return true;
    *rect = found;
    return !found.isEmpty();
}

void addEdgeBounds(const REdge* first, SRECT& rect) {
    for (const REdge* e = first; e != nullptr; e = e->next) rect = rectUnion(rect, controlBounds(e->curve));
}

void addEdgeBounds(const ClipRecord& clip, SRECT& rect) {
    if (clip.edges != nullptr) addEdgeBounds(clip.edges->head(), rect);
}

// Rounds outward, so partly covered pixels are included: at factor 20, 30 to 70 becomes 1 to 4.
// Floor also keeps negative values right, taking -10 to -1 where integer division would give 0.
SRECT devicePixelsTouched(const SRECT& subpixels, int32_t factor) {
    const double f = std::max(factor, 1);
    const auto down = [f](int32_t v) { return static_cast<int32_t>(std::floor(v / f)); };
    const auto up = [f](int32_t v) { return static_cast<int32_t>(std::ceil(v / f)); };
    return SRECT{down(subpixels.xmin), up(subpixels.xmax), down(subpixels.ymin), up(subpixels.ymax)};
}

// Rounds each side to the nearest boundary, halves upward: at factor 20, 30 to 70 becomes 2 to 4.
// A narrow span such as 11 to 29 collapses to 1 to 1.
SRECT devicePixelsMostlyCovered(const SRECT& subpixels, int32_t factor) {
    const double f = std::max(factor, 1);
    const auto nearest = [f](int32_t v) { return static_cast<int32_t>(std::floor(v / f + 0.5)); };
    return SRECT{nearest(subpixels.xmin), nearest(subpixels.xmax), nearest(subpixels.ymin), nearest(subpixels.ymax)};
}

// The clip's own edges are gated by the rest of its chain through clipNext, so nested clips narrow
// each other.
size_t addClipEdges(const ClipRecord& clip, Rasterizer& raster) {
    if (clip.edges == nullptr || clip.edges->head() == nullptr) return 0;
    (void)raster.addShapeEdges(clip.edges->head(), clip.fill, clip.fill->clipNext);
    return clip.edges->size();
}

}  // namespace lumio
