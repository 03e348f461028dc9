/*
 * Turns the curves of a stroke into the edges of a filled outline and passes them straight to the
 * sink. beginStroke fixes the width and the mode, addCurve takes the segments in order, and
 * endStroke closes or caps the result. Narrow unhinted strokes become two shifted copies of each
 * curve, others two offset curves with joints between segments. first_ and last_ hold the left,
 * middle and right points at both ends of what is drawn so far, and joints, closing and caps work
 * from them. setFill has to come before beginStroke, which reads the solid flag.
 */
#include "display/paths/StrokeBuilder.h"

#include <algorithm>

#include "base/geom/FixedMath.h"
#include "display/paths/StrokeGeometry.h"

namespace lumio {

namespace {

// Halvings allowed to a thin curve that bends across the band's axis.
constexpr int kThinSplitDepth = 8;
// Halvings allowed to a wide curve whose offset would drift from its band.
constexpr int kWideSplitDepth = 4;

QuadCurve shifted(const QuadCurve& curve, int32_t amount, bool alongY) {
    const SPOINT delta = alongY ? SPOINT{0, amount} : SPOINT{amount, 0};
    return {addPoints(curve.anchor1, delta), addPoints(curve.control, delta), addPoints(curve.anchor2, delta),
            curve.isLine};
}

bool isSteep(const SPOINT& leg) { return unsignedAbs(leg.x) < unsignedAbs(leg.y); }

bool between(int32_t value, int32_t a, int32_t b) { return value >= std::min(a, b) && value <= std::max(a, b); }

bool isMonotone(const QuadCurve& c) {
    return between(c.control.x, c.anchor1.x, c.anchor2.x) && between(c.control.y, c.anchor1.y, c.anchor2.y);
}

// The coordinate on the supersampled grid that a hinted stroke of this width is centred on.
int32_t snapToGrid(int32_t v, int32_t factor, int32_t width) {
    switch (factor) {
    // With width 2 a centre of 4 moves to 5, so the band's edges at 4 and 6 are even, on pixel
    // boundaries; with width 4 the centre itself becomes even, 5 going to 6.
    case 2: return (width / 2) % 2 != 0 ? (v | 1) : (wrappingAdd(v, 1) & ~1);
    case 4: return (width / 4) % 2 != 0 ? ((v & ~3) | 2) : (wrappingAdd(v, 2) & ~3);
    case 8: return (width / 7) % 2 != 0 ? ((v & ~7) | 4) : (wrappingAdd(v, 4) & ~7);
    case 16: return (width / 15) % 2 != 0 ? ((v & ~15) | 8) : (wrappingAdd(v, 8) & ~15);
    default: return v;
    }
}

// An unhinted axis-aligned line at factor 2 or 4 moves its shared coordinate onto the half or the
// whole grid so that the band's edges fall on sample rows; other widths keep it.
int32_t alignedCoordinate(int32_t v, int32_t factor, int32_t width) {
    const int32_t unit = factor / 2;  // 1 at factor 2, 2 at factor 4
    if (width == 2 * unit || width == 6 * unit) return factor == 2 ? (v | 1) : ((v & ~3) | 2);
    if (width == 4 * unit) return factor == 2 ? (wrappingAdd(v, 1) & ~1) : (wrappingAdd(v, 2) & ~3);
    return v;
}

}  // namespace

StrokeBuilder::StrokeBuilder(EdgeSink& sink, const StrokeTarget& target, uint16_t lineFlags, uint16_t miterLimit)
    : sink_(sink), target_(target), lineFlags_(lineFlags), miterLimit_(miterLimit) {}

// Decides between the shifted copies and the offset curves. Drawing, closing, caps and dots each
// ask it, so its answer has to stay the same from beginStroke to endStroke, or first_ and last_
// would be joined by the wrong rules.
bool StrokeBuilder::usesOffsets() const {
    return wide_ || ((lineFlags_ & line_flags::kPixelHinting) != 0 && target_.factor != 1);
}

void StrokeBuilder::setFill(RColor* fill, bool solid) {
    fill_ = fill;
    solidFill_ = solid;
}

void StrokeBuilder::beginStroke(int32_t width) {
    started_ = false;
    recursion_ = 0;
    lastMove_ = {kNoPoint, 0};
    // In this mode the curves go to the sink unchanged with the width as passed in, without a
    // minimum, hinting, joints or caps. The early return leaves wide_ as an earlier stroke set it,
    // but addCurve and endStroke return before they would consult it.
    centreLines_ = target_.capture || (target_.outlineEdges && lineFlags_ == 0 && solidFill_);
    if (centreLines_) {
        width_ = width;
        return;
    }
    const int32_t factor = target_.factor;
    // Keeps the band at least one pixel across: at factor 4 a width of 1 becomes 4, which also
    // makes it wide.
    width_ = std::max(width, factor);
    wide_ = width_ > 3;
    if ((lineFlags_ & line_flags::kPixelHinting) == 0) return;
    // Hinted widths cover whole pixels of the supersampled grid.
    if (factor == 2) {
        if (width_ >= 2 && (width_ & 1) != 0) width_ &= ~1;
    } else if (factor >= 4) {
        const int32_t whole = width_ - width_ % factor;
        if (whole != 0) width_ = whole;
    }
}

void StrokeBuilder::addCurve(const QuadCurve& curve) {
    if (centreLines_) {
        sink_.addEdge(curve, {fill_, nullptr, kStrokeEdgeMode, width_});
        return;
    }
    // A curve of no length has no direction to offset, so it emits nothing and only leaves its
    // position. If the stroke holds nothing else, endStroke draws a dot there.
    if (curve.anchor1 == curve.control && curve.control == curve.anchor2) {
        lastMove_ = curve.anchor1;
        return;
    }
    lastMove_ = curve.anchor2;
    if (!usesOffsets()) {
        addThin(curve);
        return;
    }
    addWide(snapped(curve));
}

void StrokeBuilder::endStroke() {
    if (centreLines_) return;
    if (started_) {
        // The ends have to match exactly. The points compared are the drawn ones, after any
        // snapping, and closing puts a joint in place of both caps.
        if (last_.point == first_.point && (lineFlags_ & line_flags::kNeverClose) == 0) {
            closeStroke();
        } else {
            capStroke();
        }
    } else if (lastMove_.x != kNoPoint) {
        drawDot();
    }
    started_ = false;
    lastMove_ = {kNoPoint, 0};
}

// ---- Output ----------------------------------------------------------------------------------

void StrokeBuilder::emit(const QuadCurve& curve) { sink_.addEdge(curve, {fill_, nullptr, kStrokeEdgeMode, width_}); }

void StrokeBuilder::emitLine(const SPOINT& from, const SPOINT& to) { emit(curveFromLine(from, to)); }

void StrokeBuilder::emitArc(const SPOINT& from, const SPOINT& to, const SPOINT& centre) {
    forEachArcPiece(from, to, centre, width_, [&](const QuadCurve& piece) { emit(piece); });
}

void StrokeBuilder::emitMiter(const QuadCurve& incoming, const QuadCurve& outgoing, const SPOINT& joint,
                              bool leftSide) {
    const float limit = static_cast<float>(miterLimit_) * static_cast<float>(width_) * 0.00390625f;
    const MiterOutline outline = miterOutline(incoming, outgoing, joint, limit);
    // The left side runs against the stroke: its lines go from the outgoing start back.
    for (int i = 1; i < outline.count; ++i) {
        if (leftSide) {
            emitLine(outline.points[outline.count - i], outline.points[outline.count - i - 1]);
        } else {
            emitLine(outline.points[i - 1], outline.points[i]);
        }
    }
}

// ---- Thin strokes ----------------------------------------------------------------------------

void StrokeBuilder::addThin(const QuadCurve& curve) {
    const SPOINT leg1 = subtractPoints(curve.control, curve.anchor1);
    const SPOINT leg2 = subtractPoints(curve.anchor2, curve.control);
    // A piece is shifted along one axis only, which suits a curve that stays steep or stays
    // shallow and does not turn back. Others are halved until they are flat enough or recursion_
    // reaches the limit, giving at most 256 pieces; recursion_ is back at its old value
    // afterwards.
    const bool bends = isSteep(leg1) != isSteep(leg2) || !isMonotone(curve);
    if (flatness(curve) > 2 && bends && recursion_ < kThinSplitDepth) {
        const auto [first, second] = splitHalf(curve);
        ++recursion_;
        addThin(first);
        addThin(second);
        --recursion_;
        return;
    }
    addThinPiece(curve);
}

void StrokeBuilder::addThinPiece(const QuadCurve& curve) {
    const int64_t across = static_cast<int64_t>(curve.anchor1.x) - curve.anchor2.x;
    const int64_t down = static_cast<int64_t>(curve.anchor2.y) - curve.anchor1.y;
    const bool mostlyHorizontal = (across < 0 ? -across : across) >= (down < 0 ? -down : down);
    const int64_t key = mostlyHorizontal ? across : down;
    const int32_t s = key > 0 ? 1 : (key < 0 ? -1 : 0);
    int32_t firstShift = s, secondShift = -s;
    if (width_ >= 3) {
        secondShift = -2 * s;
    } else if (width_ <= 1) {
        // Only one copy moves, by +1 in y or x, whichever way the line is drawn: heading right
        // gives shifts 0 and 1, heading left 1 and 0. Both directions thus cover the same band.
        firstShift = key <= 0 ? 0 : s;
        secondShift = key <= 0 ? -s : 0;
    }
    const QuadCurve firstCopy = shifted(curve, firstShift, mostlyHorizontal);
    const QuadCurve secondCopy = shifted(curve, secondShift, mostlyHorizontal);
    emit(reversed(firstCopy));
    emit(secondCopy);
    if (started_) {
        // Continues both sides across the joint: the left one from the new piece back to the old,
        // the right one forward, matching the reversed and forward copies above.
        emitLine(firstCopy.anchor1, last_.left);
        emitLine(last_.right, secondCopy.anchor1);
    } else {
        first_ = {firstCopy.anchor1, curve.anchor1, secondCopy.anchor1};
    }
    last_ = {firstCopy.anchor2, curve.anchor2, secondCopy.anchor2};
    started_ = true;
}

// ---- Wide strokes ----------------------------------------------------------------------------

QuadCurve StrokeBuilder::snapped(const QuadCurve& curve) const {
    const int32_t factor = target_.factor;
    if (factor == 1) return curve;
    QuadCurve out = curve;
    if ((lineFlags_ & line_flags::kPixelHinting) != 0) {
        for (SPOINT* p : {&out.anchor1, &out.control, &out.anchor2}) {
            p->x = snapToGrid(p->x, factor, width_);
            p->y = snapToGrid(p->y, factor, width_);
        }
        return out;
    }
    if (!curve.isLine || (factor != 2 && factor != 4)) return out;
    // Without hinting only vertical and horizontal lines move, and just those longer than 6 units
    // at factor 2 or 12 at factor 4, three pixels in both cases; shorter ones keep their place.
    const int32_t minimumRun = factor == 2 ? 6 : 12;
    if (curve.anchor1.x == curve.anchor2.x &&
        unsignedAbs(wrappingSub(curve.anchor1.y, curve.anchor2.y)) > static_cast<uint32_t>(minimumRun)) {
        out.anchor1.x = out.anchor2.x = alignedCoordinate(curve.anchor1.x, factor, width_);
    } else if (curve.anchor1.y == curve.anchor2.y &&
               unsignedAbs(wrappingSub(curve.anchor1.x, curve.anchor2.x)) > static_cast<uint32_t>(minimumRun)) {
        out.anchor1.y = out.anchor2.y = alignedCoordinate(curve.anchor1.y, factor, width_);
    }
    return out;
}

void StrokeBuilder::addWide(const QuadCurve& curve) {
    if (needsSplit(curve) && recursion_ <= kWideSplitDepth) {
        const auto [first, second] = splitHalf(curve);
        ++recursion_;
        addWide(first);
        addWide(second);
        --recursion_;
        return;
    }
    addWidePiece(curve);
}

void StrokeBuilder::addWidePiece(const QuadCurve& c) {
    const int32_t half = width_ / 2;
    // The normals at both ends point to the left of the drawing direction.
    const SPOINT& towardStart = c.control == c.anchor1 ? c.anchor2 : c.control;
    // For a line heading right by 100 with width 20 this is (0, -100), scaled to (0, -10): y grows
    // downward, so the left side lies 10 above and the right side 10 below.
    SPOINT n0{wrappingSub(towardStart.y, c.anchor1.y), wrappingSub(c.anchor1.x, towardStart.x)};
    pointNormalize(n0, half);
    SPOINT n1 = n0;
    if (!c.isLine) {
        const SPOINT& towardEnd = c.control == c.anchor2 ? c.anchor1 : c.control;
        n1 = {wrappingSub(c.anchor2.y, towardEnd.y), wrappingSub(towardEnd.x, c.anchor2.x)};
        pointNormalize(n1, half);
    }
    const Side start{addPoints(c.anchor1, n0), c.anchor1, subtractPoints(c.anchor1, n0)};
    const Side end{addPoints(c.anchor2, n1), c.anchor2, subtractPoints(c.anchor2, n1)};
    const QuadCurve leftForward =
        c.isLine ? curveFromLine(start.left, end.left) : reanchor(c, start.left, end.left);
    const QuadCurve rightForward =
        c.isLine ? curveFromLine(start.right, end.right) : reanchor(c, start.right, end.right);
    emit(reversed(leftForward));
    emit(rightForward);
    if (started_) {
        joinWide(start, leftForward, rightForward, c.anchor1 == last_.point);
    } else {
        // The first piece has nothing to join yet; its start and both side curves are kept so that
        // closeStroke can join the last piece to it.
        first_ = start;
        firstLeftCurve_ = leftForward;
        firstRightCurve_ = rightForward;
    }
    last_ = end;
    prevLeftCurve_ = leftForward;
    prevRightCurve_ = rightForward;
    started_ = true;
}

void StrokeBuilder::joinWide(const Side& start, const QuadCurve& leftForward, const QuadCurve& rightForward,
                             bool sameStart) {
    const uint16_t kind = joint();
    if (kind == line_flags::kJointNone) return;
    // Bevels and miters assume that both pieces meet at one point. Aligning a straight line can
    // move its end away from where the next piece starts, and then arcs bridge the gap for those
    // joints too.
    if (kind == line_flags::kJointRound || !sameStart) {
        emitArc(start.left, last_.left, start.point);
        emitArc(last_.right, start.right, start.point);
    } else if (kind == line_flags::kJointBevel) {
        emitLine(start.left, last_.left);
        emitLine(last_.right, start.right);
    } else {
        emitMiter(prevLeftCurve_, leftForward, start.point, true);
        emitMiter(prevRightCurve_, rightForward, start.point, false);
    }
}

// ---- Ends ------------------------------------------------------------------------------------

void StrokeBuilder::closeStroke() {
    if (!usesOffsets()) {
        emitLine(first_.left, last_.left);
        emitLine(last_.right, first_.right);
        return;
    }
    // The first piece is treated as the one that follows the last. endStroke has already found the
    // two points equal, so true is passed and the joint kind is honoured.
    joinWide(first_, firstLeftCurve_, firstRightCurve_, true);
}

void StrokeBuilder::capStroke() {
    if (!usesOffsets()) {
        emitLine(last_.right, last_.left);
        emitLine(first_.left, first_.right);
        return;
    }
    emitCap(endCap(), last_.right, last_.left, last_.point, true);
    emitCap(startCap(), first_.left, first_.right, first_.point, false);
}

void StrokeBuilder::emitCap(LineCap cap, const SPOINT& from, const SPOINT& to, const SPOINT& centre, bool atEnd) {
    switch (cap) {
    case LineCap::None: emitLine(from, to); return;
    case LineCap::Square: {
        // Half a width outward along the stroke: the left normal turned back to the direction.
        const SPOINT left = subtractPoints(atEnd ? to : from, centre);
        // Heading right with a half width of 10, the left normal is (0, -10), which turns into
        // (10, 0) at the end and (-10, 0) at the start.
        const SPOINT outward = atEnd ? SPOINT{wrappingNeg(left.y), left.x} : SPOINT{left.y, wrappingNeg(left.x)};
        const SPOINT fromCorner = addPoints(from, outward), toCorner = addPoints(to, outward);
        emitLine(from, fromCorner);
        emitLine(fromCorner, toCorner);
        emitLine(toCorner, to);
        return;
    }
    default: emitArc(from, to, centre); return;
    }
}

void StrokeBuilder::drawDot() {
    const SPOINT p = lastMove_;
    const int32_t half = width_ / 2;
    if (!usesOffsets()) {
        // A thin dot is a square of the line's width; only its vertical sides cross rows.
        if (endCap() == LineCap::None) return;
        // The far sides add the full width_ to the near ones, which keeps odd widths: 3 around x =
        // 10 spans 9 to 12.
        const int32_t x0 = wrappingSub(p.x, half), y0 = wrappingSub(p.y, half);
        const int32_t x1 = wrappingAdd(x0, width_), y1 = wrappingAdd(y0, width_);
        emitLine({x0, y0}, {x0, y1});
        emitLine({x1, y1}, {x1, y0});
        return;
    }
    // The dot is drawn as a stroke heading right: its start half on the left, its end half on the
    // right, each shaped by its own cap.
    const SPOINT top{p.x, wrappingSub(p.y, half)}, bottom{p.x, wrappingAdd(p.y, half)};
    const int32_t left = wrappingSub(p.x, half), right = wrappingAdd(p.x, half);
    switch (startCap()) {
    case LineCap::None: break;
    case LineCap::Square: emitLine({left, top.y}, {left, bottom.y}); break;
    default: emitArc(top, bottom, p); break;
    }
    switch (endCap()) {
    case LineCap::None: break;
    case LineCap::Square: emitLine({right, bottom.y}, {right, top.y}); break;
    // Runs from the bottom back to the top, so that with the start half it makes a full circle
    // when both caps take the arc.
    default: emitArc(bottom, top, p); break;
    }
}

}  // namespace lumio
