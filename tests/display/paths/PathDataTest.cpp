#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "display/paths/PathCommand.h"
#include "display/paths/PathData.h"
#include "display/paths/TriangleSpans.h"
#include "tests/platform/gc/CollectorFixture.h"

namespace lumio {
namespace {

std::vector<int32_t> commandsOf(const PathData& store) {
    return {store.commands().entries(), store.commands().entries() + store.commands().count()};
}
std::vector<float> dataOf(const PathData& store) {
    return {store.data().entries(), store.data().entries() + store.data().count()};
}

TEST(PathArrayGrowth, CapacityRule) {
    struct Case {
        uint64_t request;
        uint32_t capacity;
        uint64_t expected;
    };
    const Case cases[] = {
        {0, 0, 5},          // tiny requests count as four entries, plus a quarter
        {4, 4, 4},          // ... which a capacity of four covers
        {5, 0, 6},          // five is not raised
        {128, 0, 160},      // the store's initial reserve
        {100, 160, 160},    // a covered request changes nothing
        {161, 160, 201},    // request plus a quarter, integer division
        {1u << 30, 0, (1ull << 30) + (1u << 28)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(path_array::grownCapacity(c.request, c.capacity), c.expected) << c.request << " over " << c.capacity;
    }
}

TEST(PathData, NewStoreIsEmptyWithRoomFor128) {
    PathData store(nullptr);
    for (uint32_t capacity : {store.commands().capacity(), store.data().capacity(), store.uvtData().capacity()}) {
        EXPECT_EQ(capacity, 160u);
    }
    EXPECT_EQ(store.commands().count(), 0u);
}

TEST(PathData, DrawPathAppendsAClosingMoveToTheOrigin) {
    PathData store(nullptr);
    const int32_t commands[] = {1, 2, 2};
    const double coordinates[] = {1, 2, 3.5, 4, -5, 6};
    PathRange range;
    ASSERT_TRUE(store.appendPath(commands, coordinates, PathWinding::NonZero, range));
    EXPECT_EQ(commandsOf(store), (std::vector<int32_t>{1, 2, 2, 1}));
    EXPECT_EQ(dataOf(store), (std::vector<float>{20, 40, 70, 80, -100, 120, 0, 0}));
    EXPECT_EQ(range.firstCommand, 0u);
    EXPECT_EQ(range.endCommand, 4u);
    EXPECT_EQ(range.firstData, 0u);
    EXPECT_EQ(range.endData, 8u);
    EXPECT_EQ(range.winding, PathWinding::NonZero);
    EXPECT_EQ(range.continuation, 0);

    // The second call's spans start where the first ended.
    ASSERT_TRUE(store.appendPath(commands, coordinates, PathWinding::NonZero, range));
    EXPECT_EQ(range.firstCommand, 4u);
    EXPECT_EQ(range.endCommand, 8u);
    EXPECT_EQ(range.firstData, 8u);
    EXPECT_EQ(range.endData, 16u);
}

TEST(PathData, NumbersBeyondTheFloatRangeBecomeInfinities) {
    PathData store(nullptr);
    const int32_t commands[] = {1, 2};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double coordinates[] = {1e300, -1e300, nan, 1.8e37};
    PathRange range;
    ASSERT_TRUE(store.appendPath(commands, coordinates, PathWinding::EvenOdd, range));
    const std::vector<float> data = dataOf(store);
    EXPECT_EQ(data[0], std::numeric_limits<float>::infinity());
    EXPECT_EQ(data[1], -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(data[2]));
    EXPECT_EQ(data[3], std::numeric_limits<float>::infinity()) << "20 times the number leaves the float range";
    const double uvt[] = {-1e300, 0.5};
    const TriangleRange triangles = store.appendTriangles({}, {}, uvt, TriangleCulling::None);
    EXPECT_EQ(store.uvtData().entries()[triangles.firstUvt], -std::numeric_limits<float>::infinity());
}

TEST(PathData, DrawPathWithoutCommandsOrAPointRecordsNothing) {
    PathData store(nullptr);
    const int32_t commands[] = {1};
    const double one[] = {5};
    const double two[] = {5, 6};
    PathRange range;
    EXPECT_FALSE(store.appendPath({}, two, PathWinding::EvenOdd, range));
    EXPECT_FALSE(store.appendPath(commands, one, PathWinding::EvenOdd, range));
    EXPECT_EQ(store.commands().count(), 0u);
    EXPECT_EQ(store.data().count(), 0u);
}

TEST(PathData, ClearKeepsTheArraysAndRefillsFromZero) {
    PathData store(nullptr);
    std::vector<int32_t> commands(300, 2);
    std::vector<double> coordinates(600, 1.0);
    PathRange range;
    ASSERT_TRUE(store.appendPath(commands, coordinates, PathWinding::EvenOdd, range));
    const int32_t* storage = store.commands().entries();
    const uint32_t capacity = store.commands().capacity();
    store.clear();
    ASSERT_TRUE(store.appendPath(commands, coordinates, PathWinding::EvenOdd, range));
    EXPECT_EQ(range.firstCommand, 0u);
    EXPECT_EQ(range.firstData, 0u);
    EXPECT_EQ(store.commands().entries(), storage);
    EXPECT_EQ(store.commands().capacity(), capacity);
}

TEST(PathData, TrianglesKeepIndicesAndTextureValuesUnscaled) {
    PathData store(nullptr);
    const double vertices[] = {0, 0, 1, 0, 0, 1, 1, 1};
    const int32_t indices[] = {0, 1, 2, 1, 3, 2};
    const double uvt[] = {0, 0, 1, 0, 0, 1, 1, 1};
    const TriangleRange range = store.appendTriangles(vertices, indices, uvt, TriangleCulling::Positive);
    EXPECT_EQ(range.kind, 11);
    EXPECT_EQ(range.words, 8);
    const TriangleSpans spans(store, range);
    EXPECT_EQ(spans.vertexCount(), 4u);
    EXPECT_EQ(spans.triangleCount(), 2u);
    EXPECT_EQ(spans.uvt().size(), 8u);
    EXPECT_EQ(range.culling, TriangleCulling::Positive);
    EXPECT_EQ(dataOf(store)[2], 20.0f);
    EXPECT_EQ(commandsOf(store), (std::vector<int32_t>{0, 1, 2, 1, 3, 2}));
    EXPECT_EQ(store.uvtData().entries()[2], 1.0f);

    // Without indices the vertices go three at a time.
    const TriangleRange plain = store.appendTriangles(vertices, {}, {}, TriangleCulling::None);
    EXPECT_EQ(TriangleSpans(store, plain).triangleCount(), 1u);
    EXPECT_EQ(plain.firstVertex, 8u);
}

class PathDataHeapTest : public pelgc::testing::CollectorFixture {};

TEST_F(PathDataHeapTest, CapacityIsChargedAndCreditedAsExternalMemory) {
    const std::size_t before = gc().externalMemory(1);
    {
        PathData store(&gc());
        EXPECT_EQ(gc().externalMemory(1), before + 3 * 160);
        std::vector<int32_t> commands(200, 2);
        const double coordinates[] = {1, 2};
        PathRange range;
        ASSERT_TRUE(store.appendPath(commands, coordinates, PathWinding::EvenOdd, range));
        // 201 commands: the old 160 credited, 251 charged.
        EXPECT_EQ(gc().externalMemory(1), before + 2 * 160 + 251);
        const auto copy = store.clone(&gc());
        EXPECT_EQ(commandsOf(*copy), commandsOf(store));
        EXPECT_EQ(dataOf(*copy), dataOf(store));
    }
    EXPECT_EQ(gc().externalMemory(1), before);
}

TEST_F(PathDataHeapTest, GrowingToTheEntryLimitIsTheTooLargeAbort) {
    EXPECT_DEATH(
        {
            pelgc::testing::sendOutputToStandardError();
            PathData store(&gc());
            (void)store.appendData(path_array::kEntryLimit);
        },
        "Implementation limit exceeded");
}

}  // namespace
}  // namespace lumio
