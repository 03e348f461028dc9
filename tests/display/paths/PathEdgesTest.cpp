/*
 * Runs stored paths through the edge builder and looks at the fill and stroke edges that arrive in
 * two recorders. Fill edges are compared curve by curve, while stroke outlines are probed by
 * winding number, which does not depend on how the outline is cut up. Paths appended through the
 * store end in a move to the origin; raw ranges hold exactly the commands given, and that decides
 * whether a closing edge appears.
 */
#include <gtest/gtest.h>

#include <vector>

#include "display/paths/PathEdges.h"
#include "tests/display/paths/OutlineRecorder.h"
#include "tests/display/paths/PathStoreFixture.h"

namespace lumio {
namespace {

using testing::OutlineRecorder;
using testing::rawRange;

// Placeholder addresses, compared but not dereferenced by these tests.
RColor* const kFill = reinterpret_cast<RColor*>(0x100);
RColor* const kLine = reinterpret_cast<RColor*>(0x200);

std::vector<QuadCurve> curvesOf(const OutlineRecorder& recorder) {
    std::vector<QuadCurve> curves;
    for (const auto& edge : recorder.edges) curves.push_back(edge.curve);
    return curves;
}

// A drawing of one range through fill and stroke recorders, identity matrix unless given.
struct Drawing {
    // The recorders come before the builders because members are initialised in declaration order
    // and the builders are given references to them.
    OutlineRecorder fillEdges, strokeEdges;
    FillEdgeBuilder fill{&fillEdges, {kFill}};
    StrokeBuilder stroke{strokeEdges, {}, line_flags::kCapsNone, 0};
    SPOINT pen{};

    Drawing() { stroke.setFill(kLine); }

    void draw(const PathData& store, const PathRange& range, bool withFill, bool withStroke, int32_t version = 13,
              const MATRIX& matrix = {}) {
        // A null builder switches off that kind of edge. The pen belongs to the drawing, so a
        // second draw would start where the first one ended. The empty last argument means that no
        // second transform is drawn.
        const EdgeTargets main{withFill ? &fill : nullptr, withStroke ? &stroke : nullptr, 40, &pen};
        buildPathEdges({store, version, 1, matrix}, range, main, {});
    }
};

TEST(BuildPathEdges, ASubpathOfOneSegmentAddsNoFillEdges) {
    PathData store(nullptr);
    PathRange range;
    const int32_t commands[] = {1, 2};
    const double pixels[] = {0, 0, 10, 10};
    ASSERT_TRUE(store.appendPath(commands, pixels, PathWinding::EvenOdd, range));
    Drawing drawing;
    drawing.draw(store, range, true, false);
    // A move and one line enclose no area, even with the closing move that the store appends.
    EXPECT_TRUE(drawing.fillEdges.edges.empty());
}

TEST(BuildPathEdges, TheClosingEdgeIsFilledButNotStroked) {
    PathData store(nullptr);
    PathRange range;
    const int32_t commands[] = {1, 2, 2, 2};
    const double pixels[] = {0, 0, 100, 0, 100, 100, 0, 100};
    ASSERT_TRUE(store.appendPath(commands, pixels, PathWinding::EvenOdd, range));
    Drawing drawing;
    drawing.draw(store, range, true, true);
    // 100 pixels are 2000 twips. The fourth curve has no command of its own: it is added when the
    // appended move ends the subpath.
    const std::vector<QuadCurve> expected = {curveFromLine({0, 0}, {2000, 0}), curveFromLine({2000, 0}, {2000, 2000}),
                                             curveFromLine({2000, 2000}, {0, 2000}), curveFromLine({0, 2000}, {0, 0})};
    EXPECT_EQ(curvesOf(drawing.fillEdges), expected);
    EXPECT_TRUE(drawing.fillEdges.isClosed());
    // The stroke covers three sides; the closing side (x = 0) stays bare.
    EXPECT_NE(drawing.strokeEdges.windingAt(1000, 10), 0);
    EXPECT_NE(drawing.strokeEdges.windingAt(1990, 1000), 0);
    // This probe is as near to its side as the two above are to theirs, so a stroked closing edge
    // would cover it.
    EXPECT_EQ(drawing.strokeEdges.windingAt(10, 1000), 0);
    for (const auto& edge : drawing.strokeEdges.edges) EXPECT_EQ(edge.style.fill0, kLine);
    EXPECT_EQ(drawing.pen, (SPOINT{0, 0}));
}

TEST(BuildPathEdges, PointsAreTransformedAsTheyAreRead) {
    PathData store(nullptr);
    const PathRange range = rawRange(store, {1, 2, 3}, {10, 10, 20, 10, 30, 30, 20, 40});
    MATRIX matrix;
    matrix.setScaleFloat(2.0f, 3.0f);
    matrix.tx = 5;
    matrix.ty = -5;
    Drawing drawing;
    drawing.draw(store, range, true, false, 13, matrix);
    // For the first point, 10 · 2 + 5 = 25 and 10 · 3 - 5 = 25. No move follows the curve in this
    // raw range, so no closing edge is expected.
    const std::vector<QuadCurve> expected = {curveFromLine({25, 25}, {45, 25}), makeCurve({45, 25}, {65, 85}, {45, 115})};
    EXPECT_EQ(curvesOf(drawing.fillEdges), expected);
    EXPECT_EQ(drawing.pen, (SPOINT{45, 115}));
}

TEST(BuildPathEdges, CubicsFromTheCubicVersionOn) {
    PathData store(nullptr);
    const PathRange range = rawRange(store, {1, 6, 2}, {0, 0, 0, 400, 400, 400, 400, 0, 0, 0});
    Drawing older, newer;
    older.draw(store, range, true, false, 10);
    newer.draw(store, range, true, false, 13);
    // Old content: the cubic reads nothing, so the line takes its first pair and no figure opens.
    EXPECT_TRUE(older.fillEdges.edges.empty());
    EXPECT_EQ(older.pen, (SPOINT{0, 400}));
    // The cubic arrives as several quadratic pieces, at least two, followed by the line. Its top
    // is at y = 300 for x = 200, which the probes at 250 and 310 enclose.
    ASSERT_GE(newer.fillEdges.edges.size(), 3u);
    EXPECT_EQ(newer.fillEdges.edges.back().curve, curveFromLine({400, 0}, {0, 0}));
    EXPECT_NE(newer.fillEdges.windingAt(200, 250), 0);
    EXPECT_EQ(newer.fillEdges.windingAt(200, 310), 0);
}

TEST(BuildPathEdges, AnUnknownCommandClosesAndMovesToTheTransformedOrigin) {
    PathData store(nullptr);
    const PathRange range = rawRange(store, {1, 2, 2, 8, 2}, {100, 100, 300, 100, 300, 300, 500, 500});
    MATRIX matrix;
    matrix.tx = 7;
    matrix.ty = 9;
    Drawing drawing;
    drawing.draw(store, range, true, true, 13, matrix);
    EXPECT_TRUE(drawing.fillEdges.isClosed());
    // Two lines and the edge that closes them. The line after the unknown command adds nothing,
    // and its point does not move the pen.
    EXPECT_EQ(drawing.fillEdges.edges.size(), 3u);
    EXPECT_TRUE(drawing.strokeEdges.isClosed()) << "the open stroke was ended with its caps";
    EXPECT_EQ(drawing.pen, (SPOINT{7, 9}));
}

TEST(BuildPathEdges, TheSecondTransformDrawsEveryEdgeAgain) {
    PathData store(nullptr);
    const PathRange range = rawRange(store, {1, 2, 2, 1}, {0, 0, 100, 0, 100, 100, 0, 0});
    // A grid whose middle cell doubles and whose other cells keep points as they are.
    Scale9Transform grid;
    // As elsewhere, the order is xmin, xmax, ymin, ymax. Cell 4 is the middle one and scales about
    // the origin, so (100,100) lands on (200,200), while (100,0) lies above the grid and stays
    // put.
    grid.grid = {50, 150, 50, 150};
    grid.cells[4].setScaleFloat(2.0f, 2.0f);
    OutlineRecorder mainEdges, secondEdges;
    FillEdgeBuilder mainFill{&mainEdges, {kFill}}, secondFill{&secondEdges, {kFill}};
    SPOINT mainPen, secondPen;
    buildPathEdges({store, 13, 1, MATRIX{}, &grid}, range, {&mainFill, nullptr, 0, &mainPen},
                   {&secondFill, nullptr, 0, &secondPen});
    EXPECT_EQ(mainEdges.edges.size(), 3u);
    ASSERT_EQ(secondEdges.edges.size(), 3u);
    EXPECT_EQ(secondEdges.edges[0].curve, curveFromLine({0, 0}, {100, 0}));   // on the grid line: cell 0
    EXPECT_EQ(secondEdges.edges[1].curve, curveFromLine({100, 0}, {200, 200})); // inside: the middle cell
    EXPECT_EQ(secondPen, (SPOINT{0, 0}));
}

TEST(Scale9Transform, CellsSplitOnTheGridLines) {
    Scale9Transform grid;
    grid.grid = {0, 100, 0, 100};
    struct Case {
        float x, y;
        int cell;
    };
    // The cell is 3 · row + column, taken from rounded coordinates, and a point on a grid line
    // belongs to the outer cell. For (99.6, 99.4), x rounds to 100 and gives column 2, y rounds to
    // 99 and gives row 1, hence cell 5.
    const Case cases[] = {{0, 0, 0}, {0.4f, 50, 3}, {0.6f, 50, 4}, {100, 50, 5}, {99.6f, 99.4f, 5}, {50, 100, 7}, {200, 200, 8}};
    for (const Case& c : cases) {
        const float point[2] = {c.x, c.y};
        EXPECT_EQ(grid.cellOf(point), c.cell) << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace lumio
