/*
 * Feeds single curves through EdgeBuilder into an EdgeStore and checks the REdge list that comes
 * out: how many edges, their shape, their direction and the fills they carry. Fills and flags are
 * set on the builder before addCurve, and the results are read back by walking the store from its
 * head. The version given to the builder picks its coordinate and splitting rules, so several
 * cases run the same shape under two versions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "display/drawing/EdgeBuilder.h"
#include "render/software/RColor.h"

namespace lumio {
namespace {

// Copies the linked list in its own order, head first, so index 0 is the edge added last. Each
// copy still carries its next pointer into the store; use the vector's order instead of following
// it.
std::vector<REdge> builderEdgesOf(const EdgeStore& store) {
    std::vector<REdge> out;
    for (const REdge* e = store.head(); e != nullptr; e = e->next) out.push_back(*e);
    return out;
}

QuadCurve builderCurve(int32_t x0, int32_t y0, int32_t cx, int32_t cy, int32_t x1, int32_t y1) {
    return makeCurve({x0, y0}, {cx, cy}, {x1, y1});
}

// Every edge the builder makes must run downward, stay within the rasteriser's stepping (curves at
// most 256 rows), keep its control point inside its row span, and (before version 13) fit 16 bits.
void expectRasterisable(const std::vector<REdge>& edges, int32_t version) {
    for (const REdge& e : edges) {
        const QuadCurve& c = e.curve;
        EXPECT_LT(c.anchor1.y, c.anchor2.y);
        // Lines are exempt from the row limit: in version 13 a line of 40000 rows stays one edge.
        if (!c.isLine) {
            EXPECT_LE(c.anchor2.y - c.anchor1.y, REdge::kMaxCurveRows);
            EXPECT_GE(c.control.y, c.anchor1.y);
            EXPECT_LE(c.control.y, c.anchor2.y);
        }
        if (version < 13) {
            for (int32_t v : {c.anchor1.x, c.anchor1.y, c.control.x, c.control.y, c.anchor2.x, c.anchor2.y}) {
                EXPECT_GE(v, INT16_MIN);
                EXPECT_LE(v, INT16_MAX);
            }
        }
    }
}

struct EdgeCountCase {
    const char* name;
    int32_t version;
    QuadCurve input;
    size_t edges;
};

TEST(EdgeBuilderTest, SplitsAndDropsCurvesAsTheRasteriserNeeds) {
    // Some counts traced: 1000 rows halve to 500 and then 250, which fits 256, so four pieces. The
    // control at row 150 puts the extreme at t = 0.75, row 112.5, leaving one piece down to it and
    // one back to 100. The wide flat curve has its control on the chord's midpoint, yet version 8
    // still cuts its 1000 columns into four. The curve 1 << 30 rows tall would still be 16384 rows
    // high per piece after 16 halvings.
    const EdgeCountCase cases[] = {
        {"horizontal line", 13, curveFromLine({0, 10}, {100, 10}), 0},
        {"short line", 13, curveFromLine({0, 0}, {10, 100}), 1},
        {"control 2 below the lower end is snapped", 13, builderCurve(0, 0, 50, 102, 100, 100), 1},
        {"control far below the lower end is cut at its extreme row", 13, builderCurve(0, 0, 50, 150, 100, 100), 2},
        {"bump with level ends is cut in two", 13, builderCurve(0, 0, 50, 100, 100, 0), 2},
        {"line 40000 long in version 12 is halved", 12, curveFromLine({0, -20000}, {0, 20000}), 2},
        {"line 40000 long in version 13 is one 32-bit edge", 13, curveFromLine({0, -20000}, {0, 20000}), 1},
        {"curve 1000 rows tall is cut to 256-row pieces", 13, builderCurve(0, 0, 10, 500, 0, 1000), 4},
        {"wide flat curve is cut by width from version 8", 8, builderCurve(0, 0, 500, 50, 1000, 100), 4},
        {"wide flat curve is kept before version 8", 7, builderCurve(0, 0, 500, 50, 1000, 100), 1},
        {"edge far above the legacy range is dropped", 12, curveFromLine({0, -40000}, {10, -33000}), 0},
        {"edge far left becomes one vertical line", 12, curveFromLine({-50000, 0}, {-40000, 100}), 1},
        {"curve needing more than 16 levels of splits is dropped", 13, builderCurve(0, 0, 1, 1 << 29, 1, 1 << 30), 0},
    };
    for (const EdgeCountCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store per case keeps the count to that case's edges.
        EdgeStore store;
        EdgeBuilder builder(&store, c.version);
        RColor fill;
        builder.setFills(&fill, nullptr, EdgeRule::EvenOdd);
        builder.addCurve(c.input);
        const auto edges = builderEdgesOf(store);
        EXPECT_EQ(edges.size(), c.edges);
        expectRasterisable(edges, c.version);
        // The depth must return to 0 on every way out, including the case dropped for running out
        // of levels.
        EXPECT_EQ(builder.splitDepth(), 0);
    }
}

TEST(EdgeBuilderTest, KeepsDrawnDirectionAndSidesForTheWindingRules) {
    EdgeStore store;
    EdgeBuilder builder(&store, 13);
    RColor left, right;
    builder.setFills(&left, &right, EdgeRule::NonZero);
    builder.addCurve(curveFromLine({0, 100}, {0, 0}));  // drawn upward
    builder.addCurve(curveFromLine({5, 0}, {5, 100}));  // drawn downward
    const auto edges = builderEdgesOf(store);
    ASSERT_EQ(edges.size(), 2u);
    // Newest first.
    EXPECT_EQ(edges[0].direction, 1);
    EXPECT_EQ(edges[1].direction, -1);
    // The upward line is stored with its ends swapped so that it runs downward; only direction -1
    // remembers how it was drawn.
    EXPECT_EQ(edges[1].curve.anchor1, (SPOINT{0, 0}));
    // Swapping the ends does not swap the fills: both edges keep left in fill1 and right in fill2.
    for (const REdge& e : edges) {
        EXPECT_EQ(e.fill1, &left);
        EXPECT_EQ(e.fill2, &right);
        EXPECT_EQ(e.rule, EdgeRule::NonZero);
    }
}

TEST(EdgeBuilderTest, LegacyClampTurnsOffRangeCurvesIntoBorderLines) {
    EdgeStore store;
    EdgeBuilder builder(&store, 12);
    // Both x values lie beyond the 16-bit range while the rows fit, so the slant is lost and the
    // line's height is kept. No fills are set, and the edge is still made.
    builder.addCurve(curveFromLine({40000, -32000}, {40100, 100}));
    const auto edges = builderEdgesOf(store);
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_EQ(edges[0].curve.anchor1, (SPOINT{EdgeBuilder::kLegacyMax, -32000}));
    EXPECT_EQ(edges[0].curve.anchor2, (SPOINT{EdgeBuilder::kLegacyMax, 100}));
    EXPECT_TRUE(edges[0].curve.isLine);
}

TEST(EdgeBuilderTest, NearlyStraightCurvesAreMarkedAsLines) {
    EdgeStore store;
    EdgeBuilder builder(&store, 13);
    builder.addCurve(builderCurve(0, 0, 51, 50, 100, 100));   // 1 off the chord's midpoint
    builder.addCurve(builderCurve(0, 0, 60, 50, 100, 100));   // 10 off
    const auto edges = builderEdgesOf(store);
    ASSERT_EQ(edges.size(), 2u);
    // Index 0 is the second curve, the one 10 off, because the newest edge comes first.
    EXPECT_FALSE(edges[0].curve.isLine);
    EXPECT_TRUE(edges[1].curve.isLine);
}

TEST(EdgeBuilderTest, BoundsPassesFeedTheFillsChosenByTheFlags) {
    struct Case {
        uint32_t flags;
        bool solidFirst, gradientFirst, gradientSecond, edgesMade;
    };
    // Slot 0 of boundsRecord belongs to the first pass and slot 1 to the second. With kBoundsOnly
    // the curve only grows bounds and the store stays empty; the last case lacks it, so bounds and
    // edges come from the same call.
    const Case cases[] = {
        {EdgeBuilder::kBoundsOnly | EdgeBuilder::kFirstBoundsOfAll, true, true, false, false},
        {EdgeBuilder::kBoundsOnly | EdgeBuilder::kFirstBoundsOfImages, false, true, false, false},
        {EdgeBuilder::kSecondBoundsOfImages, false, false, true, true},
    };
    for (const Case& c : cases) {
        EdgeStore store;
        EdgeBuilder builder(&store, 13);
        RColor solid, gradient;
        gradient.kind = FillKind::Gradient;
        builder.setFlags(c.flags);
        builder.setFills(&solid, &gradient, EdgeRule::ToggleBoth);
        builder.addCurve(builderCurve(10, 10, 60, 80, 110, 10));
        // The order is left, right, top, bottom. The lower limit is the curve's true extreme, not
        // its control at 80: at t = 0.5 it is 10/4 + 80/2 + 10/4 = 45.
        const SRECT expected{10, 110, 10, 45};
        // A fill that was not fed may have no record at all; it is read as an empty rectangle so
        // both outcomes compare alike.
        const auto firstOf = [](RColor& f) { return f.boundsRecord ? (*f.boundsRecord)[0] : SRECT{}; };
        const auto secondOf = [](RColor& f) { return f.boundsRecord ? (*f.boundsRecord)[1] : SRECT{}; };
        EXPECT_EQ(firstOf(solid), c.solidFirst ? expected : SRECT{});
        EXPECT_EQ(firstOf(gradient), c.gradientFirst ? expected : SRECT{});
        EXPECT_EQ(secondOf(gradient), c.gradientSecond ? expected : SRECT{});
        EXPECT_EQ(store.size() > 0, c.edgesMade);
    }
}

}  // namespace
}  // namespace lumio
