/*
 * Exercises the page layer at two levels: the operating system calls that reserve, commit and
 * release address ranges, and the heap that hands out runs of pages from them. Most heap tests
 * take runs with allocPages, give them back with freePages (zeroed) or freeAdjacentRuns (left
 * dirty), then look the run up in the partition's block table and compare page counters. Exact
 * merge sizes depend on consecutive requests landing next to each other, so tests that count on
 * this assert it first. The table can move when the heap grows, so a PageBlock pointer is looked
 * up after the step it describes and used before the next allocation.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "HeapTestSupport.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/PagePartition.h"
#include "platform/os/VirtualMemory.h"

namespace pelgc {
namespace {

using testing::kPage;

using PageBlocksTest = testing::HeapTest;

// Steps in bytes, so the result may lie inside a run as well as at its start; the tests use both,
// to predict the next run's address and to probe interior pages.
char* pagesAt(void* address, size_t pages) { return static_cast<char*>(address) + pages * kPage; }

// Stops at the first non-zero byte. A length of 0 answers true, so a caller that passes 0 has to
// check something else as well.
bool allZero(const void* memory, size_t bytes) {
    const auto* bytesPtr = static_cast<const unsigned char*>(memory);
    for (size_t i = 0; i < bytes; ++i) {
        if (bytesPtr[i] != 0) return false;
    }
    return true;
}

TEST(VirtualMemoryTest, ReserveCommitDecommitRelease) {
    // The reservation is 64 pages but just the first 8 are committed, and the writes below stay
    // within those 8; touching a page that is reserved and not committed would fault.
    const size_t bytes = 64 * kPage;
    auto* base = static_cast<char*>(platform::reservePages(nullptr, bytes));
    ASSERT_NE(base, nullptr);
    ASSERT_TRUE(platform::commitPages(base, 8 * kPage));
    // The pattern gives the later zero check its meaning: without it, pages that kept their old
    // content would read as zero too.
    std::memset(base, 0xAB, 8 * kPage);

    // Decommitted pages stay reserved and read as zero once committed again.
    ASSERT_TRUE(platform::decommitPages(base, 8 * kPage));
    ASSERT_TRUE(platform::commitPages(base, 8 * kPage));
    EXPECT_TRUE(allZero(base, 8 * kPage));

    // A hint on a range that is taken does not land there.
    EXPECT_EQ(platform::reservePages(base, kPage), nullptr);
    // Released with the base and the full 64 pages of the reservation, though no more than 8 were
    // ever committed.
    ASSERT_TRUE(platform::releasePages(base, bytes));
    // Released, the range can be reserved again exactly there.
    void* again = platform::reservePages(base, bytes);
    EXPECT_EQ(again, base);
    // A failed reservation is reported by the check above and leaves nothing to release.
    if (again) {
        EXPECT_TRUE(platform::releasePages(again, bytes));
    }
}

TEST(VirtualMemoryTest, ProcessPrivatePagesIsPositive) { EXPECT_GT(platform::processPrivatePages(), 0u); }

// The heap pays for its own bookkeeping out of its first pages: for 512 pages the block table
// takes 8 and the region records 1, so 8 + 1 = 9 pages count as handed out before the test asks
// for any.
TEST_F(PageBlocksTest, FirstExpansionHoldsTheTableAndARecordPage) {
    GCHeap& big = startHeap(testing::cleanSettings(), 512);
    EXPECT_EQ(big.blockTablePages(), 512u);
    EXPECT_EQ(big.partition().tablePages(), 8u);
    EXPECT_EQ(big.partition().regionRecordPages(), 1u);
    EXPECT_EQ(big.handedOutPages(), 9u);
    EXPECT_EQ(big.heapPages(), 512u);
}

TEST_F(PageBlocksTest, FreeListIndexes) {
    // The pairs sit on the edges of the size classes. Sizes 16, 17 and 23 share list 15 and 24
    // opens list 16; 127 is still in list 28, while 128 and 5000 both fall in list 29, so a run
    // taken from a shared list may differ in size from its neighbours there.
    const std::pair<size_t, int> cases[] = {{1, 0}, {16, 15}, {17, 15}, {23, 15}, {24, 16}, {127, 28}, {128, 29}, {5000, 29}};
    for (const auto& [pages, list] : cases) EXPECT_EQ(PagePartition::freeListIndex(pages), list) << pages;
}

TEST_F(PageBlocksTest, NeighbouringRunsFreedAtOnceGoBackDirtyAsOneRunThatAZeroRequestZeroes) {
    void* a = heap().allocPages(2);
    void* b = heap().allocPages(3);
    void* c = heap().allocPages(1);
    void* d = heap().allocPages(1);
    // The asserts fix the layout, counted in pages from a: a covers 0 to 1, b 2 to 4, c 5 and d 6.
    // The write over 7 pages and the ranges below are valid only with this layout.
    ASSERT_EQ(b, pagesAt(a, 2));
    ASSERT_EQ(c, pagesAt(b, 3));
    ASSERT_EQ(d, pagesAt(c, 1));
    std::memset(a, 0x5A, 7 * kPage);
    const size_t handedOut = heap().handedOutPages();

    // A range that ends inside a run, or starts on a page no run starts at, frees nothing.
    EXPECT_FALSE(heap().partition().freeAdjacentRuns(a, 4, true));
    // Page 1 is the second page of a, so no run starts there. The call above it covers pages 0 to
    // 3 and would cut b, which ends at page 4.
    EXPECT_FALSE(heap().partition().freeAdjacentRuns(pagesAt(a, 1), 4, true));
    // A refusal has to leave the count as it was: freeing a and then stopping at b would show up
    // here as two pages fewer.
    EXPECT_EQ(heap().handedOutPages(), handedOut);

    // The range is exactly a, b and c: 2 + 3 + 1 = 6 pages. As d stays handed out, the free run
    // cannot grow upwards and its size can be checked exactly.
    heap().freeAdjacentRuns(a, 6);
    EXPECT_EQ(heap().handedOutPages(), handedOut - 6);
    const PageBlock* merged = heap().partition().addressToBlock(a);
    ASSERT_NE(merged, nullptr);
    EXPECT_TRUE(merged->inFreeList());
    EXPECT_TRUE(merged->dirty);
    EXPECT_EQ(merged->size, 6u);
    // Merging leaves one entry for the whole run, at its first page; b and c are now interior
    // pages, for which addressToBlock answers null.
    EXPECT_EQ(heap().partition().addressToBlock(b), nullptr);
    EXPECT_EQ(heap().partition().addressToBlock(c), nullptr);
    EXPECT_EQ(*static_cast<unsigned char*>(d), 0x5A);  // the run after the range stays handed out

    // Taken again with a zero request, the dirty pages read as zero.
    void* again = heap().allocPages(6, GCHeap::kExpand | GCHeap::kZero);
    // Getting the same address back matters: zero pages from elsewhere would say nothing about how
    // the dirty ones are treated.
    ASSERT_EQ(again, a);
    EXPECT_TRUE(allZero(again, 6 * kPage));
    heap().freePages(again);
    heap().freePages(d);
}

TEST_F(PageBlocksTest, AFreedRunTakesItsOwnDirtyFlagAndOnlyZeroRequestsForDirtyPagesZeroThem) {
    // A two-page run before a guard page goes back dirty, or goes back dirty, is taken by a zero request
    // and freed (zeroed) again: its flag is the last free's, not the one it was taken with. A pattern
    // written into the free pages then shows which request zeroes them.
    struct Case {
        const char* name;
        bool freedZeroedAgain;
        bool zeroRequest;
        bool dirty;   // the free run's flag
        bool zeroed;  // the request zeroed the pages
    };
    // The last row is the telling one: a clean run is not zeroed again even for a zero request, so
    // the pattern written into it survives. The heap goes by the flag and does not look at the
    // pages.
    const Case cases[] = {
        {"dirty, plain request", false, false, true, false},
        {"dirty, zero request", false, true, true, true},
        {"clean again, plain request", true, false, false, false},
        {"clean again, zero request", true, true, false, false},
    };
    for (const Case& c : cases) {
        void* run = heap().allocPages(2);
        void* guard = heap().allocPages(1);
        // The guard page stays handed out, so the freed run cannot merge with free space above it
        // and keeps its own flag.
        ASSERT_EQ(guard, pagesAt(run, 2)) << c.name;
        heap().freeAdjacentRuns(run, 2);
        if (c.freedZeroedAgain) {
            // The zero request clears the pages, and freePages then gives the run back with the
            // flag off, although it was dirty when taken.
            ASSERT_EQ(heap().allocPages(2, GCHeap::kExpand | GCHeap::kZero), run) << c.name;
            heap().freePages(run);
        }
        const PageBlock* block = heap().partition().addressToBlock(run);
        ASSERT_NE(block, nullptr) << c.name;
        ASSERT_TRUE(block->inFreeList()) << c.name;
        EXPECT_EQ(block->dirty, c.dirty) << c.name;
        // Writes into pages that are free, after the flag was read. This is possible because the
        // run is still committed, and it leaves the flag unchanged.
        std::memset(run, 0x5A, 2 * kPage);
        void* again = heap().allocPages(2, c.zeroRequest ? GCHeap::kExpand | GCHeap::kZero : GCHeap::kExpand);
        ASSERT_EQ(again, run) << c.name;
        EXPECT_EQ(allZero(again, 2 * kPage), c.zeroed) << c.name;
        // allZero turns false on a single leftover byte, so this also looks at the first byte of
        // the second page: it must hold the pattern exactly when the request did not zero.
        EXPECT_EQ(*pagesAt(again, 1) == 0x5A, !c.zeroed) << c.name;
        heap().freePages(again);
        heap().freePages(guard);
    }
}

TEST_F(PageBlocksTest, ARunMergedFromDirtyAndCleanPiecesIsDirtyAndAZeroRequestForPartOfItReadsZero) {
    // Two two-page runs before a guard page, one given back dirty and the other zeroed, in either
    // position and either order: the merged run is dirty, and a zero request for three of its pages,
    // which reach into both pieces, reads zero.
    struct Case {
        const char* name;
        // Both numbers are indexes into pieces: 0 is the lower run and 1 the upper one.
        int dirtyPiece;
        int freedFirst;
    };
    // The piece freed second does the merging, so the four rows cover a dirty run joining a clean
    // one and a clean run joining a dirty one, each from below and from above.
    const Case cases[] = {
        {"dirty below, freed first", 0, 0},
        {"dirty below, freed second", 0, 1},
        {"dirty above, freed first", 1, 1},
        {"dirty above, freed second", 1, 0},
    };
    for (const Case& c : cases) {
        void* pieces[2] = {heap().allocPages(2), heap().allocPages(2)};
        void* guard = heap().allocPages(1);
        ASSERT_EQ(pieces[1], pagesAt(pieces[0], 2)) << c.name;
        ASSERT_EQ(guard, pagesAt(pieces[1], 2)) << c.name;
        std::memset(pieces[0], 0x5A, 4 * kPage);
        // Visits the chosen piece and then the other: a freedFirst of 1 gives the order 1, 0.
        for (const int piece : {c.freedFirst, 1 - c.freedFirst}) {
            if (piece == c.dirtyPiece) {
                heap().freeAdjacentRuns(pieces[piece], 2);
            } else {
                heap().freePages(pieces[piece]);
            }
        }
        const PageBlock* merged = heap().partition().addressToBlock(pieces[0]);
        ASSERT_NE(merged, nullptr) << c.name;
        EXPECT_EQ(merged->size, 4u) << c.name;
        EXPECT_TRUE(merged->dirty) << c.name;
        // Three pages take all of the lower piece and the first page of the upper one, so the
        // dirty piece is part of the request in each row.
        void* taken = heap().allocPages(3, GCHeap::kExpand | GCHeap::kZero);
        ASSERT_EQ(taken, pieces[0]) << c.name;
        EXPECT_TRUE(allZero(taken, 3 * kPage)) << c.name;
        // The fourth page was left free; giving these three back and then the guard clears the
        // space for the next case.
        heap().freePages(taken);
        heap().freePages(guard);
    }
}

TEST_F(PageBlocksTest, NeighbouringRunsFreedAtOnceMergeWithFreeNeighboursAndRefuseAFreeRunInside) {
    // Six one-page runs; the first and last stay handed out so the cases cannot reach other free space.
    struct Case {
        const char* name;
        // Indexes of runs given back one by one with freePages before the range itself is freed.
        std::vector<int> freedBefore;
        int first, count;
        bool freed;
        // Where the merged run starts and how long it is; not read when the free is refused.
        int mergedFirst, mergedPages;
    };
    // In the fourth row runs 1 and 4 are already free, and freeing 2 and 3 joins them all: a run
    // of 4 pages starting at run 1. In the last row the range 2 to 4 includes the free run 3 and
    // is refused.
    const Case cases[] = {
        {"alone", {}, 2, 2, true, 2, 2},
        {"free run below", {1}, 2, 2, true, 1, 3},
        {"free run above", {4}, 2, 2, true, 2, 3},
        {"free runs on both sides", {1, 4}, 2, 2, true, 1, 4},
        {"free run inside", {3}, 2, 3, false, 0, 0},
    };
    for (const Case& c : cases) {
        char* runs[6];
        for (char*& run : runs) run = static_cast<char*>(heap().allocPages(1));
        for (int i = 1; i < 6; ++i) ASSERT_EQ(runs[i], pagesAt(runs[0], i)) << c.name;
        std::memset(runs[0], 0x5A, 6 * kPage);
        // Records which runs the test still owns, so that the loop at the end of the case gives
        // each back once; freeing a run twice aborts the process.
        bool handedOut[6] = {true, true, true, true, true, true};
        for (const int i : c.freedBefore) {
            heap().freePages(runs[i]);
            handedOut[i] = false;
        }
        // Read after the single frees, so that the difference below is the range's pages alone.
        const size_t pagesBefore = heap().handedOutPages();
        if (c.freed) {
            heap().freeAdjacentRuns(runs[c.first], c.count);
            for (int i = c.first; i < c.first + c.count; ++i) handedOut[i] = false;
            EXPECT_EQ(heap().handedOutPages(), pagesBefore - c.count) << c.name;
            const PageBlock* merged = heap().partition().addressToBlock(runs[c.mergedFirst]);
            ASSERT_NE(merged, nullptr) << c.name;
            EXPECT_TRUE(merged->inFreeList()) << c.name;
            // The neighbours went back zeroed through freePages, yet the merged run is dirty: one
            // dirty piece marks the whole run.
            EXPECT_TRUE(merged->dirty) << c.name;
            EXPECT_EQ(merged->size, static_cast<size_t>(c.mergedPages)) << c.name;
        } else {
            // Asks the partition directly, as its answer tells whether the range was freed. Run 2
            // is handed out and comes before the free run 3, so the unchanged count below also
            // shows that it was not freed on the way.
            EXPECT_FALSE(heap().partition().freeAdjacentRuns(runs[c.first], c.count, true)) << c.name;
            EXPECT_EQ(heap().handedOutPages(), pagesBefore) << c.name;
        }
        for (int i = 0; i < 6; ++i) {
            if (handedOut[i]) heap().freePages(runs[i]);
        }
    }
}

TEST_F(PageBlocksTest, UncachedZeroingReachesTheBytesAfterTheLastWholeLine) {
    // With lines of 64 bytes, 16 is less than one line, 100 is one line and 36 bytes, and a page
    // plus 63 leaves the longest possible tail.
    for (const size_t bytes : {size_t{0}, size_t{16}, size_t{100}, size_t{kPage + 63}}) {
        alignas(64) static unsigned char buffer[2 * kPage];
        // The buffer is static and still holds the zeros of the previous size, so the pattern is
        // written afresh each time.
        std::memset(buffer, 0x5A, sizeof buffer);
        platform::zeroPagesUncached(buffer, bytes);
        EXPECT_TRUE(allZero(buffer, bytes)) << bytes;
        // The first byte past the range must be untouched. For a size of 0 this is the check that
        // counts, as allZero then has nothing to look at. The two-page buffer keeps this index in
        // bounds for the largest size.
        EXPECT_EQ(buffer[bytes], 0x5A) << bytes;
    }
}

TEST_F(PageBlocksTest, AdjacentFreedRunsCoalesce) {
    void* a = heap().allocPages(2);
    void* b = heap().allocPages(3);
    void* c = heap().allocPages(1);
    ASSERT_EQ(b, pagesAt(a, 2));
    ASSERT_EQ(c, pagesAt(b, 3));

    heap().freePages(a);
    heap().freePages(c);
    // b still separates the two free runs.
    const PageBlock* freeA = heap().partition().addressToBlock(a);
    ASSERT_NE(freeA, nullptr);
    EXPECT_TRUE(freeA->inFreeList());
    EXPECT_EQ(freeA->size, 2u);

    heap().freePages(b);
    const PageBlock* merged = heap().partition().addressToBlock(a);
    ASSERT_NE(merged, nullptr);
    EXPECT_TRUE(merged->inFreeList());
    // The pieces add up to 2 + 3 + 1 = 6 pages. No guard follows c, so the run may also have taken
    // in free pages above it and can be longer.
    EXPECT_GE(merged->size, 6u);
    EXPECT_EQ(heap().partition().addressToBlock(b), nullptr);  // now inside the merged run
}

TEST_F(PageBlocksTest, AlignedRequestFreesTheGapAndTheRest) {
    // Make the first free run start at an unaligned page.
    void* shift = nullptr;
    void* probe = heap().allocPages(1);
    // A probe on a 16-page boundary is kept in shift, which pushes the next free page off the
    // boundary; otherwise the probe is simply given back. Either way one of the two pointers is
    // null, so the test counts on freePages accepting null.
    if (reinterpret_cast<uintptr_t>(probe) / kPage % 16 == 0) std::swap(shift, probe);
    heap().freePages(probe);

    // The last argument is the alignment in pages, not bytes: 16 asks for an address that is a
    // multiple of 16 * kPage.
    void* page = heap().allocPages(1, GCHeap::kExpand, 16);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(page) % (16 * kPage), 0u);
    const PageBlock* taken = heap().partition().addressToBlock(page);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->size, 1u);
    EXPECT_FALSE(taken->inFreeList());
    // The pages on both sides are free again.
    const PageBlock* before = heap().partition().interiorAddressToBlock(static_cast<char*>(page) - kPage);
    const PageBlock* after = heap().partition().addressToBlock(pagesAt(page, 1));
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(before->inFreeList());
    EXPECT_TRUE(after->inFreeList());
    heap().freePages(page);
    heap().freePages(shift);
}

TEST_F(PageBlocksTest, ZeroRequestAnswersZeroedPages) {
    auto* pages = static_cast<char*>(heap().allocPages(4));
    std::memset(pages, 0x5A, 4 * kPage);
    heap().freePages(pages);
    auto* again = static_cast<char*>(heap().allocPages(4, GCHeap::kExpand | GCHeap::kZero));
    EXPECT_TRUE(allZero(again, 4 * kPage));
    heap().freePages(again);
}

TEST_F(PageBlocksTest, GrowthBySmallStepsMovesTheTableRarely) {
    // 400 expansions of one growth step each; the table grows by doubling, so it moves a handful of times.
    std::vector<void*> runs;
    size_t tablePages = heap().partition().tablePages();
    int moves = 0;
    for (int i = 0; i < 400; ++i) {
        // The runs are held until the end, so freed space cannot serve a later request and the
        // heap has to keep growing.
        runs.push_back(heap().allocPages(PagePartition::kGrowthGranule, GCHeap::kExpand));
        ASSERT_NE(runs.back(), nullptr);
        if (heap().partition().tablePages() != tablePages) {
            ++moves;
            tablePages = heap().partition().tablePages();
        }
    }
    EXPECT_GE(heap().blockTablePages(), 400 * PagePartition::kGrowthGranule);
    // Eight doublings multiply the table's size by 256, while a table enlarged by a fixed small
    // step would move far more often.
    EXPECT_LE(moves, 8);
    for (void* run : runs) heap().freePages(run);
}

TEST_F(PageBlocksTest, GrowthKeepsTheHeapContiguousAndFindsEveryRun) {
    const size_t before = heap().blockTablePages();
    void* runs[8];
    for (void*& run : runs) {
        run = heap().allocPages(100);
        ASSERT_NE(run, nullptr);
        // Writing every page shows that the whole run is committed, not just reserved.
        std::memset(run, 1, 100 * kPage);
    }
    EXPECT_GE(heap().blockTablePages(), before + 800);
    for (void* run : runs) {
        size_t pages = 0;
        void* start = nullptr;
        EXPECT_EQ(heap().allocationPages(run), 100u);
        // Page 50 lies in the middle of the run: the lookup has to work back to the run's start
        // and report its full 100 pages through the two output arguments.
        ASSERT_TRUE(heap().findHandedOutRun(pagesAt(run, 50), start, pages));
        EXPECT_EQ(start, run);
        EXPECT_EQ(pages, 100u);
    }
    for (void* run : runs) heap().freePages(run);
    // With all runs returned, what remains handed out is the heap's own table and record pages.
    EXPECT_EQ(heap().handedOutPages(), heap().partition().tablePages() + heap().partition().regionRecordPages());
}

TEST_F(PageBlocksTest, LargeRequestsGetTheirOwnRegion) {
    // Given back by freePages, or as the unzeroed pages of a dead block are, which refuses any page
    // count but the allocation's own.
    for (const bool unzeroed : {false, true}) {
        void* large = heap().allocPages(300, GCHeap::kExpand, 1);
        ASSERT_NE(large, nullptr);
        EXPECT_EQ(heap().separatelyMappedPages(), 300u);
        // A separately mapped run has no entry in the block table and is found through its region
        // record instead, so code that looks up an address must allow for a null block.
        EXPECT_EQ(heap().partition().addressToBlock(large), nullptr);
        const RegionRecord* region = heap().partition().addressToRegion(large);
        ASSERT_NE(region, nullptr);
        EXPECT_TRUE(region->isSeparatelyMapped());
        EXPECT_EQ(heap().allocationPages(large), 300u);
        std::memset(large, 7, 300 * kPage);

        if (unzeroed) {
            // The count must match the whole allocation: 299 of 300 pages is refused, and the next
            // check shows that no part of the mapping was given up.
            EXPECT_FALSE(heap().partition().freeAdjacentRuns(large, 299, true));
            EXPECT_EQ(heap().separatelyMappedPages(), 300u);
            heap().freeAdjacentRuns(large, 300);
        } else {
            heap().freePages(large);
        }
        EXPECT_EQ(heap().separatelyMappedPages(), 0u) << unzeroed;
        EXPECT_EQ(heap().partition().addressToRegion(large), nullptr) << unzeroed;
    }
}

TEST_F(PageBlocksTest, AlignedLargeRequestIsAligned) {
    void* large = heap().allocPages(256, GCHeap::kExpand, 64);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(large) % (64 * kPage), 0u);
    // Any extra space needed to reach the alignment does not count towards the allocation's size.
    EXPECT_EQ(heap().allocationPages(large), 256u);
    heap().freePages(large);
}

TEST_F(PageBlocksTest, DecommitPassReleasesFreePagesDownToTheStartSize) {
    void* runs[4];
    for (void*& run : runs) run = heap().allocPages(120);
    for (void* run : runs) heap().freePages(run);
    const size_t heapBefore = heap().heapPages();
    // Freeing 4 * 120 = 480 pages does not shrink the heap by itself; the pages stay committed
    // until a decommit pass.
    ASSERT_GT(heapBefore, 480u);

    heap().decommitPass();
    EXPECT_GT(heap().decommittedPages(), 0u);
    // heapPages counts committed pages, so it falls by exactly what the pass decommitted, while
    // the address range stays with the heap.
    EXPECT_EQ(heap().heapPages(), heapBefore - heap().decommittedPages());
    EXPECT_GE(heap().heapPages(), heap().settings().startPages);

    // Repeated passes never go below the start size.
    for (int i = 0; i < 4; ++i) heap().decommitPass();
    EXPECT_GE(heap().heapPages(), heap().settings().startPages);
}

TEST_F(PageBlocksTest, HeapAtItsStartSizeDecommitsNothing) {
    heap().decommitPass();
    EXPECT_EQ(heap().decommittedPages(), 0u);
}

TEST_F(PageBlocksTest, DecommittedRunsStayApartFromCommittedNeighbours) {
    void* runs[4];
    for (void*& run : runs) run = heap().allocPages(120);
    for (void* run : runs) heap().freePages(run);
    heap().decommitPass();
    ASSERT_GT(heap().decommittedPages(), 0u);

    // Every free run is uniformly committed or decommitted, and no two free committed runs touch.
    const PagePartition& partition = heap().partition();
    const PageBlock* blocks = partition.blocks();
    // The loop header has no step: the body moves on by a whole run, or by one entry where no run
    // starts. The blocks pointer stays good because nothing in the loop allocates, which could
    // move the table.
    for (size_t i = 0; i < partition.blockCount();) {
        const PageBlock& run = blocks[i];
        if (!run.isRun()) {
            ++i;
            continue;
        }
        const size_t next = i + run.size;
        // The bound comes first, as the last run ends at blockCount and has no entry after it. A
        // neighbour that is handed out or decommitted is allowed to touch.
        if (next < partition.blockCount() && run.inFreeList() && run.committed) {
            const PageBlock& after = blocks[next];
            EXPECT_FALSE(after.isRun() && after.inFreeList() && after.committed) << "uncoalesced runs at " << i;
        }
        i = next;
    }
}

TEST_F(PageBlocksTest, RecommitLowersTheDecommittedCountByItsDecommittedPages) {
    void* runs[4];
    for (void*& run : runs) run = heap().allocPages(120);
    for (void* run : runs) heap().freePages(run);
    heap().decommitPass();
    const size_t decommitted = heap().decommittedPages();
    ASSERT_GT(decommitted, 0u);

    // Take everything that is free: the committed runs first, then the decommitted ones.
    const size_t free = heap().heapPages() + decommitted - heap().handedOutPages();
    // Flags of 0 leave out kExpand, so the request has to be met from the free runs the heap
    // already has. The cap at 255 stays below the 300 pages that get a region of their own in an
    // earlier test.
    auto* all = static_cast<char*>(heap().allocPages(free > 255 ? 255 : free, 0));
    ASSERT_NE(all, nullptr);
    EXPECT_LT(heap().decommittedPages(), decommitted);
    // Zero is expected without kZero: the runs were zeroed when freed, and decommitted pages read
    // as zero once committed again.
    EXPECT_TRUE(allZero(all, 4 * kPage));
    std::memset(all, 3, (free > 255 ? 255 : free) * kPage);  // the memory is writable
    heap().freePages(all);
}

TEST_F(PageBlocksTest, VerboseDumpShowsEveryRegion) {
    heap().settings().verboseLog = true;
    void* page = heap().allocPages(1);
    ::testing::internal::CaptureStdout();
    heap().dumpHeap();
    const std::string dump = ::testing::internal::GetCapturedStdout();
    // Switched off before the page is given back, so that later heap calls log nothing.
    heap().settings().verboseLog = false;
    heap().freePages(page);
    EXPECT_NE(dump.find("Heap representation format: \n"), std::string::npos);
    EXPECT_NE(dump.find("PARTITION 0\n"), std::string::npos);
    EXPECT_NE(dump.find("bytes reserved\n"), std::string::npos);
    EXPECT_NE(dump.find("Total heap reservation: "), std::string::npos);
    // The table, the record page and our page, then free committed pages, then the reserve.
    EXPECT_NE(dump.find("\n1110000"), std::string::npos) << dump.substr(0, 300);
    EXPECT_NE(dump.find("0000----"), std::string::npos);
}

TEST_F(PageBlocksTest, QuietHeapLogsNothing) {
    ::testing::internal::CaptureStdout();
    // 500 pages are more than the 300 that get their own mapping, so the silence covers mapping
    // and unmapping a region as well as the decommit pass and the dump.
    void* run = heap().allocPages(500);
    heap().freePages(run);
    heap().decommitPass();
    heap().dumpHeap();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

using PageBlocksDeathTest = PageBlocksTest;

TEST_F(PageBlocksDeathTest, FreeingAnAddressTheHeapDidNotHandOutStops) {
    // In this style the child process runs the test again from its start up to the statement under
    // test, so the heap and the page exist there too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    void* page = heap().allocPages(2);
    // The heap's log goes to standard output; without an entry frame the abort ends the process.
    EXPECT_EXIT(heap().freePages(pagesAt(page, 1)), ::testing::KilledBySignal(SIGABRT), "");
    // The abort above happened in the child, so in this process the run is still handed out and
    // can be freed normally. The second free of the same address then meets a run that is already
    // free.
    heap().freePages(page);
    EXPECT_EXIT(heap().freePages(page), ::testing::KilledBySignal(SIGABRT), "");
}

}  // namespace
}  // namespace pelgc
