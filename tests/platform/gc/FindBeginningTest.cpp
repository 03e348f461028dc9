#include <gtest/gtest.h>

#include "platform/gc/GC.h"
#include "tests/platform/gc/CollectorFixture.h"

namespace pelgc {
namespace {

using FindBeginningTest = testing::CollectorFixture;

char* at(void* base, std::ptrdiff_t offset) { return static_cast<char*>(base) + offset; }

TEST_F(FindBeginningTest, EveryByteOfSmallItemsAnswersItsItem) {
    for (uint32_t sizeClass = 0; sizeClass < SizeClasses::kCount; ++sizeClass) {
        const uint32_t size = SizeClasses::kSizes[sizeClass];
        void* first = gc().alloc(size, GC::kContainsPointers);
        void* second = gc().alloc(size, GC::kContainsPointers);
        ASSERT_EQ(at(first, size), second);
        for (uint32_t offset = 0; offset < size; ++offset) {
            ASSERT_EQ(gc().findBeginning(at(first, offset)), first) << size << " @" << offset;
            ASSERT_EQ(gc().findBeginning(at(second, offset)), second) << size << " @" << offset;
        }
        // The last byte of the page belongs to the last item.
        char* pageEnd = reinterpret_cast<char*>(GC::headerOf(first)) + 4096;
        EXPECT_EQ(gc().findBeginning(pageEnd - 1), pageEnd - size);
        // Interior addresses answer only when allowed.
        EXPECT_EQ(gc().findBeginning(first, false), first);
        if (size > 8) {
            EXPECT_EQ(gc().findBeginning(at(first, 8), false), nullptr);
        }
    }
}

TEST_F(FindBeginningTest, BytesBetweenTheHeaderAndTheFirstItemBelongToNoObject) {
    // 1968-byte items leave 160 bytes after the 88-byte header.
    void* first = gc().alloc(1968);
    char* page = reinterpret_cast<char*>(GC::headerOf(first));
    ASSERT_EQ(first, page + 160);
    EXPECT_EQ(gc().findBeginning(page), nullptr);
    EXPECT_EQ(gc().findBeginning(page + 88), nullptr);
    EXPECT_EQ(gc().findBeginning(page + 159), nullptr);
    EXPECT_EQ(gc().findBeginning(page + 160), first);
}

TEST_F(FindBeginningTest, InteriorOfLargeObjectsAnswersTheirStart) {
    void* object = gc().alloc(20000, GC::kContainsPointers);
    char* page = reinterpret_cast<char*>(object) - 48;
    EXPECT_EQ(gc().findBeginning(at(object, 5000)), object);
    EXPECT_EQ(gc().findBeginning(at(object, 19999)), object);
    EXPECT_EQ(gc().findBeginning(page + 47), nullptr);  // inside the header
    EXPECT_EQ(gc().findBeginning(at(object, 5000), false), nullptr);
}

TEST_F(FindBeginningTest, AddressesOutsideTheCollectorsPagesAnswerNull) {
    (void)gc().alloc(16);
    int local = 0;
    EXPECT_EQ(gc().findBeginning(&local), nullptr);
    EXPECT_EQ(gc().findBeginning(nullptr), nullptr);
    // A freed large object's pages no longer belong to the collector.
    void* large = gc().alloc(9000);
    gc().free(large);
    EXPECT_EQ(gc().findBeginning(at(large, 5000)), nullptr);
}

TEST_F(FindBeginningTest, LargeObjectAcrossARegionBoundaryIsFoundFromBothSides) {
    // The page map is told of a four-page large object whose last two pages lie in the next 128 MB
    // region; lookups of such pages never read the pages themselves.
    const uintptr_t boundary = uintptr_t{0x5A0} << PageMap::kRegionShift;
    const uintptr_t firstPage = boundary - 2 * 4096;
    (void)gc().alloc(16);  // a real block first: the map leaves its single-region form
    ASSERT_TRUE(gc().pageMap().markLargeObject(reinterpret_cast<void*>(firstPage), 4, false));
    EXPECT_TRUE(gc().pageMap().isThreeLevel());
    auto* object = reinterpret_cast<char*>(firstPage + 48);
    EXPECT_EQ(gc().findBeginning(object + 5000), object);
    EXPECT_EQ(gc().findBeginning(reinterpret_cast<void*>(boundary + 100)), object);
    EXPECT_EQ(gc().findBeginning(reinterpret_cast<void*>(boundary + 4096 + 4000)), object);
    EXPECT_EQ(gc().findBeginning(reinterpret_cast<void*>(boundary + 2 * 4096)), nullptr);
    gc().pageMap().clear(reinterpret_cast<void*>(firstPage), 4);
    EXPECT_EQ(gc().findBeginning(object + 5000), nullptr);
}

}  // namespace
}  // namespace pelgc
