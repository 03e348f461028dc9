/*
 * Turns a cubic into simpler segments for a PathSink, either lines or quadratics. The line route
 * wraps the sink in a callback for the shared flattening template, while the quadratic route first
 * picks a piece count from the curve's third difference and then fits one quadratic to each equal
 * step of t. Both read the start point from the segment itself, so x0 and y0 must be set.
 */
#include "text/fonts/scaler/CurveFlattening.h"

#include <algorithm>

namespace lumio::fonts {

bool flattenCubic(PathSink& sink, const PathSegment& c, int depth) {
    int32_t x = c.x0, y = c.y0;
    // The flattener reports only end points, so the previous end is kept here as the next line's
    // start.
    auto sendLine = [&](int32_t toX, int32_t toY) {
        PathSegment segment;
        segment.kind = SegmentKind::Line;
        segment.x0 = x, segment.y0 = y, segment.x1 = toX, segment.y1 = toY;
        sink.line(segment);
        x = toX, y = toY;
    };
    return flattenCubicInto(sendLine, c, depth);
}

int quadraticPieceCount(const PathSegment& c) {
    // Entry i is the largest difference i + 1 pieces may take; from 80 to 27440 it is 10 n^3 for n
    // pieces, as the error falls with the cube of the count.
    static constexpr int32_t kLimits[] = {1,     80,    270,   640,   1250,  2160,  3430, 5120,
                                          7290, 10000, 13310, 17280, 21970, 27440, 65535};
    const int64_t ax = int64_t{c.x3} - 3 * int64_t{c.x2} + 3 * int64_t{c.x1} - c.x0;
    const int64_t ay = int64_t{c.y3} - 3 * int64_t{c.y2} + 3 * int64_t{c.y1} - c.y0;
    // The larger axis in whole pixels, rounded up: 100.5 gives 101, which first fits under 270, so
    // three pieces.
    const int64_t d = (std::max(ax < 0 ? -ax : ax, ay < 0 ? -ay : ay) + 0xFFFF) >> 16;
    for (int i = 0; i < 15; ++i) {
        if (kLimits[i] >= d) return i + 1;
    }
    return 15;
}

void cubicToQuadratics(PathSink& sink, const PathSegment& c) {
    const int k = quadraticPieceCount(c);
    // Point and derivative at t (16.16) by nested multiplication of the power basis.
    const int64_t ax = int64_t{c.x3} - 3 * int64_t{c.x2} + 3 * int64_t{c.x1} - c.x0;
    const int64_t bx = 3 * (int64_t{c.x2} - 2 * int64_t{c.x1} + c.x0), cx = 3 * (int64_t{c.x1} - c.x0);
    const int64_t ay = int64_t{c.y3} - 3 * int64_t{c.y2} + 3 * int64_t{c.y1} - c.y0;
    const int64_t by = 3 * (int64_t{c.y2} - 2 * int64_t{c.y1} + c.y0), cy = 3 * (int64_t{c.y1} - c.y0);
    auto mul = [](int64_t a, int64_t t) { return (a * t + 0x8000) >> 16; };
    auto point = [&](int64_t a, int64_t b, int64_t cc, int64_t d, int64_t t) {
        return mul(mul(mul(a, t) + b, t) + cc, t) + d;
    };
    auto slope = [&](int64_t a, int64_t b, int64_t cc, int64_t t) { return mul(mul(3 * a, t) + 2 * b, t) + cc; };
    const int64_t delta = 0x10000 / k;
    int64_t px = c.x0, py = c.y0;
    for (int i = 1; i <= k; ++i) {
        // Computed from i rather than by adding delta, so truncation does not build up: for k = 3,
        // t1 is 21845, 43690, 65536.
        const int64_t t0 = int64_t{i - 1} * 0x10000 / k, t1 = int64_t{i} * 0x10000 / k;
        // The last piece takes the exact end point, free of rounding, so the next segment joins
        // without a gap.
        const int64_t ex = i == k ? c.x3 : point(ax, bx, cx, c.x0, t1);
        const int64_t ey = i == k ? c.y3 : point(ay, by, cy, c.y0, t1);
        // Each end's tangent, followed for half the step, gives one estimate of the control point;
        // the quadratic uses their average.
        const int64_t cx0 = px + mul(slope(ax, bx, cx, t0), delta / 2);
        const int64_t cy0 = py + mul(slope(ay, by, cy, t0), delta / 2);
        const int64_t cx1 = ex - mul(slope(ax, bx, cx, t1), delta / 2);
        const int64_t cy1 = ey - mul(slope(ay, by, cy, t1), delta / 2);
        PathSegment q;
        q.kind = SegmentKind::Quadratic;
        q.x0 = static_cast<int32_t>(px), q.y0 = static_cast<int32_t>(py);
        q.x1 = static_cast<int32_t>((cx0 + cx1) / 2), q.y1 = static_cast<int32_t>((cy0 + cy1) / 2);
        q.x2 = static_cast<int32_t>(ex), q.y2 = static_cast<int32_t>(ey);
        sink.quadratic(q);
        px = ex, py = ey;
    }
}

}  // namespace lumio::fonts
