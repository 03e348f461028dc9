/*
 * Turns path operations in character space into device-space segments for a PathSink, one segment
 * behind the caller. lineTo and curveTo offset a segment, let startSegment emit the one before it,
 * then store the new one in pending_; closePath flushes the last. The pending end can therefore
 * still move to meet the next segment's start. Because emission lags, the order inside each
 * operation matters: the old segment must go out before pending_, current_ or the hint map
 * changes. lastSent_ holds the last device point sent and supplies the start of the next segment.
 */
#include "text/fonts/cff/OutlineBuilder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "text/fonts/FixedPoint.h"

namespace lumio::fonts {

namespace {

constexpr int32_t kSnapTolerance = 6554;  // 0.1 pixel

int32_t scaled(int32_t v, int32_t factor) { return fixedMultiply(v, factor); }

// Coordinates of a damaged glyph may lie anywhere in the fixed range: directions and offset points
// saturate rather than overflow. A direction stays within +-INT32_MAX, so it can be reversed.
int32_t fixedDifference(int32_t to, int32_t from) {
    // The difference is taken in 64 bits and clamped: to = INT32_MAX and from = -1 gives
    // 2147483647 instead of wrapping. Stopping at -INT32_MAX lets offsetFor negate the result.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{to} - from, -INT32_MAX, INT32_MAX));
}

}  // namespace

OutlineBuilder::OutlineBuilder(PathSink& sink, const CffTransform& transform, HintState& hints)
    : sink_(sink), transform_(transform), hints_(hints) {
    // Computed once from the transform, which the builder keeps only by reference along with the
    // sink and hints, so all three must outlive it.
    joinDistance_ = 2 * std::max(std::abs(transform.darkenX), std::abs(transform.darkenY));
}

OutlineBuilder::Point OutlineBuilder::offsetPoint(const Point& p, const Offset& offset) {
    return {fixedAdd(p.x, offset.x), fixedAdd(p.y, offset.y)};
}

// The offset that moves a segment of direction (dx, dy) outwards for darkening.
OutlineBuilder::Offset OutlineBuilder::offsetFor(int32_t dx, int32_t dy) const {
    // With zero offsets a segment's end equals the next one's start, so emitPending finds no gap
    // to join.
    if (!transform_.darkeningActive) return {0, 0};
    if (transform_.reverseOffsets) {
        dx = -dx;
        dy = -dy;
    }
    const int32_t x = transform_.darkenX, y = transform_.darkenY;
    // Widened to 64 bits so that doubling a saturated direction below cannot overflow.
    const int64_t adx = std::abs(int64_t{dx}), ady = std::abs(int64_t{dy});
    constexpr int32_t k07 = 45875, k17 = 111411, k03 = 19661;
    // Slope and sign pick the offset. Nearly horizontal legs going right stay put and those going
    // left rise by 2y, so (100, 10) gives {0, 0} and (-100, 10) gives {0, 2y}. Steep legs move x
    // to the right going up and x to the left going down, both raised by y. Directions in between
    // take scaled amounts; a zero direction also lands there, in the last scaled case.
    if (dx < 0) {
        if (2 * ady < adx) return {0, 2 * y};
        if (dy < 0) {
            if (2 * adx >= ady) return {scaled(x, -45874), scaled(y, k17)};
            return {-x, y};
        }
        if (2 * adx >= ady) return {scaled(x, k07), scaled(y, k17)};
        return {x, y};
    }
    if (2 * ady < adx) return {0, 0};
    if (dy < 0) {
        if (2 * adx >= ady) return {scaled(x, -k07), scaled(y, k03)};
        return {-x, y};
    }
    if (2 * adx >= ady) return {scaled(x, k07), scaled(y, k03)};
    return {x, y};
}

// Sums over the points before offsetting; for a curve these are the legs of its control polygon,
// not the curve itself.
void OutlineBuilder::addLegsToArea(const Point* points, int count) {
    for (int i = 0; i + 1 < count; ++i) {
        addCrossProduct(sink_.signedArea, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
    }
}

void OutlineBuilder::refreshHints() {
    if (!hints_.current.valid || hints_.mask.changed) refreshHintMap(hints_);
}

void OutlineBuilder::moveTo(int32_t x, int32_t y) {
    // Must come first: closing the old contour still needs its contourStart_ and its saved hint
    // map, and it may clear newContour_. The sink hears of the new contour only when its first
    // segment starts.
    closePath();
    current_ = contourStart_ = {x, y};
    newContour_ = true;
    refreshHints();
    // Saved because a later mask may replace the current map, while the closing segment has to end
    // where the contour began.
    copyHintMap(hints_.contourStart, hints_.current);
}

OutlineBuilder::Point OutlineBuilder::mapPoint(const Point& p, const HintMap& map) const {
    // The factors carry 30 fraction bits, so sx = 1 << 30 with no shear leaves x unchanged; adding
    // 1 << 29 rounds to nearest. Shear uses the y from before hinting, and only y passes through
    // the hint map.
    const int32_t sx = static_cast<int32_t>((int64_t{p.x} * transform_.sx + int64_t{p.y} * transform_.shear +
                                             (int64_t{1} << 29)) >>
                                            30);
    const int32_t sy = mapY(const_cast<HintMap&>(map), p.y);
    return {fixedAdd(fixedAdd(fixedMultiply(sx, transform_.xRowX), fixedMultiply(sy, transform_.yRowX)), transform_.originX),
            fixedAdd(fixedAdd(fixedMultiply(sx, transform_.xRowY), fixedMultiply(sy, transform_.yRowY)), transform_.originY)};
}

void OutlineBuilder::sendLine(const Point& device) {
    // Lines that shrink to nothing after mapping are dropped here, so callers need not test for
    // them.
    if (device == lastSent_) return;
    PathSegment segment;
    segment.kind = SegmentKind::Line;
    segment.x0 = lastSent_.x, segment.y0 = lastSent_.y;
    segment.x1 = device.x, segment.y1 = device.y;
    sink_.line(segment);
    lastSent_ = device;
}

void OutlineBuilder::startSegment(const Point& offsetStart) {
    if (newContour_) {
        // The contour's first segment: its offset start becomes the move.
        newContour_ = false;
        contourOpen_ = true;
        // Kept unmapped, since emitPending maps it again when the contour closes.
        firstSent_ = offsetStart;
        const Point device = mapPoint(offsetStart, hints_.current);
        PathSegment segment;
        segment.kind = SegmentKind::Move;
        segment.x0 = lastSent_.x, segment.y0 = lastSent_.y;
        segment.x1 = device.x, segment.y1 = device.y;
        sink_.move(segment);
        lastSent_ = device;
        return;
    }
    emitPending(offsetStart, false);
}

void OutlineBuilder::lineTo(int32_t x, int32_t y) {
    const Point to{x, y};
    // A zero-length line is normally dropped, but after a mask change it goes through, so that the
    // pending segment is emitted under the old map before the refresh below.
    if (to == current_ && !hints_.mask.changed) return;
    if (to == current_ && closing_) return;
    const Offset offset = offsetFor(fixedDifference(x, current_.x), fixedDifference(y, current_.y));
    const Point start = offsetPoint(current_, offset);
    const Point end = offsetPoint(to, offset);
    if (transform_.darkeningActive) {
        const Point legs[2] = {current_, to};
        addLegsToArea(legs, 2);
    }
    // Emits the previous segment, which reads pending_ and takes current_ as the join point, so
    // both may be overwritten only afterwards.
    startSegment(start);
    pending_.present = true;
    pending_.cubic = false;
    pending_.p[0] = start;
    pending_.p[1] = end;
    current_ = to;
    if (!closing_ && hints_.mask.changed) refreshHintMap(hints_);
}

void OutlineBuilder::curveTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
    // The first two points share the offset of the starting tangent and the last two that of the
    // ending tangent, which keeps both end tangents parallel to the originals unless a point
    // saturates.
    const Offset first = offsetFor(fixedDifference(x1, current_.x), fixedDifference(y1, current_.y));
    const Offset last = offsetFor(fixedDifference(x3, x2), fixedDifference(y3, y2));
    const Point start = offsetPoint(current_, first);
    if (transform_.darkeningActive) {
        const Point legs[4] = {current_, {x1, y1}, {x2, y2}, {x3, y3}};
        addLegsToArea(legs, 4);
    }
    startSegment(start);
    pending_.present = true;
    pending_.cubic = true;
    pending_.p[0] = start;
    pending_.p[1] = offsetPoint({x1, y1}, first);
    pending_.p[2] = offsetPoint({x2, y2}, last);
    pending_.p[3] = offsetPoint({x3, y3}, last);
    current_ = {x3, y3};
    if (hints_.mask.changed) refreshHintMap(hints_);
}

void OutlineBuilder::closePath() {
    if (!contourOpen_) {
        newContour_ = false;
        return;
    }
    closing_ = true;
    // If the contour is already back at its start, this returns at once and the last drawn segment
    // is still the pending one; otherwise that segment is emitted and the closing line takes its
    // place.
    lineTo(contourStart_.x, contourStart_.y);
    emitPending(firstSent_, true);
    closing_ = false;
    contourOpen_ = false;
    pending_.present = false;
}

// Sends the pending segment, joined to the next segment's offset start S: the two tangents'
// intersection replaces both ends when it lies near their midpoint; otherwise a connecting line
// runs from the pending end to S.
void OutlineBuilder::emitPending(const Point& nextStart, bool closing) {
    if (!pending_.present) return;
    const int last = pending_.cubic ? 3 : 1;
    Point end = pending_.p[last];
    Point start = nextStart;
    bool joined = false;
    if (!(end == start) && !closing) {
        // Intersection of the pending segment's last tangent with the line from S in the
        // direction of the pending end's offset move, in reduced precision.
        const Point& tangentFrom = pending_.p[last - 1];
        // Drops five fraction bits with rounding. Reduced coordinates stay within 2^26 and their
        // differences within 2^27, so the products below fit easily in 64 bits.
        auto reduce = [](int32_t v) { return (int64_t{v} + 16) >> 5; };
        const int64_t ax = reduce(tangentFrom.x), ay = reduce(tangentFrom.y);
        const int64_t bx = reduce(end.x), by = reduce(end.y);
        const int64_t cx = reduce(start.x), cy = reduce(start.y);
        const int64_t ux = bx - ax, uy = by - ay;
        const int64_t vx = cx - bx, vy = cy - by;
        // The next segment continues from S; its first tangent is approximated by the current
        // contour direction at the join (from the un-offset current point).
        const int64_t wx = reduce(current_.x) - cx, wy = reduce(current_.y) - cy;
        const int64_t denominator = ux * wy - uy * wx;
        // Zero means the two lines are parallel or one has no length; the ends then stay apart and
        // are bridged by a line. Otherwise t is measured from the pending end along its tangent,
        // with positive values extending the segment.
        if (denominator != 0) {
            const double t = static_cast<double>(vx * wy - vy * wx) / static_cast<double>(denominator);
            int64_t ix = static_cast<int64_t>(static_cast<double>(bx) + t * static_cast<double>(ux)) * 32;
            int64_t iy = static_cast<int64_t>(static_cast<double>(by) + t * static_cast<double>(uy)) * 32;
            // Undoes the rounding of reduce for an exactly vertical or horizontal tangent: an end
            // at x = 100 would come back as 96 and tilt the edge.
            if (ux == 0 && std::abs(ix - end.x) < kSnapTolerance) ix = end.x;
            if (uy == 0 && std::abs(iy - end.y) < kSnapTolerance) iy = end.y;
            const int64_t midX = (int64_t{end.x} + start.x) / 2, midY = (int64_t{end.y} + start.y) / 2;
            // The limit, twice the larger darkening amount, rejects the far-off intersections of
            // nearly parallel tangents.
            if (std::abs(ix - midX) <= joinDistance_ && std::abs(iy - midY) <= joinDistance_) {
                // The next segment begins here too, because its start is taken from lastSent_ and
                // not from its own offset start.
                end = start = {static_cast<int32_t>(ix), static_cast<int32_t>(iy)};
                joined = true;
            }
        }
    }
    pending_.p[last] = end;
    const HintMap& map = closing ? hints_.contourStart : hints_.current;
    if (pending_.cubic) {
        const Point p1 = mapPoint(pending_.p[1], map);
        const Point p2 = mapPoint(pending_.p[2], map);
        const Point p3 = mapPoint(pending_.p[3], map);
        PathSegment segment;
        segment.kind = SegmentKind::Cubic;
        segment.x0 = lastSent_.x, segment.y0 = lastSent_.y;
        segment.x1 = p1.x, segment.y1 = p1.y;
        segment.x2 = p2.x, segment.y2 = p2.y;
        segment.x3 = p3.x, segment.y3 = p3.y;
        sink_.cubic(segment);
        lastSent_ = p3;
    } else {
        sendLine(mapPoint(pending_.p[1], map));
    }
    if (closing || !joined) sendLine(mapPoint(start, map));
    pending_.present = false;
}

}  // namespace lumio::fonts
