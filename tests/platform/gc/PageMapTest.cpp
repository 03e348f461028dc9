#include "platform/gc/PageMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"

namespace pelgc {
namespace {

// The map only records kinds; these addresses are never read or written.
const void* page(uintptr_t region, uintptr_t pageInRegion) {
    return reinterpret_cast<const void*>((region << PageMap::kRegionShift) + pageInRegion * 4096);
}

class PageMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        GCHeap::initInstanceLock();
        heap_ = GCHeap::init(GCHeapSettings{});
    }
    GCHeap* heap_ = nullptr;
};

TEST_F(PageMapTest, KindsOfSmallBlocksAndLargeObjects) {
    PageMap map(*heap_);
    ASSERT_TRUE(map.markSmallBlock(page(0x300, 5), false));
    ASSERT_TRUE(map.markLargeObject(page(0x300, 6), 3, false));
    EXPECT_EQ(map.kindOf(page(0x300, 5)), PageKind::kSmallBlock);
    EXPECT_EQ(map.kindOf(page(0x300, 6)), PageKind::kLargeFirst);
    EXPECT_EQ(map.kindOf(static_cast<const char*>(page(0x300, 7)) + 123), PageKind::kLargeContinuation);
    EXPECT_EQ(map.kindOf(page(0x300, 8)), PageKind::kLargeContinuation);
    EXPECT_EQ(map.largeObjectFirstPage(page(0x300, 8)), reinterpret_cast<uintptr_t>(page(0x300, 6)));
    // Neighbours in the same map byte keep their own kinds.
    EXPECT_EQ(map.kindOf(page(0x300, 4)), PageKind::kNone);
    map.clear(page(0x300, 6), 3);
    EXPECT_EQ(map.kindOf(page(0x300, 7)), PageKind::kNone);
    EXPECT_EQ(map.kindOf(page(0x300, 5)), PageKind::kSmallBlock);
    EXPECT_FALSE(map.isThreeLevel());
}

TEST_F(PageMapTest, LookupsOutsideTheRecordedBoundsAnswerNothing) {
    PageMap map(*heap_);
    EXPECT_EQ(map.lookup(page(0x300, 0)), nullptr);
    ASSERT_TRUE(map.markSmallBlock(page(0x300, 10), false));
    EXPECT_EQ(map.lowest(), reinterpret_cast<uintptr_t>(page(0x300, 10)));
    EXPECT_EQ(map.highest(), reinterpret_cast<uintptr_t>(page(0x300, 11)));
    EXPECT_NE(map.lookup(page(0x300, 10)), nullptr);
    EXPECT_EQ(map.lookup(page(0x300, 9)), nullptr);
    EXPECT_EQ(map.lookup(page(0x300, 11)), nullptr);
}

TEST_F(PageMapTest, RunOutsideTheFirstRegionSwitchesToThreeLevels) {
    PageMap map(*heap_);
    ASSERT_TRUE(map.markSmallBlock(page(0x300, 1), false));
    uint8_t* firstRegionMap = map.lookup(page(0x300, 1));
    ASSERT_TRUE(map.markSmallBlock(page(0x2300, 1), false));  // another region table
    EXPECT_TRUE(map.isThreeLevel());
    // The first region keeps its map; both regions answer, and so does a page between them that no run
    // covered (no kind).
    EXPECT_EQ(map.lookup(page(0x300, 1)), firstRegionMap);
    EXPECT_EQ(map.kindOf(page(0x300, 1)), PageKind::kSmallBlock);
    EXPECT_EQ(map.kindOf(page(0x2300, 1)), PageKind::kSmallBlock);
    EXPECT_EQ(map.kindOf(page(0x1000, 1)), PageKind::kNone);
    EXPECT_EQ(map.lookup(page(0x1000, 1)), nullptr);
    // Clearing a run in a region without a map is skipped.
    map.clear(page(0x1000, 0), 4);
}

TEST_F(PageMapTest, LargeObjectWalksBackAcrossRegions) {
    PageMap map(*heap_);
    const uintptr_t boundary = reinterpret_cast<uintptr_t>(page(0x301, 0));
    const auto* first = reinterpret_cast<const char*>(boundary - 3 * 4096);
    ASSERT_TRUE(map.markLargeObject(first, 6, false));
    EXPECT_TRUE(map.isThreeLevel());
    EXPECT_EQ(map.kindOf(reinterpret_cast<const void*>(boundary)), PageKind::kLargeContinuation);
    EXPECT_EQ(map.largeObjectFirstPage(reinterpret_cast<const void*>(boundary + 2 * 4096 + 17)),
              reinterpret_cast<uintptr_t>(first));
    EXPECT_EQ(map.kindOf(reinterpret_cast<const void*>(boundary + 3 * 4096)), PageKind::kNone);
}

TEST_F(PageMapTest, WalkVisitsThePagesOfOneKindInAddressOrder) {
    // Small blocks on both sides of a large object, at the ends of a map word and of the region, recorded
    // out of order; then the same with pages in two further regions, which needs the three-level form.
    struct Case {
        const char* name;
        std::vector<std::pair<uintptr_t, uintptr_t>> smallBlocks;  // region, page in region
    };
    const Case cases[] = {
        {"one region", {{0x300, 40}, {0x300, 0}, {0x300, 31}, {0x300, 32767}, {0x300, 32}, {0x300, 36}}},
        {"three regions", {{0x2300, 1}, {0x300, 40}, {0x301, 0}, {0x300, 0}, {0x300, 32767}, {0x300, 36}}},
    };
    for (const Case& c : cases) {
        PageMap map(*heap_);
        ASSERT_TRUE(map.markLargeObject(page(0x300, 33), 3, false)) << c.name;
        std::vector<uintptr_t> expected;
        for (const auto& [region, pageInRegion] : c.smallBlocks) {
            ASSERT_TRUE(map.markSmallBlock(page(region, pageInRegion), false)) << c.name;
            expected.push_back(reinterpret_cast<uintptr_t>(page(region, pageInRegion)));
        }
        std::sort(expected.begin(), expected.end());
        std::vector<uintptr_t> visited;
        const auto record = [](void* list, uintptr_t at) { static_cast<std::vector<uintptr_t>*>(list)->push_back(at); };
        map.forEachPageOf(PageKind::kSmallBlock, record, &visited);
        EXPECT_EQ(visited, expected) << c.name;
        visited.clear();
        map.forEachPageOf(PageKind::kLargeFirst, record, &visited);
        EXPECT_EQ(visited, std::vector<uintptr_t>{reinterpret_cast<uintptr_t>(page(0x300, 33))}) << c.name;
    }
}

}  // namespace
}  // namespace pelgc
