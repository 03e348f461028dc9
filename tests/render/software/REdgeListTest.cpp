/*
 * Checks how an edge list turns lines and quadratic curves into a chain of downward edges, with
 * the drawing direction kept as a sign. Each test fills a list through addLine or addCurve and
 * walks it from head() along next. Curve tests also bound the number and height of the pieces, and
 * the last test reuses one list across clears.
 */
#include <gtest/gtest.h>

#include <vector>

#include "render/software/REdgeList.h"

namespace lumio {
namespace {

std::vector<REdge> edgesOf(const REdgeList& list) {
    std::vector<REdge> out;
    for (REdge* e = list.head(); e; e = e->next) out.push_back(*e);
    return out;
}

TEST(REdgeListTest, EdgesRunDownwardAndKeepTheirDirection) {
    REdgeList list;
    list.addLine({0, 10}, {5, 0}, nullptr, nullptr, EdgeRule::NonZero);
    list.addLine({0, 0}, {5, 10}, nullptr, nullptr, EdgeRule::NonZero);
    list.addLine({0, 3}, {50, 3}, nullptr);  // horizontal: crosses no row
    const auto edges = edgesOf(list);
    ASSERT_EQ(edges.size(), 2u);
    // Drawn upward from y = 10 to y = 0, the first line is stored with its ends swapped and
    // direction -1.
    EXPECT_EQ(edges[0].curve, curveFromLine({5, 0}, {0, 10}));
    EXPECT_EQ(edges[0].direction, -1);
    EXPECT_EQ(edges[1].direction, 1);
}

TEST(REdgeListTest, CurvesSplitWhereTheyTurnAndWhenTall) {
    struct Case {
        QuadCurve curve;
        size_t pieces;
    };
    // In the last case the curve is at y = 400 halfway; quartering gives heights 175, 225, 275 and
    // 325, and the last two exceed 256 and are halved again: 2 + 4 pieces.
    const Case cases[] = {
        {makeCurve({0, 0}, {50, 40}, {100, 0}), 2},        // turns at y = 20
        {makeCurve({0, 0}, {50, 50}, {100, 100}), 1},      // monotone
        {makeCurve({0, 0}, {10, 128}, {0, 256}), 1},       // exactly the row limit
        {makeCurve({0, 0}, {10, 300}, {0, 1000}), 6},      // halved until every piece fits
    };
    for (const Case& c : cases) {
        REdgeList list;
        list.addCurve(c.curve, nullptr);
        const auto edges = edgesOf(list);
        EXPECT_EQ(edges.size(), c.pieces);
        for (const REdge& e : edges) {
            EXPECT_LT(e.curve.anchor1.y, e.curve.anchor2.y);
            EXPECT_LE(e.curve.anchor2.y - e.curve.anchor1.y, REdge::kMaxCurveRows);
            EXPECT_GE(e.curve.control.y, e.curve.anchor1.y);
            EXPECT_LE(e.curve.control.y, e.curve.anchor2.y);
        }
        // Two pieces that run down to the same turn share their lower ends; otherwise a piece
        // starts where the previous one ends.
        for (size_t i = 1; i < edges.size(); ++i) {
            const bool joined = edges[i].curve.anchor1 == edges[i - 1].curve.anchor2 ||
                                edges[i].curve.anchor2 == edges[i - 1].curve.anchor2;
            EXPECT_TRUE(joined) << i;
        }
    }
}

TEST(REdgeListTest, LimitBoundsTheWorkOfHugeCurves) {
    REdgeList list(SRECT{0, 1024, 0, 1024});
    // This curve spans about 2^32 rows, so pieces of 256 rows would take some 16 million edges
    // without the limit.
    list.addCurve(makeCurve({0, INT32_MIN}, {INT32_MAX, 0}, {0, INT32_MAX}), nullptr);
    list.addCurve(makeCurve({-5000, 0}, {-3000, 200}, {-5000, 400}), nullptr);  // left: a chord
    list.addCurve(makeCurve({0, 2000}, {100, 2100}, {0, 2200}), nullptr);       // below: dropped
    const auto edges = edgesOf(list);
    EXPECT_LT(edges.size(), 200u);
    ASSERT_FALSE(edges.empty());
    // Being last, the chord also shows that the curve below the limit added no edge.
    EXPECT_EQ(edges.back().curve, curveFromLine({-5000, 0}, {-5000, 400}));
}

}  // namespace
TEST(REdgeListTest, RefillingAfterClearStartsFromFreshEdges) {
    REdgeList list;
    // Smaller and empty fills follow the largest, so reused storage would show leftovers.
    for (const int32_t count : {200, 0, 130, 1}) {
        for (int32_t i = 0; i < count; ++i) list.addLine({i, 0}, {i, 10}, nullptr);
        // Stale bucket links from an earlier paint must not survive into the new edges.
        for (REdge* e = list.head(); e; e = e->next) e->rowNext = e;
        size_t walked = 0;
        int32_t expectedX = 0;
        for (const REdge* e = list.head(); e; e = e->next, ++walked) EXPECT_EQ(e->curve.anchor1.x, expectedX++);
        EXPECT_EQ(walked, static_cast<size_t>(count));
        EXPECT_EQ(list.size(), static_cast<size_t>(count));
        list.clear();
        EXPECT_EQ(list.head(), nullptr);
        list.addLine({0, 0}, {0, 1}, nullptr);
        EXPECT_EQ(list.head()->rowNext, nullptr);
        EXPECT_EQ(list.head()->next, nullptr);
        list.clear();
    }
}

}  // namespace lumio
