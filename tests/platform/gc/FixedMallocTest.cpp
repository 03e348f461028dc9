/*
 * Exercises an allocator with explicit frees on top of a page heap: small requests round up to a
 * size class and share one-page blocks, while larger ones take whole pages. The tests follow two
 * counts, the pages the heap has handed out and the allocator's bytes in use, which are charged at
 * the rounded size. Lookup by interior address, deferred frees, use from several threads and the
 * block allocator on its own are covered as well.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "HeapTestSupport.h"
#include "platform/gc/FixedAlloc.h"
#include "platform/gc/FixedMalloc.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"

namespace pelgc {
namespace {

using testing::kPage;

class FixedMallocTest : public testing::HeapTest {
protected:
    // Asked of the heap on each call, so a test that calls startHeap keeps no reference from
    // before it.
    FixedMalloc& fixed() { return heap().fixedMalloc(); }
};

bool isPageAligned(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer) % kPage == 0; }

TEST_F(FixedMallocTest, SizeClassSelection) {
    // The pairs sit at class edges: 8 fits its class exactly while 9 moves up to 16. Classes are
    // not evenly spaced, so 1009 goes to 1344, and a request of 0 still gets the smallest class.
    const std::pair<size_t, size_t> cases[] = {{0, 8},     {1, 8},       {8, 8},       {9, 16},     {129, 136},
                                               {137, 144}, {177, 192},   {1009, 1344}, {2009, 2016}, {2016, 2016}};
    for (const auto& [request, classSize] : cases) {
        EXPECT_EQ(FixedMalloc::classSize(FixedMalloc::sizeClassIndex(request)), classSize) << request;
        void* item = fixed().alloc(request);
        EXPECT_EQ(fixed().size(item), classSize) << request;
        fixed().free(item);
    }
}

TEST_F(FixedMallocTest, LargeRequestsTakeWholePages) {
    // 2017 is one byte above the largest class and 4097 one byte above a page, so the two requests
    // take 1 + 2 = 3 pages.
    void* onePage = fixed().alloc(2017);
    void* twoPages = fixed().alloc(4097, FixedMalloc::kZero);
    EXPECT_TRUE(isPageAligned(onePage));
    EXPECT_EQ(fixed().size(onePage), kPage);
    EXPECT_EQ(fixed().largeSize(twoPages), 2 * kPage);
    EXPECT_EQ(fixed().bytesInUse(), 3 * kPage);
    fixed().free(onePage);
    fixed().free(twoPages);
    EXPECT_EQ(fixed().bytesInUse(), 0u);
}

TEST_F(FixedMallocTest, BlocksFillAndGoBackToTheHeap) {
    // The heap may already have pages out, so the test compares against this count instead of
    // zero.
    const size_t baseline = heap().handedOutPages();
    const size_t perBlock = FixedAlloc::kItemAreaSize / 8;  // 504 items of 8 bytes
    std::vector<void*> items;
    // One item more than a block holds: the 505th opens a second block, giving two pages but only
    // 505 * 8 = 4040 bytes in use.
    for (size_t i = 0; i < perBlock + 1; ++i) items.push_back(fixed().alloc(8, FixedMalloc::kZero));
    EXPECT_EQ(heap().handedOutPages(), baseline + 2);
    EXPECT_EQ(fixed().bytesInUse(), (perBlock + 1) * 8);
    // Items lie in the block after its 64-byte header, 8 bytes apart.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(items[0]) % kPage, FixedAlloc::kBlockHeaderSize);
    EXPECT_EQ(static_cast<char*>(items[1]) - static_cast<char*>(items[0]), 8);

    // Freeing in allocation order empties the first block at the 504th free and the second at the
    // last one. Both pages must be back afterwards, so no empty block may be held in reserve.
    for (void* item : items) fixed().free(item);
    EXPECT_EQ(heap().handedOutPages(), baseline);
    EXPECT_EQ(fixed().bytesInUse(), 0u);
}

TEST_F(FixedMallocTest, FreedItemsAreReusedAndCleared) {
    auto* first = static_cast<char*>(fixed().alloc(40));
    void* keep = fixed().alloc(40);  // keeps the block alive
    std::memset(first, 0xEE, 40);
    fixed().free(first);
    // No kZero is passed, yet the 0xEE bytes must be gone, so the clearing cannot depend on that
    // flag.
    auto* again = static_cast<char*>(fixed().alloc(40));
    EXPECT_EQ(again, first);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(again[i], 0) << i;
    fixed().free(again);
    fixed().free(keep);
    fixed().free(nullptr);  // ignored
}

TEST_F(FixedMallocTest, FindAllocation) {
    auto* item = static_cast<char*>(fixed().alloc(100));
    // Any address inside the item finds its start, and the size reported is that of the class, 104
    // for a request of 100.
    auto found = fixed().findAllocation(item + 57);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->start, item);
    EXPECT_EQ(found->size, 104u);

    auto* large = static_cast<char*>(fixed().alloc(3 * kPage));
    // This address is on the third page, so the lookup must work from a page that is not the
    // object's first.
    found = fixed().findAllocation(large + 2 * kPage + 5);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->start, large);
    EXPECT_EQ(found->size, 3 * kPage);

    int onTheStack = 0;
    EXPECT_FALSE(fixed().findAllocation(&onTheStack));
    fixed().free(item);
    fixed().free(large);
    EXPECT_FALSE(fixed().findAllocation(large + 5));
}

TEST_F(FixedMallocTest, LastAllocationHintComesFirst) {
    auto* item = static_cast<char*>(fixed().alloc(200));
    fixed().setLastAllocationHint(item + 16, 64);  // a record inside the item, as a root constructor would set
    // The hint covers bytes 16 to 79 of the item, so offset 20 matches both the hint and the item,
    // and the hint must win.
    auto found = fixed().findAllocation(item + 20);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->start, item + 16);
    EXPECT_EQ(found->size, 64u);

    fixed().clearLastAllocationHint(item);  // names another start: kept
    EXPECT_EQ(fixed().findAllocation(item + 20)->start, item + 16);
    fixed().clearLastAllocationHint(item + 16);
    EXPECT_EQ(fixed().findAllocation(item + 20)->start, item);
    fixed().free(item);
}

TEST_F(FixedMallocTest, MayFailLargeRequestAnswersNullAtTheLimit) {
    GCHeapSettings settings = testing::cleanSettings();
    settings.hardLimitPages = 128;
    startHeap(settings);
    // 200 pages cannot fit under the limit of 128. With kCanFail the answer is null, and the
    // failed request must not be charged.
    EXPECT_EQ(fixed().alloc(200 * kPage, FixedMalloc::kCanFail), nullptr);
    EXPECT_EQ(fixed().bytesInUse(), 0u);
}

// The handler is a plain function pointer without a context argument, so the blocks it receives
// are kept in a static vector. That outlives a test run, so the test clears it first.
struct DeferredFreeQueueProbe {
    static inline std::vector<void*> queued;
    static void handler(DeferredFreeQueue*, void* block, FixedMalloc*) { queued.push_back(block); }
};

TEST_F(FixedMallocTest, FreesInsideADeferredScopeGoToTheQueue) {
    DeferredFreeQueueProbe::queued.clear();
    FixedMalloc::setDeferredFreeHandler(&DeferredFreeQueueProbe::handler);
    void* item = fixed().alloc(24);
    auto* queue = reinterpret_cast<DeferredFreeQueue*>(&item);  // only passed through

    GCHeap::setCurrentDeferredFreeQueue(queue);
    fixed().free(item);
    GCHeap::setCurrentDeferredFreeQueue(nullptr);
    EXPECT_EQ(DeferredFreeQueueProbe::queued, std::vector<void*>{item});
    // The handler only records the block, so the item is still allocated and its 24 bytes stay
    // charged.
    EXPECT_EQ(fixed().bytesInUse(), 24u);

    fixed().free(item);  // no scope: at once
    EXPECT_EQ(fixed().bytesInUse(), 0u);
    // The handler is set for the whole class, not for one heap, so it has to be taken out before
    // other tests free anything.
    FixedMalloc::setDeferredFreeHandler(nullptr);
}

TEST_F(FixedMallocTest, ThreadsShareTheClasses) {
    auto churn = [this](int seed) {
        std::vector<void*> items;
        for (int round = 0; round < 2000; ++round) {
            // Sizes run from 0 to 2999, so threads mix class items with whole pages: round 60 of
            // seed 0 asks for 2220 bytes. Each thread keeps at most 50 items between rounds.
            items.push_back(fixed().alloc(static_cast<size_t>((round * 37 + seed * 11) % 3000)));
            if (items.size() > 50) {
                fixed().free(items.front());
                items.erase(items.begin());
            }
        }
        for (void* item : items) fixed().free(item);
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) threads.emplace_back(churn, i);
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(fixed().bytesInUse(), 0u);
}

TEST_F(FixedMallocTest, StandaloneFixedAllocForRecords) {
    const size_t baseline = heap().handedOutPages();
    {
        FixedAlloc records(&heap(), 64);
        // A page less its 64-byte header leaves 4032 bytes, and 4032 / 64 = 63.
        EXPECT_EQ(records.itemsPerBlock(), 63u);
        void* a = records.alloc();
        void* b = records.alloc(FixedAlloc::kZero);
        EXPECT_EQ(records.itemsInUse(), 2u);
        EXPECT_EQ(records.findItem(static_cast<char*>(b) + 63), b);
        // The call names no allocator, so the owner has to be found from the item's address.
        FixedAlloc::free(a);
        EXPECT_EQ(records.blockCount(), 1u);
        (void)records.alloc();  // left for the destructor to release
    }
    EXPECT_EQ(heap().handedOutPages(), baseline);
}

TEST_F(FixedMallocTest, SystemAllocZeroesAndFrees) {
    auto* block = static_cast<unsigned char*>(systemAlloc(1000, kSystemAllocZero));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(block[i], 0);
    systemFree(block);
    // A request for zero bytes must still give a pointer that can be passed to systemFree.
    void* empty = systemAlloc(0);
    EXPECT_NE(empty, nullptr);
    systemFree(empty);
}

using FixedMallocDeathTest = FixedMallocTest;

TEST_F(FixedMallocDeathTest, FreeOfForeignMemoryStops) {
    // In this style the child process runs the test binary again from the start instead of
    // carrying on from a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The page comes straight from the heap, so it is not a block of the allocator, although
    // offset 64 is where a block's first item would lie. The abort happens in the child, so the
    // parent still has to give the page back.
    void* page = heap().allocPages(1);
    EXPECT_EXIT(fixed().free(static_cast<char*>(page) + 64), ::testing::KilledBySignal(SIGABRT), "");
    heap().freePages(page);
}

}  // namespace
}  // namespace pelgc
