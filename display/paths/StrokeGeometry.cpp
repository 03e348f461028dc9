#include "display/paths/StrokeGeometry.h"

#include <cmath>

#include "base/geom/Angles.h"
#include "base/geom/SaturatingConversion.h"

namespace lumio {

namespace stroke_arc {

int arcControls(const SPOINT& from, const SPOINT& to, const SPOINT& centre, int32_t width,
                SPOINT controls[kMaxPieces]) {
    if (pointDistanceApprox(from, to) <= 4) return 0;
    constexpr int64_t kFullTurn = 360 * static_cast<int64_t>(kDegree);
    const int32_t fromAngle = pointAngle(from, centre);
    const int64_t sweep = (((static_cast<int64_t>(fromAngle) - pointAngle(to, centre)) % kFullTurn) + kFullTurn) % kFullTurn;
    if (sweep < kDegree + 1 || sweep > 180 * static_cast<int64_t>(kDegree)) return 0;
    const auto n = static_cast<int32_t>(std::max<int64_t>(1, (sweep + 44 * kDegree) / (45 * kDegree)));
    const auto step = static_cast<int32_t>(-sweep / n);
    // The controls lie where the tangents at the pieces' ends meet: at half the width divided by
    // the cosine of half a piece's angle.
    int32_t radius = 0;
    if (width < -1 || width > 1) {
        const int32_t cosine = fixedCosDeg(step / 2);
        const int64_t numerator = static_cast<int64_t>(width / 2) * 0x10000;
        radius = static_cast<int32_t>((numerator + cosine / 2) / cosine);
    }
    for (int32_t k = 0; k < n; ++k) {
        controls[k] = pointAtAngle(radius, fromAngle + step / 2 + k * step, centre);
    }
    return n;
}

}  // namespace stroke_arc

namespace {

struct Vec {
    float x, y;
};

Vec toVec(const SPOINT& p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }
Vec minus(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
float cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
float dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
SPOINT rounded(Vec v) { return {saturatingRound(v.x), saturatingRound(v.y)}; }
Vec along(Vec origin, Vec direction, float t) { return {origin.x + direction.x * t, origin.y + direction.y * t}; }

// A chord near one end of a side: the whole side when straight, else its last (or first) sixteenth.
void endChord(const QuadCurve& side, bool atEnd, Vec& start, Vec& end) {
    QuadCurve part = side;
    if (!side.isLine) part = atEnd ? splitAt(side, 0xf000).second : splitAt(side, 0x1000).first;
    start = toVec(part.anchor1);
    end = toVec(part.anchor2);
}

}  // namespace

MiterOutline miterOutline(const QuadCurve& incoming, const QuadCurve& outgoing, const SPOINT& joint, float limit) {
    MiterOutline outline;
    outline.points[outline.count++] = incoming.anchor2;
    Vec p0, p1, q0, q1;
    endChord(incoming, true, p0, p1);
    endChord(outgoing, false, q0, q1);
    const Vec d1 = minus(p1, p0), d2 = minus(q1, q0);
    const float denominator = cross(d1, d2);
    const Vec gap = minus(q0, p0);
    const float s = cross(gap, d2) / denominator;
    const float u = cross(gap, d1) / denominator;
    // The tip exists when both chords, extended, meet ahead of the joint.
    if (denominator != 0 && s > 1 && u < 0) {
        const Vec tip = along(p0, d1, s);
        const Vec centre = toVec(joint);
        const Vec reach = minus(tip, centre);
        const float distance = std::sqrt(dot(reach, reach));
        if (2 * distance <= limit) {
            outline.points[outline.count++] = rounded(tip);
        } else {
            // Cut across the miter at half the limit from the joint, square to the tip's direction.
            const Vec direction{reach.x / distance, reach.y / distance};
            const Vec cut = along(centre, direction, limit / 2);
            const float inSlope = dot(d1, direction), outSlope = dot(d2, direction);
            if (inSlope != 0 && outSlope != 0) {
                outline.points[outline.count++] = rounded(along(p0, d1, dot(minus(cut, p0), direction) / inSlope));
                outline.points[outline.count++] = rounded(along(q0, d2, dot(minus(cut, q0), direction) / outSlope));
            }
        }
    }
    outline.points[outline.count++] = outgoing.anchor1;
    return outline;
}

}  // namespace lumio
