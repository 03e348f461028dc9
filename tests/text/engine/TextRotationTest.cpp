// Quarter-turn rotations of offsets and edges.

#include <gtest/gtest.h>

#include "text/engine/TextRotation.h"

namespace lumio::text {
namespace {

TEST(TextRotation, OffsetsAndEdgesTurnByQuarters) {
    struct Case {
        int rotation;
        RotatedPoint expected;
    } cases[] = {{0, {13, 27}}, {1, {3, 23}}, {2, {7, 13}}, {3, {17, 17}}, {6, {7, 13}}};
    for (const Case& c : cases) {
        RotatedPoint p = rotateOffset(10, 20, c.rotation, 3, 7);
        EXPECT_EQ(p.x, c.expected.x) << c.rotation;
        EXPECT_EQ(p.y, c.expected.y) << c.rotation;
    }
    int32_t e1 = 1, e2 = 2, e3 = 3, e4 = 4;
    EXPECT_EQ(rotateEdges(1, e1, e2, e3, e4), 1);
    EXPECT_EQ(e1, -3);
    EXPECT_EQ(e2, -4);
    EXPECT_EQ(e3, 2);
    EXPECT_EQ(e4, 1);
    // A half turn twice restores the edges; a quarter turn four times too.
    e1 = 1, e2 = 2, e3 = 3, e4 = 4;
    rotateEdges(2, e1, e2, e3, e4);
    rotateEdges(2, e1, e2, e3, e4);
    EXPECT_EQ(e1 * 1000 + e2 * 100 + e3 * 10 + e4, 1234);
    for (int i = 0; i < 4; ++i) rotateEdges(3, e1, e2, e3, e4);
    EXPECT_EQ(e1 * 1000 + e2 * 100 + e3 * 10 + e4, 1234);
    EXPECT_EQ(combineRotation(3, 2), 1);
    EXPECT_TRUE(isQuarterTurnOdd(3));
    EXPECT_FALSE(isQuarterTurnOdd(2));
}

}  // namespace
}  // namespace lumio::text
