/*
 * Finds the corner, edge and centre points of a rectangle and carries growth from one rectangle's
 * scale to another's. Nothing here tests isEmpty, so the sentinel would be used as a coordinate.
 */
#include "base/geom/SRECT.h"

#include "base/geom/FixedMath.h"

namespace lumio {

SPOINT SRECT::cornerPoint(uint32_t which) const {
    // The shift rounds a midpoint down, below zero too: edges -3 and 0 give -2.
    const int32_t mx = wrappingAdd(xmin, xmax) >> 1;
    const int32_t my = wrappingAdd(ymin, ymax) >> 1;
    switch (which) {
    case 0: return {xmin, ymax};
    case 1: return {xmax, ymax};
    case 2: return {xmax, ymin};
    case 3: return {xmin, ymin};
    case 4: return {mx, ymax};
    case 5: return {xmax, my};
    case 6: return {mx, ymin};
    case 7: return {xmin, my};
    default: return {mx, my};
    }
}

void SRECT::setHuge() {
    xmin = ymin = -0x400000;
    xmax = ymax = 0x3fffff;
}

namespace {

// edge + delta·size / span in 32-bit arithmetic, the division truncated toward zero.
int32_t grown(int32_t edge, int32_t delta, int32_t size, int32_t span) {
    const int64_t quotient = static_cast<int64_t>(wrappingMul(delta, size)) / span;
    return wrappingAdd(edge, static_cast<int32_t>(quotient));
}

int32_t spanOrOne(int32_t low, int32_t high) {
    const int32_t span = wrappingSub(high, low);
    // A flat b would otherwise hand grown a zero divisor.
    return span == 0 ? 1 : span;
}

}  // namespace

void SRECT::applyScaledGrowth(const SRECT& b, const SRECT& c) {
    // Both sizes are read before any side changes. With b 0..100, c -10..120 and this rectangle
    // 0..200, the sides move by -20 and 40, to -20..240.
    const int32_t width = wrappingSub(xmax, xmin), height = wrappingSub(ymax, ymin);
    const int32_t bw = spanOrOne(b.xmin, b.xmax), bh = spanOrOne(b.ymin, b.ymax);
    xmin = grown(xmin, wrappingSub(c.xmin, b.xmin), width, bw);
    xmax = grown(xmax, wrappingSub(c.xmax, b.xmax), width, bw);
    ymin = grown(ymin, wrappingSub(c.ymin, b.ymin), height, bh);
    ymax = grown(ymax, wrappingSub(c.ymax, b.ymax), height, bh);
}

}  // namespace lumio
