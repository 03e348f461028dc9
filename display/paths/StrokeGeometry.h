#pragma once

#include <cstdint>

#include "base/geom/FixedMath.h"
#include "base/geom/QuadCurve.h"
#include "base/geom/SPOINT.h"

namespace lumio {

// The point arithmetic of stroke outlines, wrapping like the hardware on extreme coordinates.
[[nodiscard]] inline SPOINT addPoints(const SPOINT& p, const SPOINT& q) {
    return {wrappingAdd(p.x, q.x), wrappingAdd(p.y, q.y)};
}
[[nodiscard]] inline SPOINT subtractPoints(const SPOINT& p, const SPOINT& q) {
    return {wrappingSub(p.x, q.x), wrappingSub(p.y, q.y)};
}

// The quadratic pieces of a round arc of a stroke of the given width from `from` to `to` around
// centre: one piece per 45 degrees of a sweep of just over 1 to 180 degrees turned clockwise from
// `from`'s angle; any other sweep, or end points at most 4 units apart, is the straight line.
// Calls piece(const QuadCurve&) for each, from `from` to `to`.
template <typename Piece>
void forEachArcPiece(const SPOINT& from, const SPOINT& to, const SPOINT& centre, int32_t width, Piece&& piece);

// The points of one side's miter joint, from the incoming side's end to the outgoing side's start:
// the tip, the two corners of a cut miter, or neither (a bevel).
struct MiterOutline {
    SPOINT points[4];
    int count = 0;
};
// limit is the miter limit times the stroke width: a tip reaching further than half of it from
// the joint is cut there.
[[nodiscard]] MiterOutline miterOutline(const QuadCurve& incoming, const QuadCurve& outgoing, const SPOINT& joint,
                                        float limit);

// ---- Arc pieces --------------------------------------------------------------------------------

namespace stroke_arc {
inline constexpr int32_t kDegree = 0x10000;
inline constexpr int32_t kMaxPieces = 4;
// The controls of the arc's pieces, or 0 when the arc is drawn as a straight line.
[[nodiscard]] int arcControls(const SPOINT& from, const SPOINT& to, const SPOINT& centre, int32_t width,
                              SPOINT controls[kMaxPieces]);
}  // namespace stroke_arc

template <typename Piece>
void forEachArcPiece(const SPOINT& from, const SPOINT& to, const SPOINT& centre, int32_t width, Piece&& piece) {
    SPOINT controls[stroke_arc::kMaxPieces];
    const int n = stroke_arc::arcControls(from, to, centre, width, controls);
    if (n == 0) {
        piece(curveFromLine(from, to));
        return;
    }
    // The pieces meet halfway between consecutive controls.
    SPOINT anchor = from;
    for (int k = 0; k < n; ++k) {
        const SPOINT next = k + 1 == n ? to
                                       : SPOINT{wrappingAdd(controls[k].x, controls[k + 1].x) >> 1,
                                                wrappingAdd(controls[k].y, controls[k + 1].y) >> 1};
        piece(makeCurve(anchor, controls[k], next));
        anchor = next;
    }
}

}  // namespace lumio
