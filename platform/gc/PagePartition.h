#pragma once

#include <atomic>
#include <cstddef>

#include "platform/gc/PageBlock.h"
#include "platform/gc/RegionRecord.h"

namespace pelgc {

class GCHeap;

// The heap's page partition: the block table of page descriptors that covers every page the heap
// owns, 30 size-segregated free lists, the reserved address-space regions, growth and the
// decommit walk. Every operation runs with the heap lock held.
//
// Invariant: every page of the block table is in exactly one run; a run is handed out (no list
// links), free and committed, or free and decommitted. Committed and decommitted neighbours are
// never merged by coalescing.
class PagePartition {
public:
    static constexpr int kFreeListCount = 30;
    static constexpr size_t kSeparateMappingPages = 256;
    static constexpr size_t kGrowthGranule = 32;
    static constexpr size_t kRegionReserveBytes = size_t{16} << 20;

    // Failure codes of expand.
    static constexpr int kNoAddressSpace = 1;
    static constexpr int kCommitInRegionFailed = 3;
    static constexpr int kCommitRemainingReserveFailed = 4;
    static constexpr int kCommitExtensionFailed = 5;
    static constexpr int kCommitNewRegionFailed = 6;
    static constexpr int kHardLimit = 7;

    explicit PagePartition(GCHeap* heap);
    PagePartition(const PagePartition&) = delete;
    PagePartition& operator=(const PagePartition&) = delete;

    // First-fit search of the free lists (no growth). zero is withdrawn for runs known clean.
    [[nodiscard]] PageBlock* allocBlock(size_t pages, bool& zero, size_t alignment);
    // Search, then growth or a separately mapped allocation when expand is allowed. Counts the
    // pages as handed out.
    [[nodiscard]] void* allocPages(size_t pages, bool expand, bool& zero, size_t alignment);
    // Zeroes and returns a run, or releases a separately mapped allocation. False when the
    // address is not the start of a handed-out run.
    [[nodiscard]] bool freePages(void* address);
    // Returns the handed-out runs that together cover `pages` pages from address, as freePages would
    // one by one, but runs that are neighbours in the table go back merged, so the free lists change
    // once per stretch; a separately mapped allocation of exactly `pages` pages is released. `dirty`
    // says the pages may hold non-zero bytes (a zeroed request that takes them zeroes them); false
    // says the caller has zeroed them. False, with nothing freed, when the range is not made of
    // handed-out runs.
    [[nodiscard]] bool freeAdjacentRuns(void* address, size_t pages, bool dirty);
    // Grows the heap by at least `pages` pages (a multiple of 32).
    [[nodiscard]] bool expand(size_t pages, int& failureCode);
    // Decommits free committed runs until `target` pages are decommitted or none is left.
    void decommit(size_t target);
    // Unmaps every region.
    void releaseAll();

    [[nodiscard]] PageBlock* addressToBlock(const void* address) const;
    [[nodiscard]] PageBlock* interiorAddressToBlock(const void* address) const;
    [[nodiscard]] RegionRecord* addressToRegion(const void* address) const;
    // Page count of a separately mapped allocation starting at address (0 when it is none).
    [[nodiscard]] size_t separatelyMappedPagesAt(const void* address) const;

    // Logs the regions (when log is true) and answers the total bytes reserved.
    size_t dumpRegions(bool log) const;
    // Calls visit(base, pages) for every handed-out run except the block table's own run.
    template <typename Visit>
    void forEachHandedOutRun(Visit&& visit) const {
        for (size_t i = 0; i < blockCount_;) {
            const PageBlock& block = blocks_[i];
            if (!block.isRun()) {
                ++i;
                continue;
            }
            if (!block.inFreeList() && &block != tableRun()) visit(block.baseAddr, block.size);
            i += block.size;
        }
    }

    [[nodiscard]] size_t blockTablePages() const { return blockTablePages_; }
    [[nodiscard]] size_t decommittedPages() const { return decommittedPages_; }
    // Pages given back to the system and pages committed again after that, since the start.
    [[nodiscard]] size_t pagesDecommittedInAll() const { return pagesDecommittedInAll_; }
    [[nodiscard]] size_t pagesRecommittedInAll() const { return pagesRecommittedInAll_; }
    [[nodiscard]] size_t separatelyMappedPages() const { return separatelyMappedPages_; }
    [[nodiscard]] size_t handedOutPages() const { return handedOutPages_; }
    [[nodiscard]] size_t regionRecordPages() const { return regionRecordPages_; }
    [[nodiscard]] size_t tablePages() const;
    [[nodiscard]] size_t blockCount() const { return blockCount_; }
    [[nodiscard]] const PageBlock* blocks() const { return blocks_; }

    // Index of the free list that holds runs of `pages` pages.
    [[nodiscard]] static int freeListIndex(size_t pages);

private:
    [[nodiscard]] size_t indexOf(const PageBlock* block) const { return static_cast<size_t>(block - blocks_); }
    [[nodiscard]] PageBlock* runAfter(PageBlock* block) const;
    [[nodiscard]] PageBlock* runBefore(PageBlock* block) const;
    [[nodiscard]] const PageBlock* tableRun() const;
    [[nodiscard]] static size_t alignmentGap(const void* address, size_t alignment);
    [[nodiscard]] size_t expansionPages(size_t askPages, bool needRecordPage, size_t& newTablePages) const;
    void mergeDecommittedNeighbours(PageBlock*& block);
    void setFollowingSizePrevious(PageBlock* block);
    static void clearDescriptor(PageBlock* block);

    void addToFreeList(PageBlock* block);
    void addDecommittedToLargestList(PageBlock* block);
    static void unlink(PageBlock* block);
    void split(PageBlock* block, size_t pages);
    // Gives a run back to the lists, merging it with free committed neighbours. `dirty` is the run's own
    // flag; the merged run is dirty when any piece of it was.
    void coalesceAndFree(PageBlock* block, bool dirty);
    [[nodiscard]] PageBlock* takeRun(PageBlock* block, size_t pages, size_t gap, bool& zero);
    [[nodiscard]] PageBlock* findSeed(PageBlock* decommitted, size_t pages, size_t alignment) const;
    [[nodiscard]] PageBlock* recommitSeed(PageBlock* start, size_t pages, size_t alignment);

    [[nodiscard]] void* allocSeparately(size_t pages, size_t alignment);
    // Releases the separately mapped allocation that starts at address and, unless `pages` is
    // kAnyPageCount, holds exactly that many pages; false when there is none.
    static constexpr size_t kAnyPageCount = 0;
    [[nodiscard]] bool freeSeparatelyMapped(void* address, size_t pages);
    void freeSeparately(RegionRecord* region, void* address);

    // Region record supply.
    [[nodiscard]] bool recordSlotAvailable() const;
    [[nodiscard]] bool ensureRecordAvailable(bool mayGrow);
    [[nodiscard]] RegionRecord* newRecord(char* base, char* reserveTop, char* commitTop, size_t firstIndex);
    void releaseRecord(RegionRecord* record);
    void carveRecordPage(PageBlock* onePageRun);
    [[nodiscard]] RegionRecord* newestTableRegion() const;


    GCHeap* heap_;
    RegionRecord* freeRecords_ = nullptr;
    RegionRecord* nextRecordSlot_ = nullptr;
    RegionRecord* regions_ = nullptr;
    PageBlock* blocks_ = nullptr;
    size_t blockCount_ = 0;
    // Page counts: changed under the heap lock, read without it by other threads' pressure checks.
    std::atomic<size_t> decommittedPages_ = 0;
    size_t regionRecordPages_ = 0;
    PageBlock freeLists_[kFreeListCount];
    std::atomic<size_t> separatelyMappedPages_ = 0;
    std::atomic<size_t> handedOutPages_ = 0;
    std::atomic<size_t> blockTablePages_ = 0;
    size_t tableRunIndex_ = 0;
    size_t pagesDecommittedInAll_ = 0;
    size_t pagesRecommittedInAll_ = 0;
};

}  // namespace pelgc
