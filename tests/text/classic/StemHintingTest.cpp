#include <gtest/gtest.h>

#include <vector>

#include "text/classic/StemHinting.h"

namespace lumio::classic {
namespace {

// A counter-clockwise rectangle in bitmap pixels, closed back on its first point.
std::vector<OutlinePoint> rectangle(float left, float bottom, float right, float top) {
    return {{OutlineCommand::MoveTo, left, bottom}, {OutlineCommand::LineTo, right, bottom},
            {OutlineCommand::LineTo, right, top},   {OutlineCommand::LineTo, left, top},
            {OutlineCommand::LineTo, left, bottom}};
}

TEST(StemHinting, StemsSnapToPixelCentresAndThinOnesThicken) {
    struct Case {
        const char* name;
        std::vector<OutlinePoint> points;
        float h;
        float left, bottom, right, top;  // expected
    };
    const Case cases[] = {
        // A 0.3-pixel bar at h = 16: blend 0.125, width 0.125 + 0.875 x 0.5 = 0.5625, its lower
        // edge from 5.2 onto the centre of row 5.
        {"thin horizontal", rectangle(2, 5.2f, 10, 5.5f), 16, 2, 5.5f, 10, 6.0625f},
        {"thin vertical", rectangle(3.1f, 0, 3.4f, 10), 16, 3.5f, 0, 4.0625f, 10},
        // At h = 32 the blend is full: a thin stem becomes a whole pixel.
        {"full blend", rectangle(2, 5.8f, 10, 6.1f), 32, 2, 5.5f, 10, 6.5f},
        // A stem wider than a pixel keeps its width.
        {"wide", rectangle(3.3f, 0, 4.6f, 20), 16, 3.5f, 0, 4.8f, 20},
        // Edges farther apart than a tenth of the em are not a stem.
        {"too wide", rectangle(3.3f, 0, 5.0f, 10), 16, 3.3f, 0, 5.0f, 10},
    };
    for (const Case& c : cases) {
        std::vector<OutlinePoint> points = c.points;
        ASSERT_TRUE(hintStems(points.data(), points.size(), c.h));
        EXPECT_NEAR(points[0].x, c.left, 1e-5) << c.name;
        EXPECT_NEAR(points[0].y, c.bottom, 1e-5) << c.name;
        EXPECT_NEAR(points[2].x, c.right, 1e-5) << c.name;
        EXPECT_NEAR(points[2].y, c.top, 1e-5) << c.name;
        EXPECT_EQ(points[4].x, points[0].x) << c.name;
        EXPECT_EQ(points[4].y, points[0].y) << c.name;
    }
}

TEST(StemHinting, UntouchedPointsFollowTheStemsAroundThem) {
    // A 1.2-pixel bar with a curved right end: the curve's control and the points beyond the
    // snapped edges move with the bar.
    std::vector<OutlinePoint> points = {{OutlineCommand::MoveTo, 0, 2.2f},
                                        {OutlineCommand::LineTo, 8, 2.2f},
                                        {OutlineCommand::QuadTo, 8, 3.4f, 9, 2.8f},
                                        {OutlineCommand::LineTo, 0, 3.4f},
                                        {OutlineCommand::LineTo, 0, 2.2f}};
    ASSERT_TRUE(hintStems(points.data(), points.size(), 16));
    EXPECT_NEAR(points[0].y, 2.5f, 1e-5);
    EXPECT_NEAR(points[3].y, 3.7f, 1e-5);
    // The control point halfway across the bar keeps its place between the two edges.
    EXPECT_NEAR(points[2].cy, 3.1f, 1e-5);
    EXPECT_EQ(points[2].cx, 9.0f);
}

}  // namespace
}  // namespace lumio::classic
