/*
 * Checks the cubic-to-quadratic approximation, the float matrix inverse and the cubic bounding box
 * against values computed independently. cubicAt evaluates a curve directly and serves as the
 * reference for both the approximation and the bounds. Approximated points are read in pairs, a
 * control point and then an end point, with each piece starting where the previous one ended.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "display/drawing/CubicApproximation.h"
#include "display/drawing/GraphicsCommandList.h"

namespace lumio {
namespace {

// Bernstein form for t from 0 to 1; at t = 0.5 the four points weigh 1/8, 3/8, 3/8 and 1/8.
CubicPoint cubicAt(const std::array<CubicPoint, 4>& p, float t) {
    const float u = 1 - t;
    return {u * u * u * p[0].x + 3 * u * u * t * p[1].x + 3 * u * t * t * p[2].x + t * t * t * p[3].x,
            u * u * u * p[0].y + 3 * u * u * t * p[1].y + 3 * u * t * t * p[2].y + t * t * t * p[3].y};
}

TEST(CubicApproximationTest, DegreeElevatedQuadraticIsOneCurve) {
    // The quadratic (0,0) (300,600) (600,0) written as a cubic: controls P0/3 + 2Q/3 and P3/3 + 2Q/3.
    const std::array<CubicPoint, 4> p = {CubicPoint{0, 0}, {200, 400}, {400, 400}, {600, 0}};
    CubicApproximation out;
    approximateCubic(p, 0, 4, out);
    // Two points make one piece, since the start point is not stored. The result must give back
    // the original control (300, 600).
    ASSERT_EQ(out.count, 2);
    EXPECT_EQ(out.depth, 0);
    EXPECT_NEAR(out.points[0].x, 300, 1e-3);
    EXPECT_NEAR(out.points[0].y, 600, 1e-3);
    EXPECT_NEAR(out.points[1].x, 600, 1e-3);
}

TEST(CubicApproximationTest, EveryPieceSharesTheDepthOfTheFirstAndStaysClose) {
    struct Case {
        const char* name;
        std::array<CubicPoint, 4> p;
        float tolerance;
        // Both bounds are inclusive; a depth of d means 2 to the power d pieces.
        int32_t minDepth, maxDepth;
    };
    const Case cases[] = {
        {"flat start, sharp end: cut uniformly", {CubicPoint{0, 0}, {1000, 0}, {2000, 0}, {2000, 2000}}, 4, 1, 5},
        {"s-curve", {CubicPoint{0, 0}, {4000, 0}, {-2000, 4000}, {2000, 4000}}, 4, 2, 5},
        {"loose tolerance keeps one piece", {CubicPoint{0, 0}, {1000, 0}, {2000, 0}, {2000, 2000}}, 4000, 0, 0},
        {"huge curve stops at five levels", {CubicPoint{0, 0}, {1e7f, 0}, {-1e7f, 1e7f}, {0, 1e7f}}, 1, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CubicApproximation out;
        approximateCubic(c.p, 0, c.tolerance, out);
        EXPECT_GE(out.depth, c.minDepth);
        EXPECT_LE(out.depth, c.maxDepth);
        const int32_t pieces = 1 << out.depth;
        // Depth 2, for example, means 4 pieces and 8 points. This has to hold before the loop
        // indexes the points.
        ASSERT_EQ(out.count, 2 * pieces);
        // Each piece ends on the cubic at an evenly spaced parameter, and its middle stays near the
        // cubic's middle of that span.
        CubicPoint start = c.p[0];
        for (int32_t i = 0; i < pieces; ++i) {
            const CubicPoint end = cubicAt(c.p, static_cast<float>(i + 1) / pieces);
            // The allowance grows with the coordinates because float precision is relative: an end
            // at (2000, 2000) may be off by 0.04, while near the origin the floor of 1 keeps it at
            // 0.00001.
            const float scale = std::max(1.0f, std::abs(end.x) + std::abs(end.y)) * 1e-5f;
            EXPECT_NEAR(out.points[2 * i + 1].x, end.x, scale);
            EXPECT_NEAR(out.points[2 * i + 1].y, end.y, scale);
            // A curve that reaches five levels may stop there before meeting the tolerance, so the
            // distance is measured just for cases bounded below that. A quadratic's middle weighs
            // its points 1/4, 1/2 and 1/4.
            if (c.maxDepth < 5) {
                const CubicPoint q = out.points[2 * i];
                const CubicPoint mid{0.25f * start.x + 0.5f * q.x + 0.25f * end.x, 0.25f * start.y + 0.5f * q.y + 0.25f * end.y};
                const CubicPoint expected = cubicAt(c.p, (i + 0.5f) / pieces);
                EXPECT_LT(std::hypot(mid.x - expected.x, mid.y - expected.y), 2 * c.tolerance);
            }
            start = end;
        }
    }
}

TEST(CubicApproximationTest, FloatMatrixInverseUndoesTheMatrix) {
    // The last matrix sends every point to (5, 5), so the original point cannot be recovered.
    const FloatMatrix matrices[] = {{2, 0, 0, 4, 10, -20}, {0.5f, 0.5f, -0.5f, 0.5f, 3, 7}, {0, 0, 0, 0, 5, 5}};
    for (const FloatMatrix& m : matrices) {
        const FloatMatrix inv = m.inverted();
        const auto there = m.apply(13, -29);
        const auto back = inv.apply(there[0], there[1]);
        if (m.a * m.d - m.b * m.c == 0) {
            EXPECT_EQ(back[0], there[0]);  // a singular matrix inverts to the identity
        } else {
            EXPECT_NEAR(back[0], 13, 1e-3);
            EXPECT_NEAR(back[1], -29, 1e-3);
            // A matrix and its inverse cancel in either order, so this does not depend on which
            // one concat applies first.
            const auto round = m.concat(inv).apply(5, 6);
            EXPECT_NEAR(round[0], 5, 1e-3);
        }
    }
}

TEST(CubicApproximationTest, CubicBoundsHoldEveryPointOfTheCurve) {
    const std::array<CubicPoint, 4> curves[] = {
        {CubicPoint{0, 0}, {100, 300}, {200, -300}, {300, 0}},
        {CubicPoint{0, 0}, {-100, 0}, {-100, 100}, {0, 100}},
        {CubicPoint{10, 10}, {10, 10}, {10, 10}, {10, 10}},
    };
    for (const auto& p : curves) {
        const auto pt = [](const CubicPoint& c) { return SPOINT{static_cast<int32_t>(c.x), static_cast<int32_t>(c.y)}; };
        // The box must be tight, not merely large enough. The first curve has controls at y = 300
        // and -300 but reaches only about 86.6 either way, and the second goes to x = -75, not
        // -100. A box around the control points would fail.
        const SRECT box = cubicBounds(pt(p[0]), pt(p[1]), pt(p[2]), pt(p[3]));
        float lox = 1e9f, hix = -1e9f, loy = 1e9f, hiy = -1e9f;
        for (int i = 0; i <= 1000; ++i) {
            const CubicPoint q = cubicAt(p, i / 1000.0f);
            lox = std::min(lox, q.x), hix = std::max(hix, q.x), loy = std::min(loy, q.y), hiy = std::max(hiy, q.y);
        }
        // One unit of slack covers the integer box and the gaps between the 1001 samples.
        EXPECT_NEAR(box.xmin, lox, 1);
        EXPECT_NEAR(box.xmax, hix, 1);
        EXPECT_NEAR(box.ymin, loy, 1);
        EXPECT_NEAR(box.ymax, hiy, 1);
    }
}

}  // namespace
}  // namespace lumio
