/*
 * Turns rectangles into straight edges for the fill and stroke builders, and works out how bitmap
 * rectangles meet device pixels. Corners pass through the matrix, then an optional clamp, then
 * optional outward snapping, before the four sides are emitted. Once two vertical edges are left
 * in a store, they can be recognised as a rectangle and aligned inward. The bitmap placement
 * stands apart from the edges: it works from the node matrix alone and yields a 16.16
 * device-to-bitmap inverse. Nothing is kept between calls.
 */
#include "display/drawing/RectangleEdges.h"

#include <algorithm>
#include <cmath>

#include "display/drawing/EdgeBuilder.h"
#include "base/geom/SaturatingConversion.h"
#include "display/paths/StrokeBuilder.h"
#include "render/software/REdge.h"

namespace lumio {

namespace {

constexpr int32_t kRectangle16BitLimit = 0x7fff;
// How far a scale may be from factor / 20 and still count as one bitmap pixel per device pixel.
constexpr double kOneToOneTolerance = 0.000152587890625;

// Rounds toward minus infinity, unlike integer division: v = -7 with f = 4 gives -8, not -4. f
// must not be zero.
int32_t floorToMultiple(int32_t v, int32_t f) { return static_cast<int32_t>(std::floor(static_cast<double>(v) / f)) * f; }
int32_t ceilToMultiple(int32_t v, int32_t f) { return static_cast<int32_t>(std::ceil(static_cast<double>(v) / f)) * f; }

bool isVerticalLine(const REdge& e) { return e.curve.isLine != 0 && e.curve.anchor1.x == e.curve.anchor2.x; }

}  // namespace

void addRectangleEdges(const SRECT& rect, const MATRIX& matrix, RColor* fill, const RectangleEdgeOptions& options,
                       EdgeBuilder& edges, StrokeBuilder* stroker) {
    SPOINT corners[4];
    for (uint32_t i = 0; i < 4; ++i) corners[i] = matrix.transformPoint(rect.cornerPoint(i));
    if (stroker != nullptr) stroker->beginStroke(1);
    if (options.clampTo16Bits) {
        for (SPOINT& p : corners) {
            p.x = std::clamp(p.x, -kRectangle16BitLimit, kRectangle16BitLimit);
            p.y = std::clamp(p.y, -kRectangle16BitLimit, kRectangle16BitLimit);
        }
    }
    if (options.snapFactor > 1) {
        // Corners 3 (xmin, ymin) and 1 (xmax, ymax) of an upright rectangle, snapped outward.
        const int32_t f = options.snapFactor;
        const int32_t x0 = floorToMultiple(std::min(corners[3].x, corners[1].x), f);
        const int32_t x1 = ceilToMultiple(std::max(corners[3].x, corners[1].x), f);
        const int32_t y0 = floorToMultiple(std::min(corners[3].y, corners[1].y), f);
        const int32_t y1 = ceilToMultiple(std::max(corners[3].y, corners[1].y), f);
        // All four corners are rebuilt from two opposite ones, so this suits upright rectangles
        // only. With f = 4, x from 5 to 10 becomes 4 to 12.
        corners[0] = {x0, y1};
        corners[1] = {x1, y1};
        corners[2] = {x1, y0};
        corners[3] = {x0, y0};
    }
    // Corner indices in drawing order.
    static constexpr uint32_t kPlainOrder[4] = {0, 3, 2, 1};
    // Runs round the rectangle in the opposite direction to the plain order.
    static constexpr uint32_t kReadbackOrder[4] = {2, 3, 0, 1};
    const uint32_t* order = options.readbackOrder ? kReadbackOrder : kPlainOrder;
    // The caller's fills and rule are put back after the sides, so edges it adds later are
    // unaffected.
    const RColor* keepFill0 = edges.fill0();
    const RColor* keepFill1 = edges.fill1();
    const EdgeRule keepRule = edges.rule();
    edges.setFills(fill, nullptr, options.readbackOrder ? EdgeRule::EvenOdd : EdgeRule::NonZero);
    for (int i = 0; i < 4; ++i) {
        const QuadCurve side = curveFromLine(corners[order[i]], corners[order[(i + 1) % 4]]);
        edges.addCurve(side);
        if (stroker != nullptr) stroker->addCurve(side);
    }
    edges.setFills(const_cast<RColor*>(keepFill0), const_cast<RColor*>(keepFill1), keepRule);
    if (stroker != nullptr) stroker->endStroke();
}

std::optional<SRECT> verticalEdgePairRect(const REdge& a, const REdge& b) {
    if (!isVerticalLine(a) || !isVerticalLine(b)) return std::nullopt;
    // Both edges must run the same way: the same two rows with the anchors swapped do not match.
    if (a.curve.anchor1.y != b.curve.anchor1.y || a.curve.anchor2.y != b.curve.anchor2.y) return std::nullopt;
    const int32_t x0 = std::min(a.curve.anchor1.x, b.curve.anchor1.x);
    const int32_t x1 = std::max(a.curve.anchor1.x, b.curve.anchor1.x);
    return SRECT{x0, x1, a.curve.anchor1.y, a.curve.anchor2.y};
}

bool bitmapRectangleNeedsAlignment(bool bitmapForcesAlignment, int32_t inverseA, int32_t inverseD, bool transparent,
                                   bool smoothed) {
    // 0x10000 is 1.0, so a bitmap drawn at half size (0x20000) qualifies, while full size or a
    // mirrored axis (negative) does not.
    return bitmapForcesAlignment || (inverseA > 0x10000 && inverseD > 0x10000 && transparent && smoothed);
}

bool snapBitmapEdges(EdgeStore& edges, int32_t factor) {
    REdge* first = edges.head();
    REdge* second = first != nullptr ? first->next : nullptr;
    if (first == nullptr || second == nullptr || second->next != nullptr || factor <= 0) return false;
    if (!verticalEdgePairRect(*first, *second)) return false;
    REdge* left = first->curve.anchor1.x <= second->curve.anchor1.x ? first : second;
    REdge* right = left == first ? second : first;
    const auto setX = [](REdge* e, int32_t x) {
        e->curve.anchor1.x = e->curve.control.x = e->curve.anchor2.x = x;
    };
    // Each side moves by less than one factor, so a span above 4 factors cannot collapse. With
    // factor 4, sides at 5 and 30 become 8 and 28.
    if (right->curve.anchor1.x - left->curve.anchor1.x > 4 * factor) {
        setX(left, ceilToMultiple(left->curve.anchor1.x, factor));
        setX(right, floorToMultiple(right->curve.anchor1.x, factor));
    }
    // Read before the loop, which overwrites the first edge's rows while the second still needs
    // them.
    const int32_t top = first->curve.anchor1.y, bottom = first->curve.anchor2.y;
    if (bottom - top > 4 * factor) {
        for (REdge* e : {first, second}) {
            e->curve.anchor1.y = ceilToMultiple(top, factor);
            e->curve.anchor2.y = floorToMultiple(bottom, factor);
            e->curve.control.y = e->curve.anchor1.y + (e->curve.anchor2.y - e->curve.anchor1.y) / 2;
        }
    }
    // Also true when both spans were too short to move.
    return true;
}

BitmapPlacement placeBitmap(const MATRIX& nodeMatrix, int32_t factor, uint8_t pixelSnapping) {
    BitmapPlacement out;
    out.matrix = nodeMatrix;
    const int32_t f = std::max(factor, 1);
    const double unit = f / 20.0;
    out.oneToOne = nodeMatrix.isUprightScale() && std::abs(nodeMatrix.getA() - unit) <= kOneToOneTolerance &&
                   std::abs(nodeMatrix.getD() - unit) <= kOneToOneTolerance;
    if (f > 1 && (pixelSnapping == 1 || (pixelSnapping == 2 && out.oneToOne))) {
        // Rounds to the nearest multiple, halves upward, provided f is a power of two: with f = 4,
        // 9 becomes 8 and 10 becomes 12.
        out.matrix.tx = (out.matrix.tx + f / 2) & -f;
        out.matrix.ty = (out.matrix.ty + f / 2) & -f;
    }
    if (out.oneToOne) {
        const int32_t inverse[6] = {0x10000, 0, 0, 0x10000, -(out.matrix.tx / f) * 0x10000, -(out.matrix.ty / f) * 0x10000};
        std::copy(std::begin(inverse), std::end(inverse), out.inverse);
        return out;
    }
    // Bitmap pixels are 20 twips; the node matrix takes twips to subpixels, the factor subpixels to
    // device pixels.
    const MATRIX::FloatLinear l = out.matrix.linearAsFloat();
    const double a = l.a * 20.0 / f, b = l.b * 20.0 / f, c = l.c * 20.0 / f, d = l.d * 20.0 / f;
    const double tx = static_cast<double>(out.matrix.tx) / f, ty = static_cast<double>(out.matrix.ty) / f;
    const double det = a * d - b * c;
    // A collapsed matrix has no inverse; the zeros map every device pixel to bitmap position 0, 0.
    if (det == 0 || !std::isfinite(det)) {
        std::fill(std::begin(out.inverse), std::end(out.inverse), 0);
        return out;
    }
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The translation is carried back through the inverted scales: scale 2 with tx = 3 gives 0.5
    // and -1.5, stored as 0x8000 and -0x18000.
    const double values[6] = {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    for (int i = 0; i < 6; ++i) out.inverse[i] = saturatingRound(values[i] * 65536.0);
    return out;
}

}  // namespace lumio
