/*
 * Checks the bounding boxes computed for stored paths and triangles, and the margin by which a
 * stroke widens them. Paths are put into a store as raw commands and twips, then measured with a
 * pen that is both the starting point and a result. Boxes are written as xmin, xmax, ymin, ymax;
 * edges is the bare geometry and shape includes the stroke margin.
 */
#include <gtest/gtest.h>

#include "display/paths/PathBounds.h"
#include "tests/display/paths/PathStoreFixture.h"

namespace lumio {
namespace {

using testing::rawRange;

TEST(StrokeMargin, HalfWidthOrMiterReach) {
    struct Case {
        int32_t width, miterLimit, expected;
    };
    // Miter limits are in 1/256 units, and the reach is width · (limit + 1) / 2. The largest case
    // is 5100 · (65535 + 256) / 512, about 655340.04. A zero width has no margin whatever the
    // limit.
    const Case cases[] = {
        {20, 0, 10},     // round or bevel joints: half the width
        {21, 0, 11},     // rounded up
        {20, 768, 40},   // miter limit 3: width · 4 / 2
        {20, 256, 20},   // miter limit 1 reaches the width
        {5100, 65535, 655340},
        {0, 768, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(strokeMargin(c.width, c.miterLimit), c.expected) << c.width << "/" << c.miterLimit;
}

TEST(PathBounds, SegmentsMovesAndCubicsByVersion) {
    struct Case {
        const char* name;
        std::initializer_list<int32_t> commands;
        std::initializer_list<float> twips;
        int32_t version;
        SRECT edges;
        SPOINT pen;
    };
    // The curve peaks halfway at y = 100 although its control is at 200, and the cubic at 300
    // although its controls are at 400. In the rounding case halves go to the even neighbour: 0.5
    // becomes 0 and 1.5 becomes 2.
    const Case cases[] = {
        {"a line from the pen", {2}, {100, 40}, 13, {10, 100, 20, 40}, {100, 40}},
        {"a lone move adds nothing", {1}, {100, 40}, 13, SRECT{}, {100, 40}},
        {"a curve's tight box, not its control box", {1, 3}, {0, 0, 100, 200, 200, 0}, 13, {0, 200, 0, 100}, {200, 0}},
        {"a cubic includes its extreme points", {1, 6}, {0, 0, 0, 400, 400, 400, 400, 0}, 13, {0, 400, 0, 300}, {400, 0}},
        {"an old cubic adds nothing and its pairs go to the next command",
         {1, 6, 2},
         {0, 0, 50, 60, 0, 400, 400, 400, 400, 0},
         12,
         {0, 50, 0, 60},
         {50, 60}},
        {"an unknown command ends the bounds", {1, 2, 7, 2}, {0, 0, 30, 30, 900, 900}, 13, {0, 30, 0, 30}, {30, 30}},
        {"coordinates rounded first", {1, 2}, {0.5f, 1.5f, 10.4f, -2.6f}, 13, {0, 10, -3, 2}, {10, -3}},
    };
    for (const Case& c : cases) {
        PathData store(nullptr);
        const PathRange range = rawRange(store, c.commands, c.twips);
        // Starting away from the origin shows in the first case, where the line begins at this pen
        // and not at (0,0).
        SPOINT pen{10, 20};
        const PathBoundsResult result = pathBounds(store, range, c.version, 0, 0, pen);
        EXPECT_EQ(result.edges, c.edges) << c.name;
        EXPECT_EQ(pen, c.pen) << c.name;
    }
}

TEST(PathBounds, ShapeBoundsGrowByTheStrokeMargin) {
    PathData store(nullptr);
    const PathRange range = rawRange(store, {1, 2, 1, 2}, {0, 0, 100, 0, 500, 500, 500, 600});
    SPOINT pen;
    const PathBoundsResult round = pathBounds(store, range, 13, 20, 0, pen);
    EXPECT_EQ(round.edges, (SRECT{0, 500, 0, 600}));
    EXPECT_EQ(round.shape, (SRECT{-10, 510, -10, 610}));
    // Width 20 with limit 3 reaches 40, so the box grows by 40 on each side instead of 10.
    const PathBoundsResult miter = pathBounds(store, range, 13, 20, 768, pen);
    EXPECT_EQ(miter.shape, (SRECT{-40, 540, -40, 640}));
    // A negative margin shrinks each segment's box; one that inverts (the vertical line) is dropped.
    const PathRange diagonal = rawRange(store, {1, 2, 1, 2}, {0, 0, 100, 100, 500, 500, 500, 600});
    // The sides move in by 14: the diagonal's 0 to 100 becomes 14 to 86, while the vertical line
    // at 500 would run from 514 to 486. The edges box ignores the margin.
    const PathBoundsResult inverted = pathBounds(store, diagonal, 13, -30, 0, pen);
    EXPECT_EQ(inverted.edges, (SRECT{0, 500, 0, 600}));
    EXPECT_EQ(inverted.shape, (SRECT{14, 86, 14, 86}));
}

TEST(PathBounds, HugeAndNonNumberCoordinatesSaturate) {
    PathData store(nullptr);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const PathRange range = rawRange(store, {1, 2, 2}, {0, 0, inf, -inf, nan, 3e30f});
    SPOINT pen;
    const PathBoundsResult result = pathBounds(store, range, 13, 0, 0, pen);
    EXPECT_EQ(result.edges.xmax, INT32_MAX);
    EXPECT_EQ(result.edges.ymin, INT32_MIN);
    // The last point is (NaN, 3e30): NaN becomes 0 and the huge value the largest int32.
    EXPECT_EQ(pen, (SPOINT{0, INT32_MAX}));
}

TEST(TriangleBounds, EveryVertexCountsUsedOrNot) {
    PathData store(nullptr);
    // The indices leave out the fourth vertex, (9,9), yet it sets the maximum: 9 pixels are 180
    // twips, plus 10 for half the width.
    const double vertices[] = {0, 0, 1, 0, 0, 1, 9, 9};
    const int32_t indices[] = {0, 1, 2};
    const TriangleRange range = store.appendTriangles(vertices, indices, {}, TriangleCulling::None);
    const PathBoundsResult result = triangleBounds(store, range, 20, 0);
    EXPECT_EQ(result.edges, (SRECT{0, 180, 0, 180}));
    EXPECT_EQ(result.shape, (SRECT{-10, 190, -10, 190}));
}

}  // namespace
}  // namespace lumio
