#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "display/hit/HitEdges.h"

namespace lumio::testing {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

HitEdge lineEdge(SPOINT from, SPOINT to) { return HitEdge{QuadCurve{from, from, to, 1}}; }

// The nearest anchor by exact squared length, even where the squares pass 64 bits signed (anchors at
// the far corners of the coordinate range from the point).
TEST(HitEdgesTest, NearestEndpointComparesLengthsAcrossTheWholeCoordinateRange) {
    const struct {
        SPOINT point;
        std::vector<HitEdge> edges;
        SPOINT nearest;
    } cases[] = {
        {{kMin, kMin}, {lineEdge({kMax, kMax}, {kMax, kMax - 1}), lineEdge({0, 0}, {kMax, 0})}, {0, 0}},
        {{kMax, kMin},
         {lineEdge({kMin, kMax}, {kMin, kMin}), lineEdge({kMin, kMin + 1}, {kMax, kMax - 1})},
         {kMax, kMax - 1}},
        {{10, 10}, {lineEdge({0, 0}, {13, 14}), lineEdge({-20, 10}, {10, 40})}, {13, 14}},
    };
    for (const auto& c : cases) {
        SPOINT nearest;
        ASSERT_TRUE(nearestEdgeEndpoint(c.edges, c.point, nearest));
        EXPECT_EQ(nearest, c.nearest) << c.point.x << "," << c.point.y;
    }
    SPOINT untouched{7, 7};
    EXPECT_FALSE(nearestEdgeEndpoint({}, {0, 0}, untouched));
    EXPECT_EQ(untouched, (SPOINT{7, 7}));
}

// The direction of each crossing of the ray running left from the point (the point itself included): a curve whose control point
// carries it past the point while both anchors lie left of it crosses right of the point; curves wholly
// on one side are decided as those that straddle it; a curve turning in y crosses twice.
TEST(HitEdgesTest, LeftRayWindingCountsCrossingsAtOrLeftOfThePoint) {
    const QuadCurve bulgeDown{{0, 0}, {200, 100}, {0, 200}, 0};  // x = 100 where y = 100
    const QuadCurve bulgeUp{{0, 200}, {200, 100}, {0, 0}, 0};
    const QuadCurve arch{{0, 0}, {100, 200}, {200, 0}, 0};  // y = 50 at x = 29.3 (down) and 170.7 (up)
    const QuadCurve vertical{{0, 0}, {0, 50}, {0, 100}, 1};
    const QuadCurve slantFromPoint{{100, 0}, {50, 100}, {0, 200}, 1};
    const QuadCurve slantToPoint{{0, 200}, {50, 100}, {100, 0}, 1};
    const QuadCurve verticalAtOne{{1, 0}, {1, 50}, {1, 100}, 1};  // solved, its crossing rounds below x = 1
    const struct {
        const char* where;
        QuadCurve curve;
        SPOINT point;
        int32_t winding;
    } cases[] = {
        {"bulge, crossing left of the point", bulgeDown, {150, 100}, 1},
        {"bulge, anchors left but crossing right", bulgeDown, {60, 100}, 0},
        {"bulge wholly left", bulgeDown, {250, 100}, 1},
        {"bulge wholly right", bulgeDown, {-10, 100}, 0},
        {"bulge drawn upward", bulgeUp, {150, 100}, -1},
        {"bulge drawn upward, wholly left", bulgeUp, {250, 100}, -1},
        {"arch, one crossing left", arch, {100, 50}, 1},
        {"arch, both crossings left", arch, {250, 50}, 0},
        {"arch, below its lowest point (y grows downward)", arch, {100, 150}, 0},
        {"line, its start row counts", vertical, {50, 0}, 1},
        {"line, its end row does not", vertical, {50, 100}, 0},
        // Where the curve's x extent starts or ends at the point's x: a crossing at the point counts, as
        // the start row does (a fill owns its left side as it owns its top).
        {"line at the point's x", vertical, {0, 50}, 1},
        {"line at the point's x, on a row whose solved crossing rounds left", verticalAtOne, {1, 23}, 1},
        {"line right of the point's x", verticalAtOne, {0, 23}, 0},
        {"bulge whose control is at the point's x, crossing at x = 100", bulgeDown, {200, 100}, 1},
        {"line from the point down to the left", slantFromPoint, {100, 0}, 1},
        {"line up to the point from the left", slantToPoint, {100, 0}, -1},
        {"line from just right of the point", slantFromPoint, {99, 0}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(leftRayWinding(c.curve, c.point), c.winding) << c.where;
}

}  // namespace
}  // namespace lumio::testing
