/*
 * Replaces a cubic curve by quadratics through recursive halving. Each piece gets one candidate
 * quadratic; until a piece is accepted the candidate is tested against the tolerance, and
 * afterwards only the depth decides. The result and the accepted depth live in the
 * CubicApproximation passed down, so it must start fresh for each cubic.
 */
#include "display/drawing/CubicApproximation.h"

namespace lumio {

FloatMatrix FloatMatrix::inverted() const {
    FloatMatrix r;
    if (b == 0 && c == 0) {
        // A zero scale on either axis has no inverse; r is still the identity here.
        if (a == 0 || d == 0) return r;
        r.a = 1 / a;
        r.d = 1 / d;
        r.tx = -tx * r.a;
        r.ty = -ty * r.d;
        return r;
    }
    const float det = a * d - b * c;
    if (det == 0) return r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

FloatMatrix FloatMatrix::concat(const FloatMatrix& m) const {
    FloatMatrix r;
    r.a = a * m.a + b * m.c;
    r.b = a * m.b + b * m.d;
    r.c = c * m.a + d * m.c;
    r.d = c * m.b + d * m.d;
    r.tx = tx * m.a + ty * m.c + m.tx;
    r.ty = tx * m.b + ty * m.d + m.ty;
    return r;
}

namespace {

CubicPoint mixCubicPoints(const CubicPoint& p, float wp, const CubicPoint& q, float wq) {
    return {p.x * wp + q.x * wq, p.y * wp + q.y * wq};
}

}  // namespace

std::pair<std::array<CubicPoint, 4>, std::array<CubicPoint, 4>> splitCubic(const std::array<CubicPoint, 4>& p) {
    const CubicPoint p01 = mixCubicPoints(p[0], 0.5f, p[1], 0.5f);
    const CubicPoint p12 = mixCubicPoints(p[1], 0.5f, p[2], 0.5f);
    const CubicPoint p23 = mixCubicPoints(p[2], 0.5f, p[3], 0.5f);
    const CubicPoint p012 = mixCubicPoints(p01, 0.5f, p12, 0.5f);
    const CubicPoint p123 = mixCubicPoints(p12, 0.5f, p23, 0.5f);
    const CubicPoint mid = mixCubicPoints(p012, 0.5f, p123, 0.5f);
    return {{p[0], p01, p012, mid}, {mid, p123, p23, p[3]}};
}

void approximateCubic(const std::array<CubicPoint, 4>& p, int32_t depth, float tolerance, CubicApproximation& out) {
    // The quadratic through the ends and the cubic's midpoint M: control Q = 2M - (P0 + P3)/2.
    const CubicPoint m{p[0].x / 8 + 3 * p[1].x / 8 + 3 * p[2].x / 8 + p[3].x / 8,
                       p[0].y / 8 + 3 * p[1].y / 8 + 3 * p[2].y / 8 + p[3].y / 8};
    // On one axis, points 0, 0, 8, 8 give m = 4 and q = 2·4 - 4 = 4.
    const CubicPoint q{2 * m.x - (p[0].x + p[3].x) / 2, 2 * m.y - (p[0].y + p[3].y) / 2};
    // Once a piece is accepted at depth 2, the others are cut to depth 2 as well, giving 4 curves.
    bool accept = out.depth == depth || depth == CubicApproximation::kMaxDepth;
    if (!accept && out.depth == -1) {
        // The quadratic's first control as a cubic's (P0/3 + 2Q/3) against the cubic's own.
        const CubicPoint e = mixCubicPoints(p[0], 0.33333334f, q, 0.6666667f);
        const auto te = out.matrix.apply(e.x, e.y);
        const auto t1 = out.matrix.apply(p[1].x, p[1].y);
        const float dx = te[0] - t1[0], dy = te[1] - t1[1];
        // Squared distances avoid a root: tolerance 20 allows a distance below 40, so the limit is
        // 1600.
        const float limit = (2 * tolerance) * (2 * tolerance);
        accept = dx * dx + dy * dy < limit;
    }
    if (accept) {
        // Depth 5 gives 32 curves or 64 points, which fit in the 65 places.
        if (out.count + 2 <= CubicApproximation::kMaxPoints) {
            out.points[out.count++] = q;
            out.points[out.count++] = p[3];
        }
        out.depth = depth;
        return;
    }
    // The left half goes first, so the points come out in the curve's direction.
    const auto [left, right] = splitCubic(p);
    approximateCubic(left, depth + 1, tolerance, out);
    approximateCubic(right, depth + 1, tolerance, out);
}

}  // namespace lumio
