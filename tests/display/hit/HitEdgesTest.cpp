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

}  // namespace
}  // namespace lumio::testing
