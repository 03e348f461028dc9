/*
 * Turns move, line and curve calls into a GPUShape: monotone edges, and fill and stroke meshes
 * that refer to them by index. A segment waits in pending_ until the next one arrives or the
 * subpath ends, since only then is it known whether it needs a join or an end cap; emitEdge then
 * splits and stores it. Edges take the fills and line selected when they are emitted, so style
 * changes flush first. begin must precede drawing calls, and once finish has handed the shape over
 * they do nothing until the next begin.
 */
#include "render/gpu/tess/GPUShapeBuilder.h"

#include "render/gpu/GPURenderParams.h"

#include <cmath>
#include <cstdlib>

namespace lumio {

namespace {

// Whether a quadratic's control point makes it a line: the integer midpoint of the ends, on the
// chord between them, or on an end.
bool controlMakesStraight(int64_t x0, int64_t y0, int64_t cx, int64_t cy, int64_t x1, int64_t y1) {
    if ((cx == x0 && cy == y0) || (cx == x1 && cy == y1)) return true;
    // The halved sums truncate, so this midpoint can lie off the chord and fail the cross test
    // below: ends (0,0) and (3,1) give (1,0), whose cross product is 1.
    if (cx == (x0 + x1) / 2 && cy == (y0 + y1) / 2) return true;
    const int64_t cross = (cx - x0) * (y1 - y0) - (cy - y0) * (x1 - x0);
    if (cross != 0) return false;
    // Being collinear is not enough: with a control point beyond an end the curve can overshoot
    // that end and turn back, so it stays a curve.
    return std::min(x0, x1) <= cx && cx <= std::max(x0, x1) && std::min(y0, y1) <= cy && cy <= std::max(y0, y1);
}

// The parameter (16.16) of a quadratic's extremum along one axis, when the control point lies
// outside the ends' range; 0 when there is none.
int64_t extremumParameter(int64_t a0, int64_t c, int64_t a1, bool wide) {
    if ((c >= std::min(a0, a1) && c <= std::max(a0, a1))) return 0;
    int64_t first = c - a0;
    int64_t second = a1 - c;
    if (!wide) {
        // Narrow coordinates: the differences are formed in 32 bits and only then widened.
        first = static_cast<int32_t>(static_cast<uint32_t>(c) - static_cast<uint32_t>(a0));
        second = static_cast<int32_t>(static_cast<uint32_t>(a1) - static_cast<uint32_t>(c));
    }
    const int64_t denominator = first - second;  // 2c − a0 − a1
    if (denominator == 0) return 0;
    // The derivative vanishes at (c − a0) / (2c − a0 − a1): ends 0 and 0 with control 10 give 10 ·
    // 65536 / 20 = 32768, halfway. The quotient truncates, so an extremum very near the start also
    // yields 0.
    return first * 65536 / denominator;
}

}  // namespace

void GPUShapeBuilder::begin(int32_t fillCount, int32_t lineCount) {
    shape_ = std::make_unique<GPUShape>();
    // Slot 0 stands for no style, hence one slot more than the count; a negative count is taken as
    // zero.
    shape_->fills_.resize(static_cast<size_t>(std::max(fillCount, 0)) + 1);
    shape_->lines_.resize(static_cast<size_t>(std::max(lineCount, 0)) + 1);
    fill0_ = fill1_ = line_ = -1;
    x_ = y_ = startX_ = startY_ = 0;
    pending_ = {};
    subpathHasSegment_ = false;
}

std::unique_ptr<GPUShape> GPUShapeBuilder::finish() {
    if (!shape_) return nullptr;
    // The last segment may still be pending and must be in the edge lists before covering strokes
    // are looked for.
    flush();
    shape_->findCoveringStrokes();
    return std::move(shape_);
}

// Only slot 1 receives the colour, which matches single-fill mode, where every nonzero style
// becomes 1. Returns null when no edge was stored.
std::unique_ptr<GPUShape> GPUShapeBuilder::finishForOneDraw(uint32_t argb) {
    std::unique_ptr<GPUShape> shape = finish();
    if (!shape || shape->isEmpty()) return nullptr;
    auto fill = std::make_shared<GPURenderParams>();
    fill->setColor(argb);
    shape->setFillRecord(1, std::move(fill));
    shape->dropBuffers();
    return shape;
}

// Returns an index into fillMeshes_, not the style, or -1 for no fill. The first call for a style
// creates its mesh and fixes its winding rule; evenOdd is ignored on later calls.
int32_t GPUShapeBuilder::fillMeshFor(int32_t style, bool evenOdd) {
    if (singleFill_ && style != 0) {
        style = 1;
        if (forceRule_) evenOdd = forcedEvenOdd_;
    }
    if (style == 0) return -1;
    auto& meshes = shape_->fillMeshes_;
    for (size_t i = 0; i < meshes.size(); ++i) {
        if (meshes[i].style == style) return static_cast<int32_t>(i);
    }
    GPUFillMesh mesh;
    mesh.style = style;
    mesh.evenOdd = evenOdd;
    meshes.push_back(std::move(mesh));
    return static_cast<int32_t>(meshes.size() - 1);
}

void GPUShapeBuilder::setFill0(int32_t style, bool evenOdd) {
    if (!shape_) return;
    flush();
    fill0_ = fillMeshFor(style, evenOdd);
    // Restarts the subpath at the current point, so no join links segments across the style
    // change.
    moveTo(x_, y_);
}

void GPUShapeBuilder::setFill1(int32_t style, bool evenOdd) {
    if (!shape_) return;
    flush();
    fill1_ = fillMeshFor(style, evenOdd);
    moveTo(x_, y_);
}

void GPUShapeBuilder::setLine(int32_t style) {
    if (!shape_ || singleFill_) return;
    flush();
    line_ = -1;
    if (style != 0) {
        auto& meshes = shape_->strokeMeshes_;
        for (size_t i = 0; i < meshes.size() && line_ < 0; ++i) {
            if (meshes[i].style == style) line_ = static_cast<int32_t>(i);
        }
        if (line_ < 0) {
            GPUStrokeMesh mesh;
            mesh.style = style;
            meshes.push_back(std::move(mesh));
            line_ = static_cast<int32_t>(meshes.size() - 1);
        }
    }
    moveTo(x_, y_);
}

void GPUShapeBuilder::moveTo(int32_t x, int32_t y) {
    if (!shape_) return;
    flush();
    x_ = startX_ = x;
    y_ = startY_ = y;
    subpathHasSegment_ = false;
}

void GPUShapeBuilder::addJoin(int32_t px, int32_t py, int32_t cx, int32_t cy, int32_t nx, int32_t ny) {
    if (line_ < 0) return;
    shape_->strokeMeshes_[static_cast<size_t>(line_)].joins.push_back({px, py, cx, cy, nx, ny});
}

// Ends the subpath. With a line selected, returning to the start point counts as closed; otherwise
// the last segment gets an end cap.
void GPUShapeBuilder::flush() {
    if (!pending_.present) return;
    if (line_ >= 0 && x_ == startX_ && y_ == startY_) {
        // A closed stroke subpath: no caps, and a join where it started.
        if (firstStrokeEdge_ < shape_->edges_.size()) {
            // The first segment may already be stored with its start cap, or still be the pending
            // one, so the flag is cleared in both places.
            for (size_t i = firstStrokeEdge_; i < shape_->edges_.size(); ++i) {
                shape_->edges_[i].flags &= static_cast<uint16_t>(~GPUEdge::kStartCap);
            }
        }
        pending_.capFlags &= static_cast<uint16_t>(~GPUEdge::kStartCap);
        const int32_t px = pending_.straight ? pending_.x0 : pending_.cx;
        const int32_t py = pending_.straight ? pending_.y0 : pending_.cy;
        emitPending();
        // The closing join runs from the last segment's direction through the start point to the
        // first segment's next point, remembered when the subpath began.
        addJoin(px, py, startX_, startY_, firstNextX_, firstNextY_);
    } else {
        pending_.capFlags |= GPUEdge::kEndCap;
        emitPending();
    }
}

void GPUShapeBuilder::emitPending() {
    if (!pending_.present) return;
    pending_.present = false;
    emitEdge(pending_.x0, pending_.y0, pending_.cx, pending_.cy, pending_.x1, pending_.y1, pending_.capFlags);
}

void GPUShapeBuilder::lineTo(int32_t x, int32_t y) {
    if (!shape_ || (x == x_ && y == y_)) return;
    // The control point of a straight segment is its midpoint.
    const int32_t cx = static_cast<int32_t>((int64_t{x_} + x) / 2);
    const int32_t cy = static_cast<int32_t>((int64_t{y_} + y) / 2);
    if (pending_.present) {
        // The join's previous point gives the incoming tangent: the start of a line, but the
        // control point of a curve.
        const int32_t px = pending_.straight ? pending_.x0 : pending_.cx;
        const int32_t py = pending_.straight ? pending_.y0 : pending_.cy;
        emitPending();
        addJoin(px, py, x_, y_, x, y);
    }
    if (!subpathHasSegment_) {
        firstStrokeEdge_ = shape_->edges_.size();
        firstNextX_ = x;
        firstNextY_ = y;
    }
    pending_ = {true, x_, y_, cx, cy, x, y, true, static_cast<uint16_t>(subpathHasSegment_ ? 0 : GPUEdge::kStartCap)};
    subpathHasSegment_ = true;
    x_ = x;
    y_ = y;
}

void GPUShapeBuilder::curveTo(int32_t cx, int32_t cy, int32_t ax, int32_t ay) {
    if (!shape_) return;
    // A control point on an end gives no tangent there for joins, so the segment is handled as a
    // line.
    if ((cx == x_ && cy == y_) || (cx == ax && cy == ay)) {
        lineTo(ax, ay);
        return;
    }
    if (pending_.present) {
        const int32_t px = pending_.straight ? pending_.x0 : pending_.cx;
        const int32_t py = pending_.straight ? pending_.y0 : pending_.cy;
        emitPending();
        addJoin(px, py, x_, y_, cx, cy);
    }
    if (!subpathHasSegment_) {
        firstStrokeEdge_ = shape_->edges_.size();
        firstNextX_ = cx;
        firstNextY_ = cy;
    }
    // The false only selects the control point for joins; emitEdge makes its own straightness test
    // and may still store a line.
    pending_ = {
        true, x_, y_, cx, cy, ax, ay, false, static_cast<uint16_t>(subpathHasSegment_ ? 0 : GPUEdge::kStartCap)};
    subpathHasSegment_ = true;
    x_ = ax;
    y_ = ay;
}

void GPUShapeBuilder::emitEdge(int32_t x0, int32_t y0, int32_t cx, int32_t cy, int32_t x1, int32_t y1,
                               uint16_t capFlags) {
    if (x0 == x1 && y0 == y1) return;
    const bool straight = controlMakesStraight(x0, y0, cx, cy, x1, y1);
    if (!straight) {
        // Split at the x extremum, else the y extremum, so that every piece is monotone.
        int64_t t = extremumParameter(x0, cx, x1, wideCoords_);
        if (t == 0) t = extremumParameter(y0, cy, y1, wideCoords_);
        // Each half goes through emitEdge again, so a remaining y extremum is cut there. For
        // (0,0), (10,10), (0,20), t is 32768 and the cut falls at (5,10), with control points
        // (5,5) and (5,15).
        if (t > 0 && t < 65536) {
            const double u = static_cast<double>(t) / 65536.0;
            auto lerp = [](double a, double b, double f) { return a + (b - a) * f; };
            const double ax = lerp(x0, cx, u), ay = lerp(y0, cy, u);
            const double bx = lerp(cx, x1, u), by = lerp(cy, y1, u);
            const auto mx = static_cast<int32_t>(std::lround(lerp(ax, bx, u)));
            const auto my = static_cast<int32_t>(std::lround(lerp(ay, by, u)));
            const auto acx = static_cast<int32_t>(std::lround(ax)), acy = static_cast<int32_t>(std::lround(ay));
            const auto bcx = static_cast<int32_t>(std::lround(bx)), bcy = static_cast<int32_t>(std::lround(by));
            // The start cap stays with the first half and the end cap with the second, so the cut
            // itself gets none.
            emitEdge(x0, y0, acx, acy, mx, my, static_cast<uint16_t>(capFlags & GPUEdge::kStartCap));
            emitEdge(mx, my, bcx, bcy, x1, y1, static_cast<uint16_t>(capFlags & GPUEdge::kEndCap));
            // The rounded control points leave the halves' tangents a little apart at the cut: a join
            // closes the sliver between their offsets as it does between any two segments.
            addJoin(acx, acy, mx, my, bcx, bcy);
            return;
        }
    }
    GPUEdge edge;
    edge.flags = capFlags;
    if (straight) {
        edge.flags |= GPUEdge::kStraight;
        cx = static_cast<int32_t>((int64_t{x0} + x1) / 2);
        cy = static_cast<int32_t>((int64_t{y0} + y1) / 2);
    }
    // Ends are stored leftmost first, ties by smaller y. kReversed records that the path ran the
    // other way, which is needed to tell its start from its end: (5,10) to (0,20) is stored from
    // (0,20).
    if (x0 > x1 || (x0 == x1 && y0 > y1)) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        edge.flags ^= GPUEdge::kReversed | GPUEdge::kNegativeWinding;
    }
    edge.x0 = x0;
    edge.y0 = y0;
    edge.x1 = x1;
    edge.y1 = y1;
    edge.cx = cx;
    edge.cy = cy;
    const auto index = static_cast<uint32_t>(shape_->edges_.size());
    // An edge with the same fill on both sides bounds nothing and is left out of the fill meshes,
    // though it is still stored and may be stroked.
    if (fill0_ != fill1_) {
        if (fill0_ >= 0) shape_->fillMeshes_[static_cast<size_t>(fill0_)].edges.emplace_back(index, true);
        if (fill1_ >= 0) shape_->fillMeshes_[static_cast<size_t>(fill1_)].edges.emplace_back(index, false);
    }
    if (line_ >= 0) {
        // The flag must be set before the edge is copied into edges_ below, where it lands at the
        // index just recorded.
        edge.flags |= GPUEdge::kStroke;
        shape_->strokeMeshes_[static_cast<size_t>(line_)].edges.push_back(index);
    }
    shape_->edges_.push_back(edge);
}

}  // namespace lumio
