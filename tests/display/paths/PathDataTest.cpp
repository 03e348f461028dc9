/*
 * Exercises the store that keeps path commands, coordinates and texture values in three growing
 * arrays, and the drawing calls built on it. Appending copies the input to the end of the arrays
 * and returns a range of indices, with pixels turned into twips at 20 to one. The heap tests add a
 * collector and follow the external memory charged for capacity. The last two drive the drawing
 * calls through a shared state and a text log of records, so both the bounds and the order of
 * records can be compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "display/paths/GraphicsPathCalls.h"
#include "display/paths/PathCommand.h"
#include "display/paths/PathData.h"
#include "display/paths/TriangleSpans.h"
#include "tests/platform/gc/CollectorFixture.h"

namespace lumio {
namespace {

// Copies only the entries in use, not the spare capacity, so the result also outlasts later growth
// of the array.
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
    // A request that fits leaves the capacity alone; otherwise the result is the request plus a
    // quarter of it, as in 161 + 40 = 201.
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
    // Room is reserved for 128 entries, and growth adds a quarter: 128 + 32 = 160 in each array. A
    // store without a collector works the same way.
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
    // Three commands become four and six coordinates become eight, because the added move brings
    // its own (0,0). The ranges are half-open and include it.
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
    // 1.8e37 fits a float by itself, but 20 times it is 3.6e38, above the float maximum of about
    // 3.4e38, so it is the scaled value that decides.
    const double coordinates[] = {1e300, -1e300, nan, 1.8e37};
    PathRange range;
    ASSERT_TRUE(store.appendPath(commands, coordinates, PathWinding::EvenOdd, range));
    const std::vector<float> data = dataOf(store);
    EXPECT_EQ(data[0], std::numeric_limits<float>::infinity());
    EXPECT_EQ(data[1], -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(data[2]));
    EXPECT_EQ(data[3], std::numeric_limits<float>::infinity()) << "20 times the number leaves the float range";
    // Texture values are not scaled but meet the same float limit.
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
    // Either refusal must come before anything is written: not even the closing move may be left
    // in the store.
    EXPECT_FALSE(store.appendPath({}, two, PathWinding::EvenOdd, range));
    EXPECT_FALSE(store.appendPath(commands, one, PathWinding::EvenOdd, range));
    EXPECT_EQ(store.commands().count(), 0u);
    EXPECT_EQ(store.data().count(), 0u);
}

TEST(PathData, ClearKeepsTheArraysAndRefillsFromZero) {
    PathData store(nullptr);
    // 300 commands exceed the initial 160, so the first append has to grow the arrays and the
    // second can show that the grown storage is reused.
    std::vector<int32_t> commands(300, 2);
    std::vector<double> coordinates(600, 1.0);
    PathRange range;
    ASSERT_TRUE(store.appendPath(commands, coordinates, PathWinding::EvenOdd, range));
    const int32_t* storage = store.commands().entries();
    const uint32_t capacity = store.commands().capacity();
    store.clear();
    ASSERT_TRUE(store.appendPath(commands, coordinates, PathWinding::EvenOdd, range));
    // Indices start again at zero, so ranges handed out before the clear now point at the new
    // entries.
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
    // Indices share the array that holds path commands, vertices share the coordinate array, and
    // only texture values have their own. A range must therefore be read according to the kind of
    // record that made it.
    const TriangleRange range = store.appendTriangles(vertices, indices, uvt, TriangleCulling::Positive);
    EXPECT_EQ(range.kind, 11);
    EXPECT_EQ(range.words, 8);
    const TriangleSpans spans(store, range);
    EXPECT_EQ(spans.vertexCount(), 4u);
    EXPECT_EQ(spans.triangleCount(), 2u);
    EXPECT_EQ(spans.uvt().size(), 8u);
    EXPECT_EQ(range.culling, TriangleCulling::Positive);
    // The third value is the x of the second vertex: 1 pixel, stored as 20 twips.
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
        // The charge counts entries of capacity, not bytes or entries in use: three arrays of 160.
        EXPECT_EQ(gc().externalMemory(1), before + 3 * 160);
        std::vector<int32_t> commands(200, 2);
        const double coordinates[] = {1, 2};
        // 200 commands and the closing move make 201, which grows to 201 + 50 = 251. The four
        // coordinates still fit, so the other two arrays keep their 160.
        PathRange range;
        ASSERT_TRUE(store.appendPath(commands, coordinates, PathWinding::EvenOdd, range));
        // 201 commands: the old 160 credited, 251 charged.
        EXPECT_EQ(gc().externalMemory(1), before + 2 * 160 + 251);
        // The copy lives in the same scope as the store, so the final check also requires that its
        // own charge is credited back.
        const auto copy = store.clone(&gc());
        EXPECT_EQ(commandsOf(*copy), commandsOf(store));
        EXPECT_EQ(dataOf(*copy), dataOf(store));
    }
    EXPECT_EQ(gc().externalMemory(1), before);
}

TEST_F(PathDataHeapTest, GrowingToTheEntryLimitIsTheTooLargeAbort) {
    // The statement runs in a child process, and the message is matched against what that process
    // writes to standard error, so the collector's output has to be sent there first.
    EXPECT_DEATH(
        {
            pelgc::testing::sendOutputToStandardError();
            PathData store(&gc());
            (void)store.appendData(path_array::kEntryLimit);
        },
        "Implementation limit exceeded");
}

// The records a Graphics object would keep, written out as text.
class RecordLog final : public GraphicsRecords {
public:
    // Null once a move or triangles have been recorded since the last path, which is how the
    // drawing call learns that it cannot continue that path. The pointer refers to this log's own
    // copy, which the next path overwrites.
    const PathRange* lastPathRecord() const override { return lastIsPath_ ? &lastPath_ : nullptr; }
    void addMove(const SPOINT& to, uint8_t flag) override {
        log.push_back("move " + std::to_string(to.x) + "," + std::to_string(to.y) + " flag " + std::to_string(flag));
        lastIsPath_ = false;
    }
    void addPath(const PathRange& range) override {
        log.push_back("path " + std::to_string(range.firstCommand) + ".." + std::to_string(range.endCommand) + " winding " +
                      std::to_string(static_cast<int32_t>(range.winding)) + " continues " + std::to_string(range.continuation));
        lastPath_ = range;
        lastIsPath_ = true;
    }
    void addTriangles(const TriangleRange& range) override {
        log.push_back("triangles " + std::to_string(range.firstVertex) + ".." + std::to_string(range.endVertex));
        lastIsPath_ = false;
    }
    void invalidate() override { ++invalidations; }

    std::vector<std::string> log;
    int32_t invalidations = 0;

private:
    PathRange lastPath_;
    bool lastIsPath_ = false;
};

TEST_F(PathDataHeapTest, GraphicsCallsRecordMovesRangesAndBounds) {
    GraphicsPathState state;
    state.gc = &gc();
    state.contentVersion = 20;
    state.pen = {7, 9};
    RecordLog records;
    const int32_t square[] = {1, 2, 2, 2};
    const double squareCoordinates[] = {10, 10, 20, 10, 20, 20, 10, 20};
    const double triangle[] = {0, 0, 1, 0, 0, 1};
    // Nothing to draw: nothing is recorded and no store is made.
    graphicsDrawPath(state, records, {}, squareCoordinates, PathWinding::EvenOdd);
    // One coordinate is not a point, so this call must leave as little trace as the one without
    // commands.
    graphicsDrawPath(state, records, square, std::span<const double>(squareCoordinates, 1), PathWinding::EvenOdd);
    EXPECT_EQ(state.store, nullptr);
    EXPECT_TRUE(records.log.empty());

    state.lineWidth = 40;
    graphicsDrawPath(state, records, square, squareCoordinates, PathWinding::EvenOdd);
    EXPECT_EQ(state.pen, (SPOINT{0, 0})) << "the closing move leaves the pen at the origin";
    // Pixels 10 to 20 are 200 to 400 twips. Width 40 adds 20 on each side of the shape box, and
    // the closing move to the origin does not stretch either box.
    EXPECT_EQ(state.edgeBounds, (SRECT{200, 400, 200, 400}));
    EXPECT_EQ(state.shapeBounds, (SRECT{180, 420, 180, 420}));
    graphicsDrawPath(state, records, square, squareCoordinates, PathWinding::EvenOdd);
    // Changing the winding breaks the run: this path gets a new move and continuation 0, unlike
    // the one before it.
    graphicsDrawPath(state, records, square, squareCoordinates, PathWinding::NonZero);
    graphicsDrawTriangles(state, records, triangle, {}, {}, TriangleCulling::None);
    graphicsDrawPath(state, records, square, squareCoordinates, PathWinding::NonZero);
    // Each path takes 5 commands and 10 coordinates, so after three paths the triangle's six
    // values lie at 30 to 36. It has no indices and adds no commands, so the last path still
    // starts at 15. The moves go to 0,0, even the first, although the pen began at 7,9.
    const std::vector<std::string> expected = {
        "move 0,0 flag 1", "path 0..5 winding 1 continues 0", "path 5..10 winding 1 continues 1",
        "move 0,0 flag 1", "path 10..15 winding 2 continues 0", "move 0,0 flag 1",
        "triangles 30..36", "move 0,0 flag 1", "path 15..20 winding 2 continues 0",
    };
    EXPECT_EQ(records.log, expected);
    // Four paths and one triangle call; the two empty calls at the start do not invalidate.
    EXPECT_EQ(records.invalidations, 5);
    // The triangle reaches the origin and pulls the minimum from 200 down to 0.
    EXPECT_EQ(state.edgeBounds, (SRECT{0, 400, 0, 400}));
}

TEST_F(PathDataHeapTest, GraphicsCallsSaturateScriptCoordinates) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<double> coordinates;  // a move and a line
        SRECT edges;
    };
    // Values out of range clamp to the int32 limits and NaN counts as 0. In the last case 2e8
    // pixels are 4e9 twips, which a float holds but an int32 does not.
    const Case cases[] = {
        {"beyond the float range", {0, 0, 1e300, -1e300}, {0, INT32_MAX, INT32_MIN, 0}},
        {"infinities", {-kInf, 0, kInf, 5}, {INT32_MIN, INT32_MAX, 0, 100}},
        {"not a number", {nan, 3, 4, nan}, {0, 80, 0, 60}},
        {"past int32 in twips", {0, 0, 2e8, 1}, {0, INT32_MAX, 0, 20}},
    };
    for (const Case& k : cases) {
        // A new state for each case, because bounds accumulate from call to call.
        GraphicsPathState state;
        state.gc = &gc();
        state.contentVersion = 20;
        RecordLog records;
        const int32_t commands[] = {1, 2};
        graphicsDrawPath(state, records, commands, k.coordinates, PathWinding::NonZero);
        EXPECT_EQ(state.edgeBounds, k.edges) << k.name;
        EXPECT_EQ(state.pen, (SPOINT{0, 0})) << k.name;
    }
}

}  // namespace
}  // namespace lumio
