#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "text/fonts/scaler/PathSink.h"

namespace lumio::fonts {

namespace flattening {

constexpr int kMaxDepth = 10;
constexpr int32_t kFastSpan = 0x7F0000;  // 127 pixels
constexpr int kFastLevels = 5;
constexpr int32_t kFlatTolerance = 150;  // 1/256 pixel

struct SmallCubic {
    int32_t x[4], y[4];
};

// The tests are written without branches (the values are 16-bit, so no difference overflows):
// about half the pieces of a glyph's curves pass, which no branch predicts.

// The steps v[0]..v[3] all go one way: none negative, or none positive.
inline bool monotonic(const int32_t* v) {
    const int32_t d1 = v[1] - v[0], d2 = v[2] - v[1], d3 = v[3] - v[2];
    return ((d1 | d2 | d3) >= 0) | ((-d1 | -d2 | -d3) >= 0);
}

inline bool axisFlat(const int32_t* v) {
    const int32_t span = std::abs(v[3] - v[0]);
    return (std::abs(span - 3 * std::abs(v[1] - v[0])) <= kFlatTolerance) &
           (std::abs(2 * span - 3 * std::abs(v[2] - v[0])) <= kFlatTolerance);
}

inline bool isFlat(const SmallCubic& c) { return monotonic(c.x) && monotonic(c.y) && axisFlat(c.x) && axisFlat(c.y); }

// Splits v at t = 0.5 into left and right (midpoints of midpoints, arithmetic shifts); right may
// be v itself.
template <typename T>
void halve(const T* v, T* left, T* right) {
    const T v0 = v[0], v3 = v[3];
    const T ab = (v0 + v[1]) >> 1, bc = (v[1] + v[2]) >> 1, cd = (v[2] + v3) >> 1;
    const T abc = (ab + bc) >> 1, bcd = (bc + cd) >> 1, mid = (abc + bcd) >> 1;
    left[0] = v0, left[1] = ab, left[2] = abc, left[3] = mid;
    right[0] = mid, right[1] = bcd, right[2] = cd, right[3] = v3;
}

// The fast path: 16-bit values relative to the minimum corner in 1/256 pixel, subdivided
// depth-first on an explicit stack; a piece at the last level counts as flat.
template <typename LineTo>
void flattenSmall(LineTo& lineTo, const PathSegment& c, int32_t minX, int32_t minY) {
    SmallCubic stack[kFastLevels + 1];
    int levels[kFastLevels + 1];
    const int32_t xs[4] = {c.x0, c.x1, c.x2, c.x3}, ys[4] = {c.y0, c.y1, c.y2, c.y3};
    for (int i = 0; i < 4; ++i) {
        stack[0].x[i] = (xs[i] - minX) >> 8;
        stack[0].y[i] = (ys[i] - minY) >> 8;
    }
    // Most curves of small glyphs are flat as they come: one line, without the stack.
    if (isFlat(stack[0])) {
        lineTo(c.x3, c.y3);
        return;
    }
    levels[0] = 1;
    int top = 0;
    while (top >= 0) {
        SmallCubic& piece = stack[top];
        if (levels[top] >= kFastLevels || isFlat(piece)) {
            // The last piece ends exactly at the curve's end.
            const bool last = top == 0;
            lineTo(last ? c.x3 : minX + (piece.x[3] << 8), last ? c.y3 : minY + (piece.y[3] << 8));
            --top;
            continue;
        }
        // The left half goes on top; the right half replaces the piece in place.
        SmallCubic& left = stack[top + 1];
        halve(piece.x, left.x, piece.x);
        halve(piece.y, left.y, piece.y);
        const int level = levels[top] + 1;
        levels[top] = level;
        levels[top + 1] = level;
        ++top;
    }
}

// fixedDivide(v, 3 << 16) without its general division: (|v| 65536 + 98304) / 196608 rounds the
// same as (2 |v| + 3) / 6, which the compiler turns into a multiplication.
inline int32_t roundedThirdOf(int32_t v) {
    const int64_t magnitude = v < 0 ? -int64_t{v} : int64_t{v};
    const auto third = static_cast<int32_t>((2 * magnitude + 3) / 6);
    return v < 0 ? -third : third;
}

template <typename LineTo>
[[nodiscard]] bool flattenLarge(LineTo& lineTo, const PathSegment& c, int depth);

}  // namespace flattening

// Calls lineTo(x, y) for each line approximating a cubic, from its start; false when the
// subdivision depth limit (10 halvings) is reached. Curves spanning less than 127 pixels are
// flattened in 16-bit arithmetic on a fixed stack of five levels. A template so that the
// rasteriser takes the lines without a call through the sink per line.
template <typename LineTo>
[[nodiscard]] bool flattenCubicInto(LineTo& lineTo, const PathSegment& c, int depth = 0) {
    using namespace flattening;
    if (depth > kMaxDepth) return false;
    const int32_t minX = std::min({c.x0, c.x1, c.x2, c.x3}), maxX = std::max({c.x0, c.x1, c.x2, c.x3});
    const int32_t minY = std::min({c.y0, c.y1, c.y2, c.y3}), maxY = std::max({c.y0, c.y1, c.y2, c.y3});
    if (int64_t{maxX} - minX < kFastSpan && int64_t{maxY} - minY < kFastSpan) {
        flattenSmall(lineTo, c, minX, minY);
        return true;
    }
    return flattenLarge(lineTo, c, depth);
}

namespace flattening {

// A curve spanning 127 pixels or more: halved until its pieces are small.
template <typename LineTo>
[[nodiscard]] bool flattenLarge(LineTo& lineTo, const PathSegment& c, int depth) {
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
    if (!flattenCubicInto(lineTo, segmentOf(lx, ly), depth + 1)) return false;
    return flattenCubicInto(lineTo, segmentOf(rx, ry), depth + 1);
}

}  // namespace flattening

// Sends lines approximating a cubic to the sink's line operation; false when the subdivision
// depth limit is reached (as flattenCubicInto).
[[nodiscard]] bool flattenCubic(PathSink& sink, const PathSegment& cubic, int depth = 0);

// The cubic with the same curve as a quadratic (p0, p1, p2): the result's p1, p2 are the controls
// and p3 the end. Inline: the rasteriser raises every quadratic it receives.
[[nodiscard]] inline PathSegment quadraticToCubic(const PathSegment& q) {
    using flattening::roundedThirdOf;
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

// Number of quadratics a cubic is approximated by (1 to 15), from its third difference.
[[nodiscard]] int quadraticPieceCount(const PathSegment& cubic);
// Sends the quadratics approximating a cubic to the sink's quadratic operation.
void cubicToQuadratics(PathSink& sink, const PathSegment& cubic);

}  // namespace lumio::fonts
