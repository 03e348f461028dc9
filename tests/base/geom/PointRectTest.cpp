#include <gtest/gtest.h>

#include <cmath>

#include "base/geom/SPOINT.h"
#include "base/geom/SRECT.h"

namespace lumio {
namespace {

TEST(PointLengthTest, TableLengthOfWorkedValues) {
    struct Case {
        SPOINT v;
        int32_t expected;
    };
    const Case cases[] = {
        {{3, 4}, 5},
        {{-3, -4}, 5},
        {{100000, 0}, 100000},
        {{0, -100000}, 100000},
        {{0, 0}, 0},
        {{65536, 65536}, 92681},          // ratio 1: T[64] = 1482910 gives sqrt 2 as 92681 in 16.16
        {{20, 20}, 28},
        {{1000, 1}, 1000},                // the ratio rounds to 66 of 65536 and adds nothing visible
        {{-2147483647 - 1, 0}, -2147483647 - 1},  // 2^31 in an unsigned product, kept as the low 32 bits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pointLength(c.v), c.expected) << c.v.x << ", " << c.v.y;
    }
}

TEST(PointLengthTest, StaysWithinATenthOfAPercentOfTheTrueLength) {
    for (int32_t x = -5000; x <= 5000; x += 97) {
        for (int32_t y = -5000; y <= 5000; y += 89) {
            const double exact = std::hypot(x, y);
            EXPECT_NEAR(pointLength({x, y}), exact, exact * 0.001 + 1.0) << x << ", " << y;
        }
    }
}

TEST(PointLengthTest, ApproximationAndDistances) {
    EXPECT_EQ(pointLengthApprox({3, 4}), 3 + 4 - 1);
    EXPECT_EQ(pointLengthApprox({-10, 0}), 10);
    EXPECT_EQ(pointDistance({10, 10}, {7, 6}), 5);
    EXPECT_EQ(pointDistanceApprox({10, 10}, {7, 6}), 6);
}

TEST(PointAngleTest, AnglesAndPointsAtAngles) {
    EXPECT_NEAR(pointAngle({0, 10}, {0, 0}), 90 << 16, 2);
    EXPECT_NEAR(pointAngle({-5, 3}, {5, 3}), 180 << 16, 2);
    const SPOINT p = pointAtAngle(1000, 90 << 16, {5, 5});
    EXPECT_EQ(p, (SPOINT{5, 1005}));
    const SPOINT q = pointAtAngle(2000, 60 << 16, {0, 0});
    EXPECT_NEAR(q.x, 1000, 1);
    EXPECT_NEAR(q.y, 1732, 1);
}

TEST(PointNormalizeTest, ScalesToTheLengthAndLeavesZeroAlone) {
    struct Case {
        SPOINT v;
        int32_t length;
        SPOINT expected;
    };
    const Case cases[] = {
        {{3, 4}, 10, {6, 8}},
        {{0, 0}, 10, {0, 0}},
        {{-30, 40}, 5, {-3, 4}},
        {{1, 1}, 1, {1, 1}},                    // 0.7071 rounds to 1
        {{2147483647, 0}, 20, {20, 0}},
        {{1, 0}, 2147483647, {2147483647, 0}},  // the float product rounds beyond the range and saturates
    };
    for (const Case& c : cases) {
        SPOINT v = c.v;
        pointNormalize(v, c.length);
        EXPECT_EQ(v, c.expected) << c.v.x << ", " << c.v.y << " to " << c.length;
    }
}

TEST(SRECTTest, CornerPointsByIndex) {
    const SRECT r{10, 20, 30, 41};
    const SPOINT expected[] = {{10, 41}, {20, 41}, {20, 30}, {10, 30}, {15, 41}, {20, 35}, {15, 30}, {10, 35}, {15, 35}};
    for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(r.cornerPoint(i), expected[i]) << i;
    EXPECT_EQ(r.cornerPoint(1000), (SPOINT{15, 35}));
    // The midpoint shift is arithmetic.
    EXPECT_EQ((SRECT{-3, 0, -3, 0}).cornerPoint(8), (SPOINT{-2, -2}));
}

TEST(SRECTTest, EmptyHugeAndScaledGrowth) {
    SRECT r;
    EXPECT_TRUE(r.isEmpty());
    EXPECT_EQ(r.xmin, 134217727);
    r.setHuge();
    EXPECT_EQ(r, (SRECT{-4194304, 4194303, -4194304, 4194303}));
    // b grown by 10 on each side to c, carried into a space twice as large as b.
    SRECT a{0, 200, 0, 400};
    a.applyScaledGrowth({0, 100, 0, 100}, {-10, 110, -10, 110});
    EXPECT_EQ(a, (SRECT{-20, 220, -40, 440}));
    // A zero-sized b counts as size 1.
    SRECT flat{0, 10, 0, 10};
    flat.applyScaledGrowth({5, 5, 5, 5}, {4, 6, 4, 6});
    EXPECT_EQ(flat, (SRECT{-10, 20, -10, 20}));
}

}  // namespace
}  // namespace lumio
