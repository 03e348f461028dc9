#include "platform/gc/LargeObjectAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCObject.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/PagePartition.h"
#include "tests/platform/gc/CollectorFixture.h"

namespace pelgc {
namespace {

using LargeObjectTest = testing::CollectorFixture;

TEST_F(LargeObjectTest, PagesAndUsableSize) {
    struct Case {
        std::size_t request;
        std::size_t pages;
    };
    for (const Case c : {Case{1969, 1}, Case{4048, 1}, Case{4049, 2}, Case{8144, 2}, Case{8145, 3}}) {
        void* object = gc().alloc(c.request, GC::kContainsPointers);
        const LargeObjectHeader* header = LargeObjectAllocator::headerOf(object);
        EXPECT_EQ(header->common.itemSize, c.pages * 4096 - 48) << c.request;
        EXPECT_EQ(header->common.bitsShift, 12);
        EXPECT_EQ(header->common.allocator, &gc().largeAllocator());
        EXPECT_EQ(header->common.bits, &header->flags);
        EXPECT_EQ(gc().pageMap().kindOf(header), PageKind::kLargeFirst);
        for (std::size_t page = 1; page < c.pages; ++page) {
            EXPECT_EQ(gc().pageMap().kindOf(reinterpret_cast<const char*>(header) + page * 4096),
                      PageKind::kLargeContinuation);
        }
        EXPECT_EQ(heap().allocationPages(header), c.pages);
    }
}

TEST_F(LargeObjectTest, ExplicitFreeReturnsThePagesAndTheBytes) {
    LargeObjectAllocator& large = gc().largeAllocator();
    void* kept = gc().alloc(5000);
    const std::size_t bytes = large.bytesAllocated();
    // The collector's count of its pages (the heap's also has the page map's table pages).
    const std::size_t pages = gc().policy().pagesInUse();
    void* object = gc().alloc(100000, GC::kContainsPointers | GC::kZero);
    EXPECT_EQ(gc().policy().pagesInUse(), pages + 25);
    EXPECT_EQ(large.bytesAllocated(), bytes + 25 * 4096 - 48);
    EXPECT_EQ(gc().bytesInUse(), large.bytesAllocated());
    gc().free(object);
    EXPECT_EQ(large.bytesAllocated(), bytes);
    EXPECT_EQ(gc().policy().pagesInUse(), pages);
    EXPECT_EQ(gc().pageMap().kindOf(object), PageKind::kNone);
    // Freeing it again, or freeing through the allocator a block it does not hold, changes nothing.
    gc().free(object);
    large.free(object);
    EXPECT_EQ(large.bytesAllocated(), bytes);
    EXPECT_EQ(gc().findBeginning(kept), kept);
}

TEST_F(LargeObjectTest, ObjectsAreZeroOnDirtyPagesWhenTheyHoldPointersAskForItOrAreFinalizable) {
    // Pages of dead blocks filled with a pattern go back to the heap unzeroed; large objects made on them
    // read as zero when the marker scans them, when asked, and when the sweep would run their destructor.
    // On a fresh heap, with no spare pages kept, the dead blocks are the first free pages that fit.
    restartOnFreshHeap(GCHeapSettings{}, 0);
    for (const uint32_t flags : {GC::kContainsPointers, GC::kZero, GC::kFinalize}) {
        constexpr std::size_t kItemSize = 16;
        const uint32_t perBlock = gc().allocatorFor(kItemSize, 0).itemsPerBlock();
        std::vector<char*> blocks;
        for (uint32_t i = 0; i < 64 * perBlock; ++i) {
            auto* item = static_cast<char*>(gc().alloc(kItemSize, 0));
            std::memset(item, 0x5A, kItemSize);
            blocks.push_back(reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(item) & ~uintptr_t{4095}));
        }
        gc().collect(false);
        auto* object = static_cast<unsigned char*>(gc().alloc(12000, flags));
        const auto* header = reinterpret_cast<const char*>(LargeObjectAllocator::headerOf(object));
        EXPECT_NE(std::find(blocks.begin(), blocks.end(), header), blocks.end()) << flags;
        for (std::size_t i = 0; i < 12000; ++i) ASSERT_EQ(object[i], 0) << flags << " " << i;
        gc().free(object);
    }
}

TEST_F(LargeObjectTest, DeadObjectsGoBackUnzeroedWithTheirHeaderWrittenAgainOnReuse) {
    // A dead object's pages go back without being zeroed: a run of the block table stays dirty, holding
    // the object's bytes, and an object made there without a zero request has every header field written
    // over a poisoned header; an object of separately mapped pages gives its mapping back. Free pages
    // stay committed here (the heap goes with the test).
    GCHeapSettings settings;
    settings.releaseFreePages = false;
    restartOnFreshHeap(settings);
    struct Case {
        const char* name;
        std::size_t size;
        bool separatelyMapped;
    };
    const Case cases[] = {{"table run", 12000, false}, {"own mapping", 600 * 4096, true}};
    for (const Case& c : cases) {
        auto* object = static_cast<unsigned char*>(gc().alloc(c.size, GC::kZero));
        auto* header = LargeObjectAllocator::headerOf(object);
        std::memset(object, 0x5A, c.size);
        const std::size_t pages = heap().allocationPages(header);
        const std::size_t handedOut = heap().handedOutPages();
        const std::size_t separatelyMapped = heap().separatelyMappedPages();
        ASSERT_EQ(separatelyMapped != 0, c.separatelyMapped) << c.name;
        gc().collect(false);
        EXPECT_EQ(heap().handedOutPages(), handedOut - pages) << c.name;
        if (c.separatelyMapped) {
            EXPECT_EQ(heap().separatelyMappedPages(), separatelyMapped - pages) << c.name;
            EXPECT_EQ(heap().partition().addressToRegion(header), nullptr) << c.name;
            continue;
        }
        const PageBlock* run = heap().partition().addressToBlock(header);
        ASSERT_NE(run, nullptr) << c.name;
        EXPECT_TRUE(run->inFreeList()) << c.name;
        EXPECT_TRUE(run->dirty) << c.name;
        EXPECT_EQ(object[c.size - 1], 0x5A) << c.name;

        std::memset(header, 0xA5, LargeObjectHeader::kSize);
        void* again = gc().alloc(c.size, 0);
        ASSERT_EQ(again, object) << c.name;
        EXPECT_EQ(header->common.holdsPermanent, 0) << c.name;
        EXPECT_EQ(header->common.bitsShift, LargeObjectHeader::kBitsShift) << c.name;
        EXPECT_EQ(header->common.containsPointers, 0) << c.name;
        EXPECT_EQ(header->common.referenceCounted, 0) << c.name;
        EXPECT_EQ(header->common.itemSize, pages * GCHeap::kPageSize - LargeObjectHeader::kSize) << c.name;
        EXPECT_EQ(header->common.gc, &gc()) << c.name;
        EXPECT_EQ(header->common.allocator, &gc().largeAllocator()) << c.name;
        EXPECT_EQ(header->common.next, nullptr) << c.name;
        EXPECT_EQ(header->common.bits, &header->flags) << c.name;
        EXPECT_EQ(header->flags, 0) << c.name;
        EXPECT_EQ(header->flags2, 0) << c.name;
        gc().free(again);
    }
}

// A large finalizable object whose destructor, run by the large objects' sweep, makes a large object.
struct LargeMakingFinalizer : GCObject {
    explicit LargeMakingFinalizer(void** made) : made(made) {}
    ~LargeMakingFinalizer() override { *made = gc()->alloc(20000, GC::kContainsPointers); }
    void** made;
    char payload[5000] = {};
};

TEST_F(LargeObjectTest, LargeObjectMadeByADestructorInTheSweepStaysListed) {
    // The dead head of the list makes an object from its destructor while the entry after it is dead
    // too: the new object stays on the list and in the count, for an explicit free or a later sweep.
    LargeObjectAllocator& large = gc().largeAllocator();
    struct Case {
        const char* name;
        bool freedExplicitly;  // otherwise it survives a collection while rooted, then dies unreferenced
    };
    for (const Case c : {Case{"freed explicitly", true}, Case{"collected", false}}) {
        void* made = nullptr;
        GCRoot root(&gc(), &made, sizeof made);
        (void)gc().alloc(10000, GC::kContainsPointers);
        (void)new (&gc()) LargeMakingFinalizer(&made);
        gc().collect(false);
        ASSERT_NE(made, nullptr) << c.name;
        void* const object = made;
        const auto listed = [&] {
            int count = 0;
            large.forEachObject([&](void* listedObject, LargeObjectHeader&) { count += listedObject == object ? 1 : 0; });
            return count;
        };
        EXPECT_EQ(listed(), 1) << c.name;
        EXPECT_EQ(large.bytesAllocated(), LargeObjectAllocator::headerOf(object)->common.itemSize) << c.name;
        if (c.freedExplicitly) {
            gc().free(object);
        } else {
            gc().collect(false);
            EXPECT_EQ(listed(), 1) << c.name;
            made = nullptr;
            gc().collect(false);
        }
        EXPECT_EQ(listed(), 0) << c.name;
        EXPECT_EQ(large.bytesAllocated(), 0u) << c.name;
        EXPECT_EQ(gc().pageMap().kindOf(object), PageKind::kNone) << c.name;
    }
}

TEST_F(LargeObjectTest, MayFailRequestBeyondTheHeapLimitAnswersNull) {
    GCHeapSettings& settings = heap().settings();
    const std::size_t savedLimit = settings.hardLimitPages;
    settings.hardLimitPages = heap().pressurePages();
    const std::size_t pages = heap().handedOutPages();
    void* object = gc().alloc(16 << 20, GC::kContainsPointers | GC::kCanFail);
    settings.hardLimitPages = savedLimit;
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(gc().largeAllocator().bytesAllocated(), 0u);
    EXPECT_EQ(heap().handedOutPages(), pages);
}

TEST_F(LargeObjectTest, SizeThatOverflowsTheUsableSizeAbortsAsTooLarge) {
    EXPECT_DEATH(
        {
            testing::sendOutputToStandardError();
            (void)gc().alloc(LargeObjectAllocator::kTooLarge, 0);
        },
        "too-large object");
}

}  // namespace
}  // namespace pelgc
