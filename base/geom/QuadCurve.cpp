/*
 * Builds, measures, splits and hit-tests quadratic edges in integer coordinates, with intermediate
 * products widened to 64 bits and rounded by fixed rules. The constructors set isLine, and the
 * bounds and bend tests take a shortcut when it is set. Both splits pass the flag on to their
 * halves and give them the same middle point, so the pieces join without a gap. The ray test
 * combines the control box with repeated halving until a piece can be judged by its chord.
 */
#include "base/geom/QuadCurve.h"

#include <algorithm>

#include "base/geom/FixedMath.h"

namespace lumio {

namespace {

// The arithmetic-shift average, formed in 64 bits so that extreme coordinates do not overflow.
int32_t shiftAverage(int32_t a, int32_t b) {
    // The shift rounds down for negative sums too: -3 and 0 average to -2, where a division by 2
    // would give -1.
    return static_cast<int32_t>((static_cast<int64_t>(a) + b) >> 1);
}

SPOINT shiftAverage(const SPOINT& a, const SPOINT& b) { return {shiftAverage(a.x, b.x), shiftAverage(a.y, b.y)}; }

// from + t·(to - from) with t in 16.16 and the product rounded by itself.
int32_t lerpFixed(int32_t from, int32_t to, int32_t t) {
    // Widened before subtracting, since the difference of two 32-bit coordinates may not fit in 32
    // bits.
    const int64_t delta = static_cast<int64_t>(to) - from;
    return static_cast<int32_t>(from + ((delta * t + 0x8000) >> 16));
}

SPOINT lerpFixed(const SPOINT& from, const SPOINT& to, int32_t t) {
    return {lerpFixed(from.x, to.x, t), lerpFixed(from.y, to.y, t)};
}

// n/d in 16.16 rounded to nearest with halves up, for 0 <= n/d.
int64_t roundedRatio(int64_t n, int64_t d) {
    // One extra bit is kept below the 16.16 result and then added back as the rounding: 2/3 gives
    // q = 87381, which becomes 43690 + 1 = 43691.
    const int64_t q = n * 0x20000 / d;
    return (q >> 1) + (q & 1);
}

// Where the curve turns in one axis, when it turns between its anchors; otherwise a0 itself.
int32_t extremeCoordinate(int32_t a0, int32_t c, int32_t a2) {
    // With d = a0 - c and e = a0 - 2c + a2 the curve is a0 - 2dt + et², which turns at t = d/e.
    // The test below lets through only 0 <= t <= 1 and a nonzero e. For a0 = 0, c = 100, a2 = 0: d
    // = -100, e = -200, t = 32768 (one half), and the result is 0 - 50 + 100 = 50.
    const int64_t d = static_cast<int64_t>(a0) - c;
    const int64_t e = static_cast<int64_t>(a0) - 2 * static_cast<int64_t>(c) + a2;
    const bool sameSign = d == 0 || (d < 0) == (e < 0);
    if (e == 0 || !sameSign || (e < 0 ? -e : e) < (d < 0 ? -d : d)) return a0;
    const int64_t t = roundedRatio(d, e);
    const int64_t tSquared = (t * t * 65536 + (int64_t{1} << 31)) >> 32;
    const int64_t quadratic = (e * tSquared + 0x8000) >> 16;
    // Twice the rounded product d·t: shifting by 15 instead of 16 doubles it, and clearing the
    // lowest bit rounds before the doubling.
    const int64_t linear = ((d * t + 0x8000) >> 15) & ~int64_t{1};
    return static_cast<int32_t>(a0 + quadratic - linear);
}

void include(SRECT& box, const SPOINT& p) {
    box.xmin = std::min(box.xmin, p.x);
    box.xmax = std::max(box.xmax, p.x);
    box.ymin = std::min(box.ymin, p.y);
    box.ymax = std::max(box.ymax, p.y);
}

SRECT anchorBox(const QuadCurve& curve) {
    SRECT box{curve.anchor1.x, curve.anchor1.x, curve.anchor1.y, curve.anchor1.y};
    include(box, curve.anchor2);
    return box;
}

}  // namespace

QuadCurve makeCurve(const SPOINT& anchor1, const SPOINT& control, const SPOINT& anchor2) {
    return {anchor1, control, anchor2, 0};
}

QuadCurve makeCurveFromFloats(const FloatPoint& anchor1, const FloatPoint& control, const FloatPoint& anchor2) {
    return {roundedPoint(anchor1), roundedPoint(control), roundedPoint(anchor2), 0};
}

QuadCurve curveFromLine(const SPOINT& from, const SPOINT& to) { return {from, shiftAverage(from, to), to, 1}; }

QuadCurve curveFromFloatLine(const FloatPoint& from, const FloatPoint& to) {
    // The midpoint is taken before rounding, so it can differ from that of curveFromLine: from 0
    // to 3 it is 1.5, which rounds to 2, while the shift average gives 1.
    const FloatPoint mid{(from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f};
    return {roundedPoint(from), roundedPoint(mid), roundedPoint(to), 1};
}

SRECT controlBounds(const QuadCurve& curve) {
    SRECT box = anchorBox(curve);
    if (!curve.isLine) include(box, curve.control);
    return box;
}

SRECT tightBounds(const QuadCurve& curve) {
    SRECT box = anchorBox(curve);
    if (curve.isLine) return box;
    // Each axis is widened by itself. The other coordinate is borrowed from anchor1, already in
    // the box, so it changes nothing; the same holds when extremeCoordinate returns the anchor.
    include(box, {extremeCoordinate(curve.anchor1.x, curve.control.x, curve.anchor2.x), curve.anchor1.y});
    include(box, {curve.anchor1.x, extremeCoordinate(curve.anchor1.y, curve.control.y, curve.anchor2.y)});
    return box;
}

int32_t flatness(const QuadCurve& curve) {
    if (curve.isLine) return 0;
    // The curve itself strays from the chord midpoint by half this distance at t = 1/2.
    return pointLengthApprox(pointDifference(curve.control, shiftAverage(curve.anchor1, curve.anchor2)));
}

std::pair<QuadCurve, QuadCurve> splitHalf(const QuadCurve& curve) {
    const SPOINT c1 = shiftAverage(curve.anchor1, curve.control);
    const SPOINT c2 = shiftAverage(curve.control, curve.anchor2);
    const SPOINT m = shiftAverage(c1, c2);
    return {{curve.anchor1, c1, m, curve.isLine}, {m, c2, curve.anchor2, curve.isLine}};
}

std::pair<QuadCurve, QuadCurve> splitAt(const QuadCurve& curve, int32_t t) {
    // Halves round up here but down in splitHalf, so t = 0x8000 need not give the same points:
    // between 0 and 1 this yields 1 and splitHalf yields 0.
    const SPOINT c1 = lerpFixed(curve.anchor1, curve.control, t);
    const SPOINT c2 = lerpFixed(curve.control, curve.anchor2, t);
    const SPOINT m = lerpFixed(c1, c2, t);
    return {{curve.anchor1, c1, m, curve.isLine}, {m, c2, curve.anchor2, curve.isLine}};
}

QuadCurve reversed(const QuadCurve& curve) { return {curve.anchor2, curve.control, curve.anchor1, curve.isLine}; }

bool needsSplit(const QuadCurve& curve) {
    if (curve.isLine) return false;
    const int32_t bend = pointDistanceApprox(curve.control, shiftAverage(curve.anchor1, curve.anchor2));
    if (bend <= 6) return false;
    // The bend is doubled in 64 bits so that it cannot overflow. With a bend of 30, a chord of 59
    // asks for a split and one of 60 does not.
    return static_cast<int64_t>(pointDistanceApprox(curve.anchor1, curve.anchor2)) < 2 * static_cast<int64_t>(bend);
}

QuadCurve reanchor(const QuadCurve& curve, const SPOINT& newAnchor1, const SPOINT& newAnchor2) {
    const int32_t oldLength = pointDistance(curve.anchor1, curve.anchor2);
    const int32_t newLength = pointDistance(newAnchor1, newAnchor2);
    int64_t scale = kFixedOne;
    // Coinciding old anchors give no ratio, so the scale stays at kFixedOne. Distances of 100 and
    // 150 give 98304, which turns an offset of 20 into 30.
    if (oldLength >= 1) scale = newLength == 0 ? 0 : roundedRatio(newLength, oldLength);
    // The control point keeps its offset from the anchor it lies nearer to.
    const bool nearerSecond =
        pointLengthApprox(pointDifference(curve.control, curve.anchor1)) > pointLengthApprox(pointDifference(curve.control, curve.anchor2));
    const SPOINT offset = pointDifference(curve.control, nearerSecond ? curve.anchor1 : curve.anchor2);
    const SPOINT& base = nearerSecond ? newAnchor1 : newAnchor2;
    const auto scaled = [scale](int32_t v) { return static_cast<int32_t>((scale * v + 0x8000) >> 16); };
    const SPOINT control{wrappingAdd(base.x, scaled(offset.x)), wrappingAdd(base.y, scaled(offset.y))};
    return {newAnchor1, control, newAnchor2, 0};
}

uint16_t crossings(const QuadCurve& curve, const SPOINT& point, int depth) {
    const SRECT box = controlBounds(curve);
    // A point right of the box cannot meet it with a ray toward +x. The bottom of the y range is
    // included and the top excluded, as in the chord test below.
    if (point.x > box.xmax || point.y < box.ymin || point.y >= box.ymax) return 0;
    const SPOINT size{wrappingSub(box.xmax, box.xmin), wrappingSub(box.ymax, box.ymin)};
    // The depth limit and the minimum box diagonal of 5 both end the recursion, even for a point
    // that stays inside the box.
    if (point.x >= box.xmin && depth <= 11 && pointLength(size) >= 5) {
        const auto [first, second] = splitHalf(curve);
        return static_cast<uint16_t>(crossings(first, point, depth + 1) + crossings(second, point, depth + 1));
    }
    // Left of the box, or small or deep enough: the chord decides.
    const int32_t y1 = curve.anchor1.y, y2 = curve.anchor2.y;
    if (y1 == y2) return 0;
    // The half-open range counts a shared anchor once: at y = 10 a chord from 0 to 10 gives 0 and
    // the next from 10 to 20 gives 1. A curve that passes this height and returns counts 0 here,
    // which keeps the parity.
    return point.y >= std::min(y1, y2) && point.y < std::max(y1, y2) ? 1 : 0;
}

}  // namespace lumio
