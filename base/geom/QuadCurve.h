#pragma once

#include <cstdint>
#include <utility>

#include "base/geom/SPOINT.h"
#include "base/geom/SRECT.h"
#include "base/geom/SaturatingConversion.h"

namespace lumio {

// A quadratic edge in integer twips (or, in the rasteriser, in subpixel device units): anchor,
// control point, anchor. A straight line is a degenerate curve whose control point is the midpoint
// of its anchors; `isLine` marks it so that bounds and flatness need not look at the control point.
struct QuadCurve {
    SPOINT anchor1;
    SPOINT control;
    SPOINT anchor2;
    uint8_t isLine = 0;

    friend constexpr bool operator==(const QuadCurve&, const QuadCurve&) = default;
};

// A float point, the input of the float constructors.
struct FloatPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// Each coordinate rounded to the nearest integer, ties to even, saturating.
[[nodiscard]] inline SPOINT roundedPoint(const FloatPoint& p) { return {saturatingRound(p.x), saturatingRound(p.y)}; }
// The same for a pair of floats stored as x, y.
[[nodiscard]] inline SPOINT roundedPoint(const float* pair) {
    return {saturatingRound(pair[0]), saturatingRound(pair[1])};
}

[[nodiscard]] QuadCurve makeCurve(const SPOINT& anchor1, const SPOINT& control, const SPOINT& anchor2);
// Each coordinate rounded to the nearest integer, ties to even, saturating.
[[nodiscard]] QuadCurve makeCurveFromFloats(const FloatPoint& anchor1, const FloatPoint& control,
                                            const FloatPoint& anchor2);
// A line whose control point is the arithmetic-shift midpoint (rounding toward minus infinity).
[[nodiscard]] QuadCurve curveFromLine(const SPOINT& from, const SPOINT& to);
[[nodiscard]] QuadCurve curveFromFloatLine(const FloatPoint& from, const FloatPoint& to);

// The box of the anchors, with the control point unless the curve is a line.
[[nodiscard]] SRECT controlBounds(const QuadCurve& curve);
// The box of the anchors widened, per axis, by the curve's extreme point when it lies on the curve.
[[nodiscard]] SRECT tightBounds(const QuadCurve& curve);
// How far the control point lies from the chord midpoint (0 for a line).
[[nodiscard]] int32_t flatness(const QuadCurve& curve);
// De Casteljau at one half with every average an arithmetic shift.
[[nodiscard]] std::pair<QuadCurve, QuadCurve> splitHalf(const QuadCurve& curve);
// De Casteljau at t (16.16); products rounded by themselves in 64 bits.
[[nodiscard]] std::pair<QuadCurve, QuadCurve> splitAt(const QuadCurve& curve, int32_t t);
[[nodiscard]] QuadCurve reversed(const QuadCurve& curve);
// True for a curve that bends more than 6 twips and whose anchors lie closer than twice the bend.
[[nodiscard]] bool needsSplit(const QuadCurve& curve);
// The curve's shape carried onto new anchors: the control offset from its nearer anchor, scaled by
// the ratio of the anchor distances.
[[nodiscard]] QuadCurve reanchor(const QuadCurve& curve, const SPOINT& newAnchor1, const SPOINT& newAnchor2);
// How often the ray from the point toward +x meets the curve, modulo 2^16. Subdivides while the
// point is inside the curve's box, to a depth of 12.
[[nodiscard]] uint16_t crossings(const QuadCurve& curve, const SPOINT& point, int depth = 0);

}  // namespace lumio
