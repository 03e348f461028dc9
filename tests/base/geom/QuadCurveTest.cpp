#include <gtest/gtest.h>

#include <cmath>

#include "base/geom/QuadCurve.h"

namespace lumio {
namespace {

QuadCurve curve(int x0, int y0, int x1, int y1, int x2, int y2) { return makeCurve({x0, y0}, {x1, y1}, {x2, y2}); }

TEST(QuadCurveTest, LineMidpointsRoundTowardMinusInfinity) {
    EXPECT_EQ(curveFromLine({0, 0}, {-3, 5}).control, (SPOINT{-2, 2}));
    EXPECT_EQ(curveFromLine({0, 0}, {-3, 5}).isLine, 1);
    // Extreme anchors do not overflow the midpoint.
    EXPECT_EQ(curveFromLine({INT32_MAX, 0}, {INT32_MAX, 0}).control.x, INT32_MAX);
    const QuadCurve fromFloats = curveFromFloatLine({0.5f, 1.5f}, {2.5f, NAN});
    EXPECT_EQ(fromFloats.anchor1, (SPOINT{0, 2}));  // ties to even
    EXPECT_EQ(fromFloats.anchor2, (SPOINT{2, 0}));  // NaN saturates to 0
    EXPECT_EQ(makeCurveFromFloats({1e20f, -1e20f}, {0, 0}, {0, 0}).anchor1, (SPOINT{INT32_MAX, INT32_MIN}));
}

TEST(QuadCurveTest, BoundsAndFlatness) {
    struct Case {
        QuadCurve c;
        SRECT control, tight;
        int32_t flatness;
    };
    const Case cases[] = {
        {curve(0, 0, 10, 20, 20, 0), {0, 20, 0, 20}, {0, 20, 0, 10}, 20},
        {curve(0, 0, 10, 10, 20, 0), {0, 20, 0, 10}, {0, 20, 0, 5}, 10},
        {curve(0, 0, 5, 5, 10, 20), {0, 10, 0, 20}, {0, 10, 0, 20}, 5},  // monotone: the anchors' box
        {curveFromLine({0, 0}, {100, 40}), {0, 100, 0, 40}, {0, 100, 0, 40}, 0},
        {curve(0, 0, -40, 10, 0, 20), {-40, 0, 0, 20}, {-20, 0, 0, 20}, 40},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(controlBounds(c.c), c.control);
        EXPECT_EQ(tightBounds(c.c), c.tight);
        EXPECT_EQ(flatness(c.c), c.flatness);
    }
}

TEST(QuadCurveTest, SplitsJoinAtOnePoint) {
    const QuadCurve c = curve(0, 0, 100, 200, 300, 0);
    const auto [h1, h2] = splitHalf(c);
    EXPECT_EQ(h1, curve(0, 0, 50, 100, 125, 100));
    EXPECT_EQ(h2, curve(125, 100, 200, 100, 300, 0));
    const auto [a, b] = splitAt(c, 0);
    EXPECT_EQ(a.anchor1, a.anchor2);
    EXPECT_EQ(b, c);
    const auto [q1, q2] = splitAt(c, 0x4000);
    EXPECT_EQ(q1.anchor2, q2.anchor1);
    EXPECT_EQ(q1.anchor2, (SPOINT{56, 75}));  // (1-t)^2·P0 + 2t(1-t)·P1 + t^2·P2 at t = 1/4
    EXPECT_EQ(reversed(c), curve(300, 0, 100, 200, 0, 0));
}

TEST(QuadCurveTest, NeedsSplitOnlyForSharpBends) {
    EXPECT_FALSE(needsSplit(curveFromLine({0, 0}, {0, 1000})));
    EXPECT_FALSE(needsSplit(curve(0, 0, 10, 4, 20, 0)));      // bend 4: flat enough
    EXPECT_FALSE(needsSplit(curve(0, 0, 500, 20, 1000, 0)));  // long chord
    EXPECT_TRUE(needsSplit(curve(0, 0, 10, 40, 20, 0)));
}

TEST(QuadCurveTest, ReanchorKeepsTheNearerOffset) {
    // Control nearer anchor1 (ties go to anchor2): offset from anchor2, doubled with the anchors.
    const QuadCurve c = curve(0, 0, 10, 10, 100, 0);
    EXPECT_EQ(reanchor(c, {0, 0}, {200, 0}), curve(0, 0, 20, 20, 200, 0));
    // Control nearer anchor2: offset from anchor1 carried onto the new first anchor.
    const QuadCurve d = curve(0, 0, 90, 10, 100, 0);
    EXPECT_EQ(reanchor(d, {10, 10}, {110, 10}), curve(10, 10, 100, 20, 110, 10));
    // New anchors that coincide scale the offset to nothing.
    EXPECT_EQ(reanchor(d, {5, 5}, {5, 5}).control, (SPOINT{5, 5}));
}

TEST(QuadCurveTest, RayCrossings) {
    const QuadCurve vertical = curveFromLine({10, 0}, {10, 100});
    struct Case {
        QuadCurve c;
        SPOINT p;
        uint16_t expected;
    };
    const Case cases[] = {
        {vertical, {0, 0}, 1},     // the smaller anchor y counts
        {vertical, {0, 100}, 0},   // the larger does not
        {vertical, {20, 50}, 0},   // right of the edge
        {curveFromLine({0, 5}, {100, 5}), {-10, 5}, 0},  // horizontal
        {curve(0, 0, 200, 100, 0, 200), {50, 100}, 1},   // inside the bulge
        {curve(0, 0, 200, 100, 0, 200), {150, 100}, 0},  // beyond the curve's reach
        {curve(0, 0, 200, 100, 0, 200), {-50, 100}, 1},  // left of the box: the chord
    };
    for (const Case& c : cases) EXPECT_EQ(crossings(c.c, c.p), c.expected) << c.p.x << "," << c.p.y;
    // The bulge reaches x = 2^19 at y = 1024; a point beyond it is outside, which subdivision finds,
    // while at depth 12 the curve counts as its chord, whose y range holds the point.
    const QuadCurve bulge = curve(0, 0, 1 << 20, 1 << 10, 0, 1 << 11);
    EXPECT_EQ(crossings(bulge, {600000, 1024}, 0), 0);
    EXPECT_EQ(crossings(bulge, {600000, 1024}, 12), 1);
}

}  // namespace
}  // namespace lumio
