#include "platform/gc/GCAlloc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gc/GC.h"
#include "tests/platform/gc/CollectorFixture.h"

namespace pelgc {
namespace {

using GCAllocTest = testing::CollectorFixture;

uintptr_t pageOffset(const void* p) { return reinterpret_cast<uintptr_t>(p) & 0xFFF; }

TEST_F(GCAllocTest, FirstItemOfEveryClassAndKindSitsAtTheEndOfItsPage) {
    // Allocation flags that select each kind, in the order of the kinds.
    constexpr uint32_t kFlagsOfKind[GCAlloc::kKindCount] = {
        GC::kContainsPointers,
        GC::kContainsPointers | GC::kFinalize,
        GC::kContainsPointers | GC::kFinalize | GC::kReferenceCounted,
        0,
        GC::kFinalize,
    };
    for (uint32_t sizeClass = 0; sizeClass < SizeClasses::kCount; ++sizeClass) {
        const uint32_t size = SizeClasses::kSizes[sizeClass];
        for (uint32_t kind = 0; kind < GCAlloc::kKindCount; ++kind) {
            GCAlloc& allocator = gc().allocator(static_cast<GCAlloc::Kind>(kind), sizeClass);
            ASSERT_EQ(&gc().allocatorFor(size, kFlagsOfKind[kind]), &allocator) << size << " kind " << kind;
            void* item = gc().alloc(size, kFlagsOfKind[kind]);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(pageOffset(item), SizeClasses::firstItemOffset(size)) << size << " kind " << kind;
            const auto* block = reinterpret_cast<const GCBlockHeader*>(GCPageHeader::of(item));
            EXPECT_EQ(block->common.itemSize, size);
            EXPECT_EQ(block->common.bitsShift, SizeClasses::bitsShift(size));
            EXPECT_EQ(block->common.allocator, &allocator);
            EXPECT_EQ(block->common.gc, &gc());
            EXPECT_EQ(block->common.containsPointers != 0, allocator.containsPointers());
            EXPECT_EQ(block->common.referenceCounted != 0, allocator.referenceCounted());
            // Inline bits follow the header; kinds without pointers always keep them out of line.
            const bool inlineBits =
                block->common.bits == reinterpret_cast<const uint8_t*>(block) + SizeClasses::kBlockHeaderSize;
            EXPECT_EQ(inlineBits, allocator.bitsInline());
            if (!allocator.containsPointers()) {
                EXPECT_FALSE(allocator.bitsInline());
            }
            // The rest of the block waits on the quick list.
            EXPECT_EQ(allocator.quickListLength(), SizeClasses::itemsPerBlock(size) - 1);
        }
    }
}

TEST_F(GCAllocTest, SizesSelectClassesAndTheLargeAllocator) {
    void* largest = gc().alloc(1968);
    EXPECT_EQ(GC::headerOf(largest)->itemSize, 1968u);
    EXPECT_EQ(gc().pageMap().kindOf(largest), PageKind::kSmallBlock);
    void* large = gc().alloc(1969);
    EXPECT_EQ(gc().pageMap().kindOf(large), PageKind::kLargeFirst);
    EXPECT_EQ(pageOffset(large), 48u);
    EXPECT_EQ(GC::headerOf(gc().alloc(129))->itemSize, 144u);
    EXPECT_EQ(GC::headerOf(gc().alloc(0))->itemSize, 8u);
}

TEST_F(GCAllocTest, FlagsChooseTheKindAndLandInTheBitsByte) {
    struct Case {
        uint32_t flags;
        bool containsPointers;
        bool referenceCounted;
        uint8_t bits;
    };
    const Case cases[] = {
        {0x00, false, false, 0x00}, {0x01, false, false, 0x00}, {0x03, true, false, 0x00},
        {0x07, true, false, 0x04},  {0x0F, true, true, 0x04},   {0x13, true, false, 0x10},
        {0x17, true, false, 0x14},  {0x1F, true, true, 0x14},   {0x14, false, false, 0x14},
    };
    for (const std::size_t size : {std::size_t{40}, std::size_t{3000}}) {
        for (const Case& c : cases) {
            void* object = gc().alloc(size, c.flags);
            const GCPageHeader* header = GC::headerOf(object);
            EXPECT_EQ(GC::objectBits(object), c.bits) << std::hex << c.flags << " size " << std::dec << size;
            EXPECT_EQ(header->containsPointers != 0, c.containsPointers) << std::hex << c.flags;
            EXPECT_EQ(header->referenceCounted != 0, c.referenceCounted) << std::hex << c.flags;
        }
    }
}

TEST_F(GCAllocTest, ExplicitFreeClearsTheItemAndTheNextAllocationReusesIt) {
    const std::size_t before = gc().bytesInUse();
    auto* object = static_cast<char*>(gc().alloc(100, GC::kContainsPointers | GC::kFinalize));
    EXPECT_EQ(gc().bytesInUse(), before + 104);
    std::memset(object, 0xAB, 104);
    gc().free(object);
    EXPECT_EQ(GC::objectBits(object), ObjectBits::kFinalizable | ObjectBits::kFreeSlot | ObjectBits::kFreedExplicitly);
    EXPECT_EQ(gc().bytesInUse(), before);
    auto* again = static_cast<char*>(gc().alloc(97, GC::kContainsPointers | GC::kFinalize));
    ASSERT_EQ(again, object);
    EXPECT_EQ(GC::objectBits(again), ObjectBits::kFinalizable);
    for (int i = 0; i < 104; ++i) ASSERT_EQ(again[i], 0) << i;
}

TEST_F(GCAllocTest, FreeIgnoresWhatIsNotALiveObjectStart) {
    auto* object = static_cast<char*>(gc().alloc(64));
    auto* large = static_cast<char*>(gc().alloc(3 * 4096));
    const std::size_t inUse = gc().bytesInUse();
    int local = 0;
    const void* refused[] = {
        nullptr,
        object + 8,                                                                       // interior of a small item
        object + 1,                                                                       // unaligned
        GCPageHeader::of(object),                                                         // the block's header
        reinterpret_cast<const GCBlockHeader*>(GCPageHeader::of(object))->firstItem - 8,  // before the first item
        large + 8,                                                                        // interior of a large object
        large + 4096,                                                                     // its continuation page
        &local,                                                                           // not collected memory
    };
    for (const void* pointer : refused) gc().free(const_cast<void*>(pointer));
    EXPECT_EQ(GC::objectBits(object), 0);
    EXPECT_EQ(gc().bytesInUse(), inUse);
    gc().free(object);
    const GCAlloc& allocator = gc().allocatorFor(64, 0);
    const uint32_t queued = allocator.quickListLength();
    gc().free(object);  // already free
    EXPECT_EQ(allocator.quickListLength(), queued);
}

TEST_F(GCAllocTest, EntirelyFreeBlocksGoBackToTheHeapWhenTheQuickListIsReturned) {
    GCAlloc& allocator = gc().allocatorFor(256, GC::kContainsPointers);
    ASSERT_TRUE(allocator.bitsInline());
    // The collector's own count of its block pages: the heap's count also has the page map's table
    // pages, which grow whenever a block lands in a 128 MB region the map has not covered yet.
    const std::size_t pagesBefore = gc().policy().pagesInUse();
    std::vector<void*> objects;
    for (int i = 0; i < 15 * 10; ++i) objects.push_back(gc().alloc(256, GC::kContainsPointers));
    EXPECT_EQ(allocator.blockCount(), 10u);
    EXPECT_EQ(gc().policy().pagesInUse(), pagesBefore + 10);
    for (void* object : objects) gc().free(object);
    allocator.returnQuickList();
    EXPECT_EQ(allocator.blockCount(), 0u);
    EXPECT_EQ(allocator.quickListLength(), 0u);
    EXPECT_EQ(allocator.quickListCharged(), allocator.itemsPerBlock());
    EXPECT_EQ(gc().policy().pagesInUse(), pagesBefore);
}

TEST_F(GCAllocTest, ExhaustedQuickListBudgetReturnsOtherQuickListsInCursorOrder) {
    // The allocator at cursor 0 (8-byte objects with pointers) hides about 1.5 MB in its quick list.
    GCAlloc& hoarder = gc().allocator(GCAlloc::kPointers, 0);
    std::vector<void*> objects;
    for (int i = 0; i < 196608; ++i) objects.push_back(gc().alloc(8, GC::kContainsPointers));
    for (void* object : objects) gc().free(object);
    EXPECT_GE(hoarder.quickListLength(), 196608u);
    EXPECT_LT(gc().quickListBudget(), GC::kQuickListBudget - 1500000);
    EXPECT_EQ(gc().quickListCursor(), 0u);
    // Another allocator frees until its charges pass what is left: the hoarder gives its list back first.
    objects.clear();
    for (int i = 0; i < 400; ++i) objects.push_back(gc().alloc(SizeClasses::kLargestSize, 0));
    for (void* object : objects) gc().free(object);
    EXPECT_EQ(hoarder.quickListLength(), 0u);
    EXPECT_EQ(hoarder.blockCount(), 0u);
    EXPECT_GE(gc().quickListCursor(), 1u);
    EXPECT_GT(gc().quickListBudget(), 0);
}

TEST_F(GCAllocTest, EveryRequestChargesTheBudgetAndAFreeCreditsItBack) {
    // A small request is charged its class's size, a larger one the usable size of its whole pages
    // (1969 bytes take one page less its 48-byte header). A free gives the charge back, except the free of
    // a small item in a block that ever held an object with a weak reference; rows with weak references
    // come last, as the block keeps that mark while it lives. Nor does a free into a block awaiting its
    // lazy sweep get credit (the block takes the item back and is swept at once); no row here makes one.
    struct Case {
        std::size_t base;
        std::size_t extra;  // allocExtra's second size when not 0
        bool weakRef;
        int32_t charged;
        int32_t credited;
    };
    const Case cases[] = {
        {0, 0, false, 8, 8},          {1, 0, false, 8, 8},        {8, 0, false, 8, 8},
        {9, 0, false, 16, 16},        {129, 0, false, 144, 144},  {1968, 0, false, 1968, 1968},
        {1969, 0, false, 4048, 4048}, {24, 100, false, 128, 128}, {24, 0, true, 24, 0},
        {3000, 0, true, 4048, 4048},
    };
    int32_t& budget = gc().policy().budget();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.base << " + " << c.extra << (c.weakRef ? " with a weak ref" : ""));
        const int32_t beforeAlloc = budget;
        void* object = c.extra != 0 ? gc().allocExtra(c.base, c.extra, 0) : gc().alloc(c.base, 0);
        EXPECT_EQ(beforeAlloc - budget, c.charged);
        if (c.weakRef) (void)gc().getWeakRef(object);
        const int32_t beforeFree = budget;
        gc().free(object);
        EXPECT_EQ(budget - beforeFree, c.credited);
    }
}

TEST_F(GCAllocTest, AllocExtraAddsTheSizes) {
    void* object = gc().allocExtra(24, 100, GC::kContainsPointers);
    EXPECT_EQ(GC::headerOf(object)->itemSize, 128u);
}

TEST_F(GCAllocTest, AllocExtraWhoseSumWrapsAbortsAsTooLarge) {
    EXPECT_DEATH(
        {
            testing::sendOutputToStandardError();
            (void)gc().allocExtra(~std::size_t{0} - 15, 32, 0);
        },
        "too-large object");
    EXPECT_DEATH(
        {
            testing::sendOutputToStandardError();
            (void)gc().allocExtra(0x80000000u, 0x80000000u, 0);
        },
        "too-large object");
}

TEST_F(GCAllocTest, AllocationAboveTheLimitAbortsAsTooLarge) {
    EXPECT_DEATH(
        {
            testing::sendOutputToStandardError();
            (void)gc().alloc(std::size_t{0xFFFFFFF9}, 0);
        },
        "too-large object");
}

class GreedyGCAllocTest : public testing::CollectorFixture {
    GCConfig config() const override {
        GCConfig config;
        config.mode = GCConfig::kGreedy;
        return config;
    }
};

TEST_F(GreedyGCAllocTest, GreedyCollectorKeepsNoQuickList) {
    void* object = gc().alloc(32);
    EXPECT_EQ(gc().allocatorFor(32, 0).quickListLength(), 0u);
    EXPECT_EQ(gc().findBeginning(object), object);
}

}  // namespace
}  // namespace pelgc
