#include "player/movie/display/NodeGeometry.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/geom/Matrix3DMath.h"
#include "base/geom/RectOps.h"
#include "base/geom/SaturatingConversion.h"
#include "base/geom/SaturatingSum.h"
#include "display/hit/ForwardingHitTestHost.h"
#include "display/list/Node3DChain.h"
#include "display/list/NodeHost.h"
#include "display/list/NodeRenderingState.h"
#include "display/list/NodeScrollRect.h"
#include "display/list/SObject.h"
#include "display/projection/Display3DRecord.h"
#include "display/render/NodeBounds.h"
#include "display/walk/ClipContext.h"
#include "display/walk/ScrollRectClip.h"
#include "player/movie/display/MovieNodeContent.h"

namespace lumio::node_geometry {

namespace {

// Twips to a pixel, for the pixel matrix of a node.
constexpr double kTwipsPerPixelForMatrix = 20.0;

// The bounding box of the four corners of rect mapped by map; empty stays empty.
template <typename Map>
SRECT mappedCornersBox(const SRECT& rect, Map map) {
    if (rect.isEmpty()) return rect;
    const SPOINT corners[4] = {{rect.xmin, rect.ymin}, {rect.xmax, rect.ymin}, {rect.xmin, rect.ymax},
                               {rect.xmax, rect.ymax}};
    SRECT box;
    for (const SPOINT& corner : corners) {
        const SPOINT p = map(corner);
        if (box.isEmpty()) {
            box = {p.x, p.x, p.y, p.y};
            continue;
        }
        box.xmin = std::min(box.xmin, p.x);
        box.xmax = std::max(box.xmax, p.x);
        box.ymin = std::min(box.ymin, p.y);
        box.ymax = std::max(box.ymax, p.y);
    }
    return box;
}

// The point moved by sign times by, each coordinate saturating.
SPOINT shifted(SPOINT point, SPOINT by, int64_t sign) {
    return {saturatingAdd(point.x, sign * by.x), saturatingAdd(point.y, sign * by.y)};
}

// A point of the node's space in its parent's: moved by the node's scroll rectangle, as the node's
// content is drawn, then through its matrix.
SPOINT pointIntoParent(const SObject& node, SPOINT point) {
    return node.matrix.transformPoint(shifted(point, scrollOriginOf(node), -1));
}

// A point of a 3D node's plane in its parent's space.
SPOINT through3D(const Display3DRecord& record, SPOINT point) {
    const Float4 p = matrix3DTransformVector(record.matrix, static_cast<float>(point.x), static_cast<float>(point.y), 0);
    return {saturatingRound(p.x), saturatingRound(p.y)};
}

// Whether a point of a scrolled node's space, before its rectangle moves it, lies in what the rectangle
// shows: (0, 0) to its size.
bool withinShownSize(const SRECT& shown, double x, double y) {
    return x >= 0 && y >= 0 && x < static_cast<double>(shown.xmax) - shown.xmin &&
           y < static_cast<double>(shown.ymax) - shown.ymin;
}

// The stage a 3D node is projected onto, in stage twips: its tree's stage frame with one device unit
// a twip, so that points come out of the projection in stage twips.
StageProjectionSpace twipSpaceOf(const SObject& node) {
    StageProjectionSpace space;
    space.factor = 20;
    space.frame = node.host().stageFrame();
    return space;
}

// A stage point in the node's space before its own scroll rectangle moves it: where the rectangle's
// clip, (0, 0) to its size, is tested. None where the view ray misses the plane of the nearest 3D
// node at or above node.
std::optional<SPOINT> stageToUnscrolled(const SObject& node, SPOINT point) {
    // The nodes below the nearest 3D-cached ancestor, whose plane the stage point is first brought
    // back onto; then each 2D matrix undone, the outermost first.
    const SObject* projected = nearest3DAncestor(node);
    std::vector<const SObject*> chain;
    for (const SObject* n = &node; n != projected; n = n->parent()) chain.push_back(n);
    if (projected != nullptr) {
        PerspectiveProjectionRecord projection;
        Matrix3DValues toProjection{};
        (void)projectedChain(*projected, twipSpaceOf(*projected), projection, toProjection);
        double x = 0.0, y = 0.0;
        if (!planePointAtDevice(toProjection, projection, point.x, point.y, x, y)) return std::nullopt;
        point = {saturatingRound(x), saturatingRound(y)};
    }
    // Each ancestor's scroll rectangle moved what lies below it, the 3D one's included.
    const SObject* above = projected;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (above != nullptr) point = shifted(point, scrollOriginOf(*above), 1);
        MATRIX inverse;
        if (MATRIX::invert((*it)->matrix, inverse, nullptr)) point = inverse.transformPoint(point);
        above = *it;
    }
    return point;
}

// The node's place in its parent: moved by its scroll rectangle, then its 2D matrix, or for a 3D node
// its 3D matrix.
SRECT intoParent(const SObject& node, const SRECT& local) {
    const SPOINT origin = scrollOriginOf(node);
    if (const Display3DRecord* record = node.display3D()) {
        return mappedCornersBox(local, [&](SPOINT p) { return through3D(*record, shifted(p, origin, -1)); });
    }
    return mappedCornersBox(local, [&](SPOINT p) { return pointIntoParent(node, p); });
}

// An outermost 3D node's local rectangle in its parent's space as the stage shows it: its plane
// projected through its 3D chain and the stage's perspective, then brought back through the 2D chain
// above. Where part of the plane lies behind the eye, the whole stage. None for a node inside another
// 3D node (its plane lies flat in that one's) or under a chain without an inverse.
std::optional<SRECT> projectedIntoParent(const SObject& node, const SRECT& local) {
    const SObject* parent = node.parent();
    if (parent == nullptr || nearest3DAncestor(*parent) != nullptr) return std::nullopt;
    MATRIX parentToStage;
    for (const SObject* n = parent; n != nullptr; n = n->parent()) {
        MATRIX own = scrolledNodeMatrix(*n);
        MATRIX::concat(parentToStage, own, parentToStage);
    }
    MATRIX stageToParent;
    if (!MATRIX::invert(parentToStage, stageToParent, nullptr)) return std::nullopt;
    if (local.isEmpty()) return local;
    const StageProjectionSpace space = twipSpaceOf(node);
    PerspectiveProjectionRecord projection;
    Matrix3DValues toProjection{};
    (void)projectedChain(node, space, projection, toProjection);
    const SPOINT origin = scrollOriginOf(node);
    const SRECT plane = mappedCornersBox(local, [&](SPOINT p) { return shifted(p, origin, -1); });
    // In front of the eye a corner lies beyond the near plane the projection clips at.
    const bool allInFront = [&] {
        const SPOINT corners[4] = {{plane.xmin, plane.ymin}, {plane.xmax, plane.ymin}, {plane.xmin, plane.ymax},
                                   {plane.xmax, plane.ymax}};
        for (const SPOINT& c : corners) {
            const Float4 q = matrix3DTransformVector(toProjection, static_cast<float>(c.x), static_cast<float>(c.y), 0);
            if (!(q.z > projection.focalLength / 20.0f)) return false;
        }
        return true;
    }();
    const SRECT stage = allInFront ? mappedCornersBox(plane, [&](SPOINT p) {
        return matrix3DProjectSPOINT(toProjection, p, projection.projection.data());
    })
                                   : space.frame;
    return mappedCornersBox(stage, [&](SPOINT p) { return stageToParent.transformPoint(p); });
}

SRECT boundsWith(MovieNodeContent& content, SObject& node, const MATRIX& start);

// A 3D child measures in its parent as its projection shows its own bounds there: through the
// stage's perspective for an outermost one, flat on the plane of the 3D node holding it else; none
// for a 2D child.
std::optional<SRECT> projectedChildBounds(MovieNodeContent& content, SObject& child) {
    if (!child.is3D()) return std::nullopt;
    const SRECT local = boundsWith(content, child, MATRIX{});
    return projectedIntoParent(child, local).value_or(intoParent(child, local));
}

SRECT boundsWith(MovieNodeContent& content, SObject& node, const MATRIX& start) {
    return boundsUnder(content, node, start, [&content](SObject& child) { return projectedChildBounds(content, child); });
}

// The drawing data as the shape walk reads it, a 3D node's content lying where its projection shows
// it: under a stage point, the point of its plane the view ray meets.
class ProjectedShapeHost final : public ForwardingHitTestHost {
public:
    explicit ProjectedShapeHost(MovieNodeContent& content) : ForwardingHitTestHost(content) {}

    [[nodiscard]] std::optional<CachedSurfaceHit> cachedSurfaceAt(SObject& node, const SPOINT& point,
                                                                 bool /*ignoreBounds*/) override {
        if (!node.is3D()) return std::nullopt;
        PerspectiveProjectionRecord projection;
        Matrix3DValues toProjection{};
        (void)projectedChain(node, twipSpaceOf(node), projection, toProjection);
        double x = 0.0, y = 0.0;
        CachedSurfaceHit hit;
        if (!planePointAtDevice(toProjection, projection, point.x, point.y, x, y)) return hit;
        // The content point under the stage point, one twip a twip: the plane point moved back by
        // the node's scroll origin.
        const SPOINT origin = scrollOriginOf(node);
        MATRIX placed;
        placed.tx = saturatingRound(point.x - x - origin.x);
        placed.ty = saturatingRound(point.y - y - origin.y);
        // A scrolled node's plane shows only its rectangle, from (0, 0) to its size.
        const std::optional<SRECT> shown = scrollRectShownArea(node);
        hit.onSurface = !shown || withinShownSize(*shown, x, y);
        hit.localToDevice = placed;
        return hit;
    }
};

}  // namespace

SRECT boundsUnder(SObject& node, const MATRIX& start) {
    // Bounds read the characters' records only; the content keeps no drawing for them.
    MovieNodeContent content;
    return boundsWith(content, node, start);
}

SRECT boundsUnder(MovieNodeContent& content, SObject& node, const MATRIX& start) {
    return boundsWith(content, node, start);
}

SRECT childBoundsUnder(MovieNodeContent& content, SObject& child, const MATRIX& parentStart) {
    if (const std::optional<SRECT> projected = projectedChildBounds(content, child)) {
        return parentStart.transformRect(*projected);
    }
    return boundsWith(content, child, childContentMatrix(child, parentStart));
}

SRECT localBounds(SObject& node) { return boundsUnder(node, MATRIX{}); }

SRECT localOutlineBounds(SObject& node) {
    MovieNodeContent content(MovieNodeContent::BoundsMeasure::Outlines);
    return boundsWith(content, node, MATRIX{});
}

SRECT boundsInParent(SObject& node) { return intoParent(node, localBounds(node)); }

SRECT boundsInStage(SObject& node) {
    return mappedCornersBox(localBounds(node), [&](SPOINT p) { return localToStage(node, p); });
}

SRECT pixelBoundsInStage(SObject& node) {
    const SRECT twips = boundsInStage(node);
    if (twips.isEmpty()) return SRECT{0, 0, 0, 0};
    return SRECT{twips.xmin / 20, twips.xmax / 20, twips.ymin / 20, twips.ymax / 20};
}

SPOINT localToStage(const SObject& node, SPOINT point) {
    // Up to the nearest 3D-cached ancestor in 2D, then through its projection onto the stage.
    const SObject* projected = nearest3DAncestor(node);
    for (const SObject* n = &node; n != projected; n = n->parent()) point = pointIntoParent(*n, point);
    if (projected == nullptr) return point;
    // The 3D node's plane shows its content moved by its own scroll rectangle.
    point = shifted(point, scrollOriginOf(*projected), -1);
    PerspectiveProjectionRecord projection;
    Matrix3DValues toProjection{};
    (void)projectedChain(*projected, twipSpaceOf(*projected), projection, toProjection);
    return matrix3DProjectSPOINT(toProjection, point, projection.projection.data());
}

SPOINT stageToLocal(const SObject& node, SPOINT point) {
    // A ray missing the plane leaves the point where it was.
    return shifted(stageToUnscrolled(node, point).value_or(point), scrollOriginOf(node), 1);
}

MATRIX concatenatedMatrix(const SObject& node) {
    MATRIX result = node.matrix;
    for (const SObject* n = node.parent(); n != nullptr; n = n->parent()) {
        MATRIX outer = n->matrix;
        MATRIX::concat(result, outer, result);
    }
    return result;
}

MATRIX concatenatedPixelMatrix(const SObject& node, const MATRIX* stageToView) {
    MATRIX chain = concatenatedMatrix(node);
    if (stageToView == nullptr) return chain;
    // In doubles, so that the twentieths of the view matrix come back whole.
    const double a = chain.getA(), b = chain.getB(), c = chain.getC(), d = chain.getD();
    const double va = stageToView->getA(), vb = stageToView->getB(), vc = stageToView->getC(), vd = stageToView->getD();
    const double x = va * chain.tx + vc * chain.ty + stageToView->tx;
    const double y = vb * chain.tx + vd * chain.ty + stageToView->ty;
    MATRIX out;
    out.form = MATRIX::kFloatForm;
    out.setValues(saturatingRound(x * kTwipsPerPixelForMatrix), saturatingRound(y * kTwipsPerPixelForMatrix),
                  (a * va + b * vc) * kTwipsPerPixelForMatrix, (a * vb + b * vd) * kTwipsPerPixelForMatrix,
                  (c * va + d * vc) * kTwipsPerPixelForMatrix, (c * vb + d * vd) * kTwipsPerPixelForMatrix);
    return out;
}

void concatenatedMatrix3D(const SObject& node, Matrix3DRef out) {
    matrix3DSetDiagonal(out, 1.0f);
    for (const SObject* n = &node; n != nullptr; n = n->parent()) {
        Matrix3DValues own{};
        if (const Display3DRecord* record = n->display3D()) {
            own = record->matrix;
        } else {
            matrix3DFromMATRIX(own, n->matrix);
        }
        matrix3DMultiply(out, out, own);
    }
}

SObject* shapesAtStagePoint(SObject& node, SPOINT point, std::vector<SObject*>* collected) {
    SObject* top = &node;
    while (top->parent() != nullptr) top = top->parent();
    MovieNodeContent content;
    ProjectedShapeHost host(content);
    PointerHitTest walk(host, *top, ClipContext{});
    // The stage shows nothing of the node outside its ancestors' scroll rectangles: those above every
    // 3D ancestor cut the stage flat.
    const SObject* outer = node.parent() != nullptr ? outermost3DAncestor(*node.parent()) : nullptr;
    for (const SObject* a = outer != nullptr ? outer->parent() : node.parent(); a != nullptr; a = a->parent()) {
        const ClipContext own = ClipContext::fromParent(walk.parentContextOf(*a), *a);
        const std::optional<ScrollRectClip> scroll = scrollRectClipOf(*a, own.matrix, std::nullopt);
        if (scroll && (scroll->empty || !quadContains(scroll->corners, point))) return nullptr;
    }
    SObject* found = nullptr;
    if (outer == nullptr) {
        walk.hitTestShapes(node, found, walk.parentContextOf(node), point, nullptr, false, false, collected);
        return found;
    }
    // Those at and below a 3D ancestor cut where the stage point meets their planes.
    for (const SObject* a = node.parent(); a != outer->parent(); a = a->parent()) {
        const std::optional<SRECT> shown = scrollRectShownArea(*a);
        if (!shown) continue;
        const std::optional<SPOINT> unscrolled = stageToUnscrolled(*a, point);
        if (!unscrolled || !withinShownSize(*shown, unscrolled->x, unscrolled->y)) return nullptr;
    }
    // Below a 3D node the walk goes from node as in 2D, its parent's space placed so that the point
    // under the stage point lies at it: the containment of that one point is what the shapes decide.
    const std::optional<SPOINT> local = stageToUnscrolled(*node.parent(), point);
    if (!local) return nullptr;
    const SPOINT scrolled = shifted(*local, scrollOriginOf(*node.parent()), 1);
    ClipContext placed;
    placed.matrix.tx = saturatingAdd(point.x, -static_cast<int64_t>(scrolled.x));
    placed.matrix.ty = saturatingAdd(point.y, -static_cast<int64_t>(scrolled.y));
    walk.hitTestShapes(node, found, placed, point, nullptr, false, false, collected);
    return found;
}

}  // namespace lumio::node_geometry
