#include "text/fonts/scaler/CurveFlattening.h"

#include <algorithm>
#include <cstdlib>

#include "text/fonts/FixedPoint.h"

namespace lumio::fonts {

namespace {

constexpr int kMaxDepth = 10;
constexpr int32_t kFastSpan = 0x7F0000;  // 127 pixels
constexpr int kFastLevels = 5;
constexpr int32_t kFlatTolerance = 150;  // 1/256 pixel

struct SmallCubic {
    int32_t x[4], y[4];
};

bool monotonic(const int32_t* v) {
    return (v[0] <= v[1] && v[1] <= v[2] && v[2] <= v[3]) || (v[0] >= v[1] && v[1] >= v[2] && v[2] >= v[3]);
}

bool axisFlat(const int32_t* v) {
    int32_t span = std::abs(v[3] - v[0]);
    return std::abs(span - 3 * std::abs(v[1] - v[0])) <= kFlatTolerance &&
           std::abs(2 * span - 3 * std::abs(v[2] - v[0])) <= kFlatTolerance;
}

bool isFlat(const SmallCubic& c) { return monotonic(c.x) && monotonic(c.y) && axisFlat(c.x) && axisFlat(c.y); }

// Splits v at t = 0.5 into left and right (midpoints of midpoints, arithmetic shifts).
template <typename T>
void halve(const T* v, T* left, T* right) {
    T ab = (v[0] + v[1]) >> 1, bc = (v[1] + v[2]) >> 1, cd = (v[2] + v[3]) >> 1;
    T abc = (ab + bc) >> 1, bcd = (bc + cd) >> 1, mid = (abc + bcd) >> 1;
    left[0] = v[0], left[1] = ab, left[2] = abc, left[3] = mid;
    right[0] = mid, right[1] = bcd, right[2] = cd, right[3] = v[3];
}

void sendLine(PathSink& sink, int32_t& x, int32_t& y, int32_t toX, int32_t toY) {
    PathSegment segment;
    segment.kind = SegmentKind::Line;
    segment.x0 = x, segment.y0 = y, segment.x1 = toX, segment.y1 = toY;
    sink.line(segment);
    x = toX, y = toY;
}

// The fast path: 16-bit values relative to the minimum corner in 1/256 pixel, subdivided
// depth-first on an explicit stack; a piece at the last level counts as flat.
void flattenSmall(PathSink& sink, const PathSegment& c, int32_t minX, int32_t minY) {
    const int32_t xs[4] = {c.x0, c.x1, c.x2, c.x3}, ys[4] = {c.y0, c.y1, c.y2, c.y3};
    SmallCubic stack[kFastLevels + 1];
    int levels[kFastLevels + 1];
    for (int i = 0; i < 4; ++i) {
        stack[0].x[i] = (xs[i] - minX) >> 8;
        stack[0].y[i] = (ys[i] - minY) >> 8;
    }
    levels[0] = 1;
    int top = 0;
    int32_t x = c.x0, y = c.y0;
    while (top >= 0) {
        SmallCubic& piece = stack[top];
        if (levels[top] >= kFastLevels || isFlat(piece)) {
            // The last piece ends exactly at the curve's end.
            const bool last = top == 0;
            sendLine(sink, x, y, last ? c.x3 : minX + (piece.x[3] << 8), last ? c.y3 : minY + (piece.y[3] << 8));
            --top;
            continue;
        }
        SmallCubic left, right;
        halve(piece.x, left.x, right.x);
        halve(piece.y, left.y, right.y);
        const int level = levels[top] + 1;
        stack[top] = right;
        levels[top] = level;
        stack[top + 1] = left;
        levels[top + 1] = level;
        ++top;
    }
}

}  // namespace

bool flattenCubic(PathSink& sink, const PathSegment& c, int depth) {
    if (depth > kMaxDepth) return false;
    const int32_t minX = std::min({c.x0, c.x1, c.x2, c.x3}), maxX = std::max({c.x0, c.x1, c.x2, c.x3});
    const int32_t minY = std::min({c.y0, c.y1, c.y2, c.y3}), maxY = std::max({c.y0, c.y1, c.y2, c.y3});
    if (int64_t{maxX} - minX < kFastSpan && int64_t{maxY} - minY < kFastSpan) {
        flattenSmall(sink, c, minX, minY);
        return true;
    }
    // Large curves are halved in 16.16 first, in 64-bit so that no midpoint overflows.
    const int64_t xs[4] = {c.x0, c.x1, c.x2, c.x3}, ys[4] = {c.y0, c.y1, c.y2, c.y3};
    int64_t lx[4], rx[4], ly[4], ry[4];
    halve(xs, lx, rx);
    halve(ys, ly, ry);
    auto segmentOf = [](const int64_t* x, const int64_t* y) {
        PathSegment s;
        s.kind = SegmentKind::Cubic;
        s.x0 = static_cast<int32_t>(x[0]), s.y0 = static_cast<int32_t>(y[0]);
        s.x1 = static_cast<int32_t>(x[1]), s.y1 = static_cast<int32_t>(y[1]);
        s.x2 = static_cast<int32_t>(x[2]), s.y2 = static_cast<int32_t>(y[2]);
        s.x3 = static_cast<int32_t>(x[3]), s.y3 = static_cast<int32_t>(y[3]);
        return s;
    };
    if (!flattenCubic(sink, segmentOf(lx, ly), depth + 1)) return false;
    return flattenCubic(sink, segmentOf(rx, ry), depth + 1);
}

// fixedDivide(v, 3 << 16) without its general division: (|v| 65536 + 98304) / 196608 rounds the
// same as (2 |v| + 3) / 6, which the compiler turns into a multiplication.
namespace {
int32_t roundedThirdOf(int32_t v) {
    const int64_t magnitude = v < 0 ? -int64_t{v} : int64_t{v};
    const auto third = static_cast<int32_t>((2 * magnitude + 3) / 6);
    return v < 0 ? -third : third;
}
}  // namespace

PathSegment quadraticToCubic(const PathSegment& q) {
    PathSegment c;
    c.kind = SegmentKind::Cubic;
    c.x0 = q.x0, c.y0 = q.y0;
    c.x1 = q.x1 + roundedThirdOf(q.x0 - q.x1);
    c.y1 = q.y1 + roundedThirdOf(q.y0 - q.y1);
    c.x2 = q.x1 + roundedThirdOf(q.x2 - q.x1);
    c.y2 = q.y1 + roundedThirdOf(q.y2 - q.y1);
    c.x3 = q.x2, c.y3 = q.y2;
    return c;
}

int quadraticPieceCount(const PathSegment& c) {
    static constexpr int32_t kLimits[] = {1,     80,    270,   640,   1250,  2160,  3430, 5120,
                                          7290, 10000, 13310, 17280, 21970, 27440, 65535};
    const int64_t ax = int64_t{c.x3} - 3 * int64_t{c.x2} + 3 * int64_t{c.x1} - c.x0;
    const int64_t ay = int64_t{c.y3} - 3 * int64_t{c.y2} + 3 * int64_t{c.y1} - c.y0;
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
        const int64_t t0 = int64_t{i - 1} * 0x10000 / k, t1 = int64_t{i} * 0x10000 / k;
        const int64_t ex = i == k ? c.x3 : point(ax, bx, cx, c.x0, t1);
        const int64_t ey = i == k ? c.y3 : point(ay, by, cy, c.y0, t1);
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
