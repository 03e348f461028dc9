/*
 * Combines, insets and tests closed integer rectangles, and tests four-cornered shapes given as
 * points. The rectangle operations check isEmpty before using any coordinate, because the sentinel
 * in an empty rectangle is an ordinary number that min and max would take for a position. A result
 * that turns inside out is replaced by a default-constructed SRECT, which is empty.
 */
#include "base/geom/RectOps.h"

#include <algorithm>
#include <cstdlib>

#include "base/geom/FixedMath.h"

namespace lumio {

SRECT rectUnion(const SRECT& a, const SRECT& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return {std::min(a.xmin, b.xmin), std::max(a.xmax, b.xmax), std::min(a.ymin, b.ymin), std::max(a.ymax, b.ymax)};
}

SRECT rectIntersection(const SRECT& a, const SRECT& b) {
    SRECT out;
    if (a.isEmpty() || b.isEmpty()) return out;
    const SRECT overlap{std::max(a.xmin, b.xmin), std::min(a.xmax, b.xmax), std::max(a.ymin, b.ymin),
                        std::min(a.ymax, b.ymax)};
    if (overlap.xmin > overlap.xmax || overlap.ymin > overlap.ymax) return out;
    return overlap;
}

SRECT rectInset(const SRECT& rect, int32_t d) {
    SRECT out;
    if (rect.isEmpty()) return out;
    const SRECT moved{wrappingAdd(rect.xmin, d), wrappingSub(rect.xmax, d), wrappingAdd(rect.ymin, d),
                      wrappingSub(rect.ymax, d)};
    // The comparison is strict, so opposite sides may meet: 0..10 inset by 5 stays as 5..5, while
    // inset by 6 it would be 6..4 and becomes empty.
    if (moved.xmin > moved.xmax || moved.ymin > moved.ymax) return out;
    return moved;
}

SRECT rectInflate(const SRECT& rect, int32_t d) { return rectInset(rect, wrappingSub(0, d)); }

bool rectNearlyEqual(const SRECT& a, const SRECT& b, int32_t tolerance) {
    if (a.isEmpty() || b.isEmpty()) return a.isEmpty() && b.isEmpty();
    // The difference is taken in 64 bits, since two int32 coordinates can lie further apart than
    // an int32 holds.
    const auto apart = [tolerance](int32_t p, int32_t q) {
        return std::llabs(static_cast<long long>(p) - q) > tolerance;
    };
    return !apart(a.xmin, b.xmin) && !apart(a.xmax, b.xmax) && !apart(a.ymin, b.ymin) && !apart(a.ymax, b.ymax);
}

bool rectContains(const SRECT& rect, int32_t x, int32_t y) {
    return !rect.isEmpty() && x >= rect.xmin && x <= rect.xmax && y >= rect.ymin && y <= rect.ymax;
}

bool rectContainsRect(const SRECT& outer, const SRECT& inner) {
    return !outer.isEmpty() && !inner.isEmpty() && inner.xmin >= outer.xmin && inner.xmax <= outer.xmax &&
           inner.ymin >= outer.ymin && inner.ymax <= outer.ymax;
}

bool quadContains(const SPOINT (&corners)[4], const SPOINT& point) {
    bool odd = false;
    for (int k = 0, j = 3; k < 4; j = k++) {
        const SPOINT& a = corners[k];
        const SPOINT& b = corners[j];
        // The half-open test counts a corner shared by two edges consistently and skips horizontal
        // edges, so the division below never has a zero divisor.
        if ((a.y > point.y) != (b.y > point.y)) {
            const double x =
                a.x + (static_cast<double>(point.y) - a.y) * (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y);
            if (point.x < x) odd = !odd;
        }
    }
    return odd;
}

std::optional<SRECT> axisAlignedQuadRect(const SPOINT (&corners)[4]) {
    const SPOINT& a = corners[0];
    const SPOINT& b = corners[1];
    const SPOINT& c = corners[2];
    const SPOINT& d = corners[3];
    const bool along = a.y == b.y && b.x == c.x && c.y == d.y && d.x == a.x;
    const bool across = a.x == b.x && b.y == c.y && c.x == d.x && d.y == a.y;
    if (!along && !across) return std::nullopt;
    // Corners 0 and 2 are opposite, so they alone fix the rectangle: (0, 0), (10, 0), (10, 5), (0,
    // 5) gives x 0..10 and y 0..5.
    return SRECT{std::min(a.x, c.x), std::max(a.x, c.x), std::min(a.y, c.y), std::max(a.y, c.y)};
}

}  // namespace lumio
