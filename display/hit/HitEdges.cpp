#include "display/hit/HitEdges.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace lumio {

namespace {

// The crossing of a y-monotone piece of the curve (parameters t0..t1) with row y, if any: its x and
// the piece's direction.
struct CurveInDouble {
    double ax, ay, cx, cy, bx, by;

    [[nodiscard]] double x(double t) const { return (1 - t) * (1 - t) * ax + 2 * t * (1 - t) * cx + t * t * bx; }
    [[nodiscard]] double y(double t) const { return (1 - t) * (1 - t) * ay + 2 * t * (1 - t) * cy + t * t * by; }
};

int32_t monotoneWinding(const CurveInDouble& c, double t0, double t1, double px, double py) {
    const double y0 = c.y(t0), y1 = c.y(t1);
    if (y0 == y1) return 0;
    const bool down = y1 > y0;
    const int32_t direction = down ? 1 : -1;
    const double top = down ? y0 : y1, bottom = down ? y1 : y0;
    if (py < top || py >= bottom) return 0;
    // A crossing counts at or left of the point, as a row counts from the top down to (not including)
    // the bottom: a fill owns its left and top sides, so a pointer on a shape's first column or row is
    // over it. The crossing lies within the x extent of the curve's three points: wholly on one side of
    // the point, or ending at px, the side decides without solving (a line at the point's x among them,
    // whose solved crossing could round either way).
    const double left = std::min({c.ax, c.cx, c.bx}), right = std::max({c.ax, c.cx, c.bx});
    if (left > px) return 0;
    if (right <= px) return direction;
    // On an anchor's row the crossing is the anchor itself.
    if (t0 == 0.0 && py == c.ay) return c.ax <= px ? direction : 0;
    if (t1 == 1.0 && py == c.by) return c.bx <= px ? direction : 0;
    // Solve y(t) = py on [t0, t1] by bisection: the piece is monotone. Elsewhere the crossing lies
    // off px or on it only where the curve passes through the point itself.
    double lo = t0, hi = t1;
    for (int i = 0; i < 50; ++i) {
        const double mid = (lo + hi) / 2;
        if ((c.y(mid) < py) == down) lo = mid; else hi = mid;
    }
    const double crossX = c.x((lo + hi) / 2);
    if (crossX > px) return 0;
    return direction;
}

}  // namespace

int32_t leftRayWinding(const QuadCurve& curve, const SPOINT& point) {
    const CurveInDouble c{static_cast<double>(curve.anchor1.x), static_cast<double>(curve.anchor1.y),
                          static_cast<double>(curve.control.x), static_cast<double>(curve.control.y),
                          static_cast<double>(curve.anchor2.x), static_cast<double>(curve.anchor2.y)};
    const double px = point.x, py = point.y;
    // Split at the y extremum so that each piece is monotone in y.
    const double denominator = c.ay - 2 * c.cy + c.by;
    double split = denominator != 0.0 ? (c.ay - c.cy) / denominator : -1.0;
    if (curve.isLine != 0 || !(split > 0.0 && split < 1.0)) return monotoneWinding(c, 0.0, 1.0, px, py);
    return monotoneWinding(c, 0.0, split, px, py) + monotoneWinding(c, split, 1.0, px, py);
}

bool pointInFills(std::span<const HitEdge> edges, const SPOINT& point) {
    // Per fill: its parity for toggled edges and its winding sum for non-zero edges.
    std::map<uint16_t, int32_t> parity, winding;
    for (const HitEdge& edge : edges) {
        const int32_t w = leftRayWinding(edge.curve, point);
        if (w == 0) continue;
        switch (edge.rule) {
        case HitEdgeRule::NonZero:
            if (edge.fill1 != 0) winding[edge.fill1] += w;
            break;
        case HitEdgeRule::EvenOdd:
            if (edge.fill1 != 0) parity[edge.fill1] ^= (w & 1);
            break;
        case HitEdgeRule::ToggleBoth:
            if (edge.fill0 != 0) parity[edge.fill0] ^= (w & 1);
            if (edge.fill1 != 0 && edge.fill1 != edge.fill0) parity[edge.fill1] ^= (w & 1);
            break;
        }
    }
    return std::any_of(parity.begin(), parity.end(), [](const auto& p) { return p.second != 0; }) ||
           std::any_of(winding.begin(), winding.end(), [](const auto& p) { return p.second != 0; });
}

int32_t clipWinding(std::span<const HitEdge> edges, const SPOINT& point) {
    int32_t sum = 0;
    for (const HitEdge& edge : edges) {
        if ((edge.fill0 == 0) == (edge.fill1 == 0)) continue;
        // Orient the edge so that its fill lies on the same side whichever field carries it.
        const int32_t w = leftRayWinding(edge.curve, point);
        sum += edge.fill1 != 0 ? w : -w;
    }
    return sum;
}

bool nearestEdgeEndpoint(std::span<const HitEdge> edges, const SPOINT& point, SPOINT& nearest) {
    // Two coordinates lie at most 2^32 - 1 apart: each square fits 64 bits unsigned, their sum 65.
    const auto square = [](int32_t a, int32_t b) {
        const uint64_t distance = a > b ? uint64_t(int64_t{a} - b) : uint64_t(int64_t{b} - a);
        return static_cast<unsigned __int128>(distance * distance);
    };
    bool found = false;
    unsigned __int128 best = 0;
    for (const HitEdge& edge : edges) {
        for (const SPOINT& anchor : {edge.curve.anchor1, edge.curve.anchor2}) {
            const unsigned __int128 d = square(anchor.x, point.x) + square(anchor.y, point.y);
            if (!found || d < best) {
                best = d;
                nearest = anchor;
                found = true;
            }
        }
    }
    return found;
}

}  // namespace lumio
