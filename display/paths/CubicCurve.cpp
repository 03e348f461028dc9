/*
 * Turns a cubic segment into an integer box or into quadratic pieces. The box comes from
 * evaluating the curve where either coordinate's derivative is zero. For the pieces, fineness
 * becomes a tolerance and the curve is halved depth first, first half before second, so they are
 * appended in order along the curve.
 */
#include "display/paths/CubicCurve.h"

#include <cmath>

#include "base/geom/SaturatingConversion.h"
#include "display/paths/RectAccumulation.h"

namespace lumio {

namespace {

// Halving stops at this depth whatever the error, so one cubic gives at most 2^5 = 32 pieces.
constexpr int kMaxDepth = 5;

double cubicAt(double p0, double p1, double p2, double p3, double t) {
    const double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

// The roots in (0, 1) of the derivative of one coordinate, at most two.
int derivativeRoots(double p0, double p1, double p2, double p3, double roots[2]) {
    // B'(t)/3 = a·t² + b·t + c.
    const double a = -p0 + 3 * p1 - 3 * p2 + p3;
    const double b = 2 * (p0 - 2 * p1 + p2);
    const double c = p1 - p0;
    int count = 0;
    auto keep = [&](double t) {
        // The ends are left out because cubicBounds adds both end points itself.
        if (t > 0 && t < 1) roots[count++] = t;
    };
    // Without a square term the quadratic formula would divide by nearly zero, so the equation is
    // solved as a linear one. For 0, 10, 10, 0: a = 0, b = -20, c = 10, giving t = 0.5, where the
    // coordinate peaks at 7.5.
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) >= 1e-12) keep(-c / b);
        return count;
    }
    const double discriminant = b * b - 4 * a * c;
    if (discriminant < 0) return 0;
    const double root = std::sqrt(discriminant);
    keep((-b + root) / (2 * a));
    keep((-b - root) / (2 * a));
    return count;
}

void addRounded(SRECT& box, double x, double y) { addPointToRect(box, {saturatingRound(x), saturatingRound(y)}); }

FloatPoint mid(const FloatPoint& p, const FloatPoint& q) { return {(p.x + q.x) * 0.5f, (p.y + q.y) * 0.5f}; }

void split(const CubicCurve& c, CubicCurve& first, CubicCurve& second) {
    const FloatPoint p01 = mid(c.start, c.control1), p12 = mid(c.control1, c.control2), p23 = mid(c.control2, c.end);
    const FloatPoint p012 = mid(p01, p12), p123 = mid(p12, p23);
    const FloatPoint m = mid(p012, p123);
    // Both halves share m exactly, so the pieces join without a gap.
    first = {c.start, p01, p012, m};
    second = {m, p123, p23, c.end};
}

void approximate(const CubicCurve& c, int depth, double tolerance, std::vector<QuadPiece>& out) {
    // The single quadratic's distance from the cubic is at most sqrt(3)/36 of the length of
    // end - 3·control2 + 3·control1 - start.
    const double dx = static_cast<double>(c.end.x) - 3.0 * c.control2.x + 3.0 * c.control1.x - c.start.x;
    const double dy = static_cast<double>(c.end.y) - 3.0 * c.control2.y + 3.0 * c.control1.y - c.start.y;
    const double error = std::sqrt(dx * dx + dy * dy) * (std::sqrt(3.0) / 36.0);
    // Each halving divides the error by 8. A length of 1000 gives about 48.1, over a tolerance of
    // 20; its halves have about 6.0, so two pieces result.
    if (depth < kMaxDepth && error > tolerance) {
        CubicCurve first, second;
        split(c, first, second);
        approximate(first, depth + 1, tolerance, out);
        approximate(second, depth + 1, tolerance, out);
        return;
    }
    // The quadratic control that matches the cubic's mid-point tangents on average.
    const FloatPoint control{(3.0f * (c.control1.x + c.control2.x) - c.start.x - c.end.x) * 0.25f,
                             (3.0f * (c.control1.y + c.control2.y) - c.start.y - c.end.y) * 0.25f};
    // Evenly spaced values 0, 10, 20, 30 have error 0 and give the control (3 · 30 - 30) / 4 = 15,
    // the middle of the line.
    out.push_back({control, c.end});
}

}  // namespace

SRECT cubicBounds(const CubicCurve& cubic) {
    const double xs[4] = {cubic.start.x, cubic.control1.x, cubic.control2.x, cubic.end.x};
    const double ys[4] = {cubic.start.y, cubic.control1.y, cubic.control2.y, cubic.end.y};
    SRECT box;
    addRounded(box, xs[0], ys[0]);
    addRounded(box, xs[3], ys[3]);
    for (const double* axis : {xs, ys}) {
        double roots[2];
        const int count = derivativeRoots(axis[0], axis[1], axis[2], axis[3], roots);
        for (int i = 0; i < count; ++i) {
            // Both coordinates are taken at the same root, so the added point lies on the curve
            // and stretches the box no further than the curve reaches, apart from rounding.
            addRounded(box, cubicAt(xs[0], xs[1], xs[2], xs[3], roots[i]), cubicAt(ys[0], ys[1], ys[2], ys[3], roots[i]));
        }
    }
    return box;
}

void approximateCubic(const CubicCurve& cubic, int32_t fineness, std::vector<QuadPiece>& out) {
    // The clamp avoids a division by zero, and a negative tolerance, which every error would
    // exceed, forcing all 32 pieces.
    const double tolerance = 20.0 / (fineness < 1 ? 1 : fineness);
    approximate(cubic, 0, tolerance, out);
}

}  // namespace lumio
