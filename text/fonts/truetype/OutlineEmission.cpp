// Sending a finished TrueType outline to a path sink: quadratic contours with implied on-curve
// midpoints between consecutive off-curve points.

#include "text/fonts/truetype/OutlineFinishing.h"

#include "text/fonts/scaler/CoverageRasterizer.h"

namespace lumio::fonts::truetype {

namespace {

// Turns each contour of two or more points into one move followed by line and quadratic segments
// that lead back to the point moved to; no separate closing call is made. emitGlyphOutline() picks
// the sink type, emitContours() walks the points, and ContourEmitter remembers the current point
// so that each segment carries its own start. The zone is only read.
struct EmitPoint {
    int32_t x, y;
};

EmitPoint midpointOf(EmitPoint a, EmitPoint b) {
    return {midpointCoordinate(a.x, b.x), midpointCoordinate(a.y, b.y)};
}

// One contour's segments, each starting at the sink's current point.
template <class Sink>
class ContourEmitter {
public:
    explicit ContourEmitter(Sink& sink) : sink_(sink) {}

    void moveTo(EmitPoint p) {
        PathSegment s;
        s.kind = SegmentKind::Move;
        s.x0 = current_.x, s.y0 = current_.y;
        s.x1 = p.x, s.y1 = p.y;
        sink_.move(s);
        current_ = p;
    }
    void lineTo(EmitPoint p) {
        PathSegment s;
        s.kind = SegmentKind::Line;
        s.x0 = current_.x, s.y0 = current_.y;
        s.x1 = p.x, s.y1 = p.y;
        sink_.line(s);
        current_ = p;
    }
    void quadTo(EmitPoint control, EmitPoint p) {
        PathSegment s;
        s.kind = SegmentKind::Quadratic;
        s.x0 = current_.x, s.y0 = current_.y;
        s.x1 = control.x, s.y1 = control.y;
        s.x2 = p.x, s.y2 = p.y;
        sink_.quadratic(s);
        current_ = p;
    }

private:
    Sink& sink_;
    // Kept from one contour to the next, so a later move segment starts where the contour before
    // it ended.
    EmitPoint current_{0, 0};
};

template <class Sink>
void emitContours(const Zone& zone, Sink& sink) {
    ContourEmitter<Sink> emit(sink);
    for (int32_t k = 0; k < zone.contourCount; ++k) {
        const int32_t first = zone.contourStarts[k], last = zone.contourEnds[k];
        if (last <= first) continue;
        auto point = [&zone](int32_t i) { return EmitPoint{zone.x[i], zone.y[i]}; };
        auto on = [&zone](int32_t i) { return (zone.onCurve[i] & 1) != 0; };
        const bool startOn = on(first);
        int32_t i = first;
        if (startOn) {
            emit.moveTo(point(first));
            ++i;
        } else {
            // The loop ends on this same point: either last itself, or the midpoint of last and
            // first, which is the same in both orders.
            emit.moveTo(on(last) ? point(last) : midpointOf(point(first), point(last)));
        }
        while (i <= last) {
            if (on(i)) {
                emit.lineTo(point(i));
                ++i;
                continue;
            }
            const EmitPoint control = point(i);
            if (i == last) {
                emit.quadTo(control, startOn ? point(first) : midpointOf(control, point(first)));
                ++i;
            } else if (on(i + 1)) {
                emit.quadTo(control, point(i + 1));
                // The on-curve point is used up as the curve's end; visiting it again would add a
                // line of zero length.
                i += 2;
            } else {
                emit.quadTo(control, midpointOf(control, point(i + 1)));
                ++i;
            }
        }
        // Only this case is still open: an off-curve last point has already curved back, and with
        // an off-curve start the loop itself ends on the starting point.
        if (startOn && on(last)) emit.lineTo(point(first));
    }
}

}  // namespace

void emitGlyphOutline(const Zone& zone, PathSink& sink) {
    // The rasteriser, the sink of every bitmap, takes the segments by direct calls.
    if (auto* rasterizer = dynamic_cast<CoverageRasterizer*>(&sink)) {
        emitContours(zone, *rasterizer);
    } else {
        emitContours(zone, sink);
    }
}

}  // namespace lumio::fonts::truetype
