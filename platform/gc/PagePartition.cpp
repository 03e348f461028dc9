/*
 * Divides the heap's memory into runs of 4 KB pages, described by a table with one descriptor per
 * page, and hands runs out and takes them back. A request goes to allocBlock, which searches the
 * free lists; if nothing fits, expand commits more memory, moving the table when it is full, or
 * allocSeparately maps a very large run outside the table. Freed runs merge with free neighbours,
 * and decommit returns the memory of free runs to the system until recommitSeed needs it again. A
 * run that is on no free list counts as handed out, so merges leave it alone while a method works
 * on it.
 */
#include "platform/gc/PagePartition.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gc/AddressHint.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCLog.h"
#include "platform/os/VirtualMemory.h"

namespace pelgc {

namespace {

constexpr size_t kPage = GCHeap::kPageSize;
constexpr size_t kLargestRegionPagesForFullReserve = 4095;
// Lists 0 to 14 hold one size each, 1 to 15 pages, so they need no ordering. List 15 is the first
// to mix sizes, 16 to 23 pages.
constexpr size_t kSmallestFixedList = 15;

size_t pagesFor(size_t bytes) { return (bytes + kPage - 1) / kPage; }
size_t roundUpToGranule(size_t pages) {
    return (pages + PagePartition::kGrowthGranule - 1) / PagePartition::kGrowthGranule * PagePartition::kGrowthGranule;
}

void insertBefore(PageBlock* position, PageBlock* block) {
    block->next = position;
    block->prev = position->prev;
    position->prev->next = block;
    position->prev = block;
}

}  // namespace

PagePartition::PagePartition(GCHeap* heap) : heap_(heap) {
    for (PageBlock& head : freeLists_) {
        // An empty list is a head linked to itself. Insertion and removal then need no null
        // checks, and a linked run has a non-null prev, which is what inFreeList tests.
        head = PageBlock{nullptr, 0, 0, &head, &head, true, true, nullptr};
    }
}

// Needs at least 1 page, as 0 would give index -1. Sizes 1 to 15 have a list of their own, then
// come steps of eight: 16 to 23 pages share list 15, 24 to 31 list 16, and 120 to 127 list 28.
// From 128 pages up, runs share the last list.
int PagePartition::freeListIndex(size_t pages) {
    if (pages <= 16) return static_cast<int>(pages) - 1;
    if (pages < 128) return static_cast<int>(pages >> 3) + 13;
    return kFreeListCount - 1;
}

// Pages to skip from the address to the next multiple of `alignment`, which counts pages and must
// not be 0. Page 5 with alignment 4 gives 3; page 8 gives 0, thanks to the outer modulo.
size_t PagePartition::alignmentGap(const void* address, size_t alignment) {
    const size_t page = reinterpret_cast<uintptr_t>(address) / kPage;
    return (alignment - page % alignment) % alignment;
}

size_t PagePartition::tablePages() const { return blocks_ ? tableRun()->size : 0; }

const PageBlock* PagePartition::tableRun() const { return blocks_ ? &blocks_[tableRunIndex_] : nullptr; }

// ---- Descriptor arithmetic -----------------------------------------------------------------------

PageBlock* PagePartition::runAfter(PageBlock* block) const {
    // After the last run of a stretch this is the terminator, whose size of 0 makes isRun false
    // and so stops a merge.
    const size_t index = indexOf(block) + block->size;
    return index < blockCount_ ? &blocks_[index] : nullptr;
}

PageBlock* PagePartition::runBefore(PageBlock* block) const {
    const size_t index = indexOf(block);
    // A sizePrevious of 0 marks the table's first run. The run after an inner terminator has 1
    // there, which leads back to the terminator and so keeps merges from crossing the gap in the
    // address space.
    if (block->sizePrevious == 0 || block->sizePrevious > index) return nullptr;
    return &blocks_[index - block->sizePrevious];
}

void PagePartition::clearDescriptor(PageBlock* block) { std::memset(static_cast<void*>(block), 0, sizeof(PageBlock)); }

void PagePartition::setFollowingSizePrevious(PageBlock* block) {
    if (PageBlock* following = runAfter(block)) following->sizePrevious = block->size;
}

void PagePartition::unlink(PageBlock* block) {
    block->prev->next = block->next;
    block->next->prev = block->prev;
    block->prev = block->next = nullptr;
}

void PagePartition::addToFreeList(PageBlock* block) {
    const int list = freeListIndex(block->size);
    PageBlock* head = &freeLists_[list];
    if (static_cast<size_t>(list) < kSmallestFixedList) {
        insertBefore(head, block);  // one size per list: append at the tail
        return;
    }
    PageBlock* position = head->next;
    while (position != head && position->size < block->size) position = position->next;
    insertBefore(position, block);
}

void PagePartition::addDecommittedToLargestList(PageBlock* block) {
    // A run from decommit or from a failed recommit goes here whatever its size, so a search
    // starting at any list reaches it. It is placed behind the committed runs met on the way and
    // behind smaller decommitted ones.
    PageBlock* head = &freeLists_[kFreeListCount - 1];
    PageBlock* position = head->next;
    while (position != head && (position->committed || position->size < block->size)) position = position->next;
    insertBefore(position, block);
}

void PagePartition::split(PageBlock* block, size_t pages) {
    // The rest's first page gets a full descriptor. `pages` must lie between 1 and size - 1, and
    // the block must be off its list, since the list depends on the size changed here. Both parts
    // come out unlinked, so the caller has to free or keep each of them.
    PageBlock* rest = block + pages;
    *rest = PageBlock{block->baseAddr + pages * kPage, block->size - pages, pages, nullptr, nullptr,
                      block->committed, block->dirty, nullptr};
    block->size = pages;
    setFollowingSizePrevious(rest);
}

void PagePartition::coalesceAndFree(PageBlock* block, bool dirty) {
    // A run has one committed flag for its pages, so a decommitted run is linked without merging.
    // Freeing 2 pages between free committed runs of 3 and 5 leaves one run of 10 under the first
    // descriptor, and the other two descriptors are zeroed into continuations.
    if (block->committed) {
        // Merge into a free committed run before it.
        PageBlock* before = runBefore(block);
        if (before && before->isRun() && before->inFreeList() && before->committed) {
            unlink(before);
            dirty |= before->dirty;
            before->size += block->size;
            clearDescriptor(block);
            block = before;
        }
        // Absorb a free committed run after it.
        PageBlock* after = runAfter(block);
        if (after && after->isRun() && after->inFreeList() && after->committed) {
            unlink(after);
            dirty |= after->dirty;
            block->size += after->size;
            clearDescriptor(after);
        }
    }
    // The run, merged or not, goes on its free list and tells the run after it its size. Its flag is the
    // freed run's own, or-ed with the merged neighbours' flags: what a handed-out run carried from the
    // list it came from says nothing about its pages now.
    setFollowingSizePrevious(block);
    block->dirty = dirty;
    addToFreeList(block);
}

// ---- Search --------------------------------------------------------------------------------------

PageBlock* PagePartition::takeRun(PageBlock* block, size_t pages, size_t gap, bool& zero) {
    if (block->inFreeList()) unlink(block);
    // A run of 10 at page 5, asked for 4 pages with alignment 4, has a gap of 3: pages 5 to 7 are
    // freed, 8 to 11 are handed out and 12 to 14 are freed. The aligned part is unlinked
    // meanwhile, so freeing its neighbours does not merge it back.
    if (gap != 0) {
        PageBlock* aligned = block + gap;
        split(block, gap);
        coalesceAndFree(block, block->dirty);
        block = aligned;
    }
    if (block->size > pages) {
        split(block, pages);
        PageBlock* rest = block + pages;
        coalesceAndFree(rest, rest->dirty);
    }
    // `zero` comes in as the wish for zeroed pages and goes out as whether they still have to be
    // cleared. A dirty run leaves it as it was.
    if (!block->dirty) zero = false;
    return block;
}

// Looks for a row of adjacent free runs, committed or not, that includes the decommitted one and
// covers the request, and returns the row's first run, or null. For 8 pages without alignment, a
// decommitted run of 4 with a free 3 before it and a free 2 after it covers 9, so the run of 3 is
// returned. The gap is recomputed as the start moves, because it depends on the start address.
PageBlock* PagePartition::findSeed(PageBlock* decommitted, size_t pages, size_t alignment) const {
    // Extend backwards over free runs while short of the request, then forwards until covered.
    PageBlock* start = decommitted;
    size_t total = decommitted->size;
    while (total < pages + alignmentGap(start->baseAddr, alignment)) {
        PageBlock* before = runBefore(start);
        if (!before || !before->isRun() || !before->inFreeList()) break;
        start = before;
        total += before->size;
    }
    PageBlock* cursor = runAfter(decommitted);
    while (total < pages + alignmentGap(start->baseAddr, alignment)) {
        if (!cursor || !cursor->isRun() || !cursor->inFreeList()) return nullptr;
        total += cursor->size;
        cursor = runAfter(cursor);
    }
    return start;
}

// Merges the row found by findSeed into one committed run and leaves it unlinked for takeRun. The
// runs must not have changed since findSeed, because the loop below follows runAfter without
// testing what it finds. Null means the commit failed.
PageBlock* PagePartition::recommitSeed(PageBlock* start, size_t pages, size_t alignment) {
    const size_t needed = pages + alignmentGap(start->baseAddr, alignment);
    unlink(start);
    size_t decommittedInRun = start->committed ? 0 : start->size;
    bool dirty = start->committed && start->dirty;

    if (start->size >= needed) {
        // Recommit only what is needed of a large run; the rest stays decommitted.
        if (start->size > needed && start->size > kGrowthGranule) {
            split(start, needed);
            coalesceAndFree(start + needed, false);
            decommittedInRun = needed;
        }
    } else {
        while (start->size < needed) {
            PageBlock* next = runAfter(start);
            unlink(next);
            const size_t wanted = needed - start->size;
            // If 10 pages are missing and the next run has 200 decommitted ones, 10 are merged and
            // 190 stay decommitted, provided the two runs together exceed the granule. Below that,
            // the whole run is recommitted and takeRun frees the surplus.
            if (!next->committed && next->size > wanted && start->size + next->size > kGrowthGranule) {
                split(next, wanted);
                coalesceAndFree(next + wanted, false);
            }
            if (next->committed) {
                dirty |= next->dirty;
            } else {
                decommittedInRun += next->size;
            }
            start->size += next->size;
            clearDescriptor(next);
        }
        setFollowingSizePrevious(start);
    }

    if (!platform::commitPages(start->baseAddr, start->size * kPage)) {
        // Leave the whole range uniformly decommitted so that the counters stay exact.
        (void)platform::decommitPages(start->baseAddr, start->size * kPage);
        // The part that had been committed is now decommitted as well: with 3 committed and 4
        // decommitted pages in the row, the counter rises by 3.
        decommittedPages_ += start->size - decommittedInRun;
        start->committed = false;
        start->dirty = false;
        addDecommittedToLargestList(start);
        return nullptr;
    }
    if (heap_->verbose()) {
        gcLog("recommitted %d pages\n", static_cast<int>(start->size));
        (void)dumpRegions(true);
    }
    decommittedPages_ -= decommittedInRun;
    pagesRecommittedInAll_ += decommittedInRun;
    start->committed = true;
    start->dirty = dirty;
    return start;
}

PageBlock* PagePartition::allocBlock(size_t pages, bool& zero, size_t alignment) {
    PageBlock* seed = nullptr;
    // Starts at the list of the requested size and goes up. A committed run that fits is taken at
    // once. The first decommitted run that can be extended to a fit is kept as a fallback and used
    // after the whole search, because recommitting alters the lists being walked.
    for (int list = freeListIndex(pages); list < kFreeListCount; ++list) {
        PageBlock* head = &freeLists_[list];
        for (PageBlock* block = head->next; block != head; block = block->next) {
            const size_t gap = alignmentGap(block->baseAddr, alignment);
            if (block->committed) {
                if (block->size >= pages + gap) return takeRun(block, pages, gap, zero);
            } else if (!seed) {
                seed = findSeed(block, pages, alignment);
            }
        }
    }
    if (!seed) return nullptr;
    PageBlock* merged = recommitSeed(seed, pages, alignment);
    if (!merged) return nullptr;
    return takeRun(merged, pages, alignmentGap(merged->baseAddr, alignment), zero);
}

// ---- Placement with growth -------------------------------------------------------------------

void* PagePartition::allocPages(size_t pages, bool expand, bool& zero, size_t alignment) {
    // A free run that fits.
    PageBlock* block = allocBlock(pages, zero, alignment);
    if (!block) {
        // No free run fits: without permission to grow, the request fails.
        if (!expand) return nullptr;

        // Growth that would pass a limit first asks the listeners for memory.
        const GCHeapSettings& settings = heap_->settings();
        size_t projected = pages + heap_->pressurePages();
        // With a hard limit of 1000 pages and a pressure of 990, a request for 20 projects 1010
        // and starts the pass. A soft limit of 0 means there is none, and exceeding the soft limit
        // alone does not refuse the request.
        if (projected > settings.hardLimitPages || (settings.softLimitPages != 0 && projected > settings.softLimitPages)) {
            heap_->freeMemoryPassLocked(pages);
            projected = pages + heap_->pressurePages();
            if (projected > settings.hardLimitPages) return nullptr;
        }

        // Very large runs get address space of their own.
        if (pages >= kSeparateMappingPages) {
            void* start = allocSeparately(pages, alignment);
            if (!start) return nullptr;
            handedOutPages_ += pages;
            zero = false;  // fresh mappings read as zero
            return start;
        }

        // Grow (with room for the alignment gap) and search again.
        int failureCode = 0;
        (void)this->expand(pages + alignment - 1, failureCode);
        block = allocBlock(pages, zero, alignment);
        if (!block) return nullptr;
    }
    handedOutPages_ += block->size;
    return block->baseAddr;
}

void* PagePartition::allocSeparately(size_t pages, size_t alignment) {
    // A record for the new region must be available.
    if (!ensureRecordAvailable(true)) return nullptr;

    // Reserve; when the placement is not aligned, reserve enough to align inside and give the
    // slack on both sides back, so that the region holds exactly the run.
    const size_t bytes = pages * kPage;
    char* start = static_cast<char*>(platform::reservePagesNear(heapAddressHint(), bytes));
    if (!start) return nullptr;
    if (alignmentGap(start, alignment) != 0) {
        (void)platform::releasePages(start, bytes);
        // These spare pages are enough for any placement: a base at page 6 with alignment 4 gives
        // back 2 pages below the run and 1 above it.
        const size_t reserved = (pages + alignment - 1) * kPage;
        char* base = static_cast<char*>(platform::reservePagesNear(heapAddressHint(), reserved));
        if (!base) return nullptr;
        start = base + alignmentGap(base, alignment) * kPage;
        if (start > base) (void)platform::releasePages(base, static_cast<size_t>(start - base));
        char* reserveEnd = base + reserved;
        if (reserveEnd > start + bytes) (void)platform::releasePages(start + bytes, static_cast<size_t>(reserveEnd - (start + bytes)));
    }

    // Commit the whole run.
    if (!platform::commitPages(start, bytes)) {
        (void)platform::releasePages(start, bytes);
        return nullptr;
    }

    // Record the region and count its pages.
    (void)newRecord(start, start + bytes, start + bytes, RegionRecord::kNoTableIndex);
    // The region is recorded with commitTop equal to reserveTop and without a table index, so the
    // descriptor lookups return null for it and freeing works from the record alone.
    separatelyMappedPages_ += pages;
    heap_->updatePeakLocked();
    return start;
}

// ---- Freeing -------------------------------------------------------------------------------------

bool PagePartition::freePages(void* address) {
    // Accepts the first page of a handed-out run or the base of a separate mapping. For other
    // addresses, and for a run that is already free, the result is false and nothing changes.
    PageBlock* block = addressToBlock(address);
    if (!block) return freeSeparatelyMapped(address, kAnyPageCount);
    if (block->inFreeList()) return false;

    // The pages are zeroed now, so the run goes back known clean.
    platform::zeroFreedPages(block->baseAddr, block->size * kPage);
    return freeAdjacentRuns(block->baseAddr, block->size, false);
}

bool PagePartition::freeAdjacentRuns(void* address, size_t pages, bool dirty) {
    char* const start = static_cast<char*>(address);
    if (!addressToBlock(start)) return freeSeparatelyMapped(address, pages);
    // The whole range is checked before anything is changed: handed-out runs must cover it
    // exactly. With runs of 2 and 4, freeing 6 pages works, while freeing 5 returns false, since
    // the second run is longer than the 3 pages left.
    for (size_t covered = 0; covered < pages;) {
        const PageBlock* run = addressToBlock(start + covered * kPage);
        if (!run || run->inFreeList() || run->size > pages - covered) return false;
        covered += run->size;
    }
    handedOutPages_ -= pages;
    PageBlock* stretch = nullptr;
    for (size_t covered = 0; covered < pages;) {
        PageBlock* run = addressToBlock(start + covered * kPage);
        covered += run->size;
        // Joining the runs first means one merge with the neighbours and one list insertion. If a
        // run follows in memory but not in the table, the stretch so far is freed and a new one
        // starts.
        if (stretch && run == stretch + stretch->size) {
            stretch->size += run->size;
            clearDescriptor(run);
            continue;
        }
        if (stretch) coalesceAndFree(stretch, dirty);
        stretch = run;
    }
    if (stretch) coalesceAndFree(stretch, dirty);
    return true;
}

bool PagePartition::freeSeparatelyMapped(void* address, size_t pages) {
    RegionRecord* region = addressToRegion(address);
    if (!region || !region->isSeparatelyMapped() || address != region->baseAddr) return false;
    if (pages != kAnyPageCount && static_cast<size_t>(region->commitTop - region->baseAddr) / kPage != pages) return false;
    freeSeparately(region, address);
    return true;
}

void PagePartition::freeSeparately(RegionRecord* region, void* address) {
    const size_t pages = static_cast<size_t>(region->commitTop - static_cast<char*>(address)) / kPage;
    handedOutPages_ -= pages;
    separatelyMappedPages_ -= pages;
    if (heap_->verbose()) {
        gcLog("unreserved region 0x%p - 0x%p (commitTop: %p)\n", static_cast<void*>(region->baseAddr),
              static_cast<void*>(region->reserveTop), static_cast<void*>(region->commitTop));
    }
    (void)platform::releasePages(region->baseAddr, static_cast<size_t>(region->reserveTop - region->baseAddr));
    // Walking the links instead of the records unhooks the list's head and an inner record the
    // same way. The record itself lies in a page of a table region, so it is still readable after
    // the unmapping.
    for (RegionRecord** link = &regions_; *link; link = &(*link)->next) {
        if (*link != region) continue;
        *link = region->next;
        break;
    }
    releaseRecord(region);
    if (heap_->verbose()) (void)dumpRegions(true);
}

// ---- Region records ------------------------------------------------------------------------------

bool PagePartition::recordSlotAvailable() const { return freeRecords_ || nextRecordSlot_; }

bool PagePartition::ensureRecordAvailable(bool mayGrow) {
    if (recordSlotAvailable()) return true;
    bool zero = false;
    if (PageBlock* page = allocBlock(1, zero, 1)) {
        handedOutPages_ += 1;
        carveRecordPage(page);
        return true;
    }
    int failureCode = 0;
    return mayGrow && expand(1, failureCode) && recordSlotAvailable();
}

void PagePartition::carveRecordPage(PageBlock* onePageRun) {
    regionRecordPages_ += 1;
    // Called when no slot is left, so overwriting nextRecordSlot_ loses none. The callers count
    // the page as handed out.
    nextRecordSlot_ = reinterpret_cast<RegionRecord*>(onePageRun->baseAddr);
}

RegionRecord* PagePartition::newRecord(char* base, char* reserveTop, char* commitTop, size_t firstIndex) {
    RegionRecord* record = freeRecords_;
    if (record) {
        freeRecords_ = record->next;
    } else {
        record = nextRecordSlot_;
        char* following = reinterpret_cast<char*>(record + 1);
        const uintptr_t pageEnd = (reinterpret_cast<uintptr_t>(record) & ~(kPage - 1)) + kPage;
        nextRecordSlot_ = pageEnd - reinterpret_cast<uintptr_t>(following) < sizeof(RegionRecord)
                              ? nullptr
                              : reinterpret_cast<RegionRecord*>(following);
    }
    *record = RegionRecord{regions_, base, reserveTop, commitTop, firstIndex};
    regions_ = record;
    return record;
}

void PagePartition::releaseRecord(RegionRecord* record) {
    record->next = freeRecords_;
    freeRecords_ = record;
}

RegionRecord* PagePartition::newestTableRegion() const {
    // newRecord pushes at the front, so the first table region met is the newest. Growing just
    // that one adds descriptors at the end of the table in step with its pages, which the index
    // arithmetic of addressToBlock depends on.
    for (RegionRecord* region = regions_; region; region = region->next) {
        if (!region->isSeparatelyMapped()) return region;
    }
    return nullptr;
}

// ---- Growth --------------------------------------------------------------------------------------

size_t PagePartition::expansionPages(size_t askPages, bool needRecordPage, size_t& newTablePages) const {
    size_t pages = roundUpToGranule(std::max<size_t>(askPages, 1));
    const size_t recordPage = needRecordPage ? 1 : 0;
    // Left at 0, this tells expand that the table stays where it is. A descriptor takes 56 bytes,
    // so a table page holds 73 of them, and 200 descriptors need 3 pages.
    newTablePages = 0;
    if (!blocks_) {
        // The first table and record page come out of the first expansion as they are.
        newTablePages = pagesFor((pages + 1 + recordPage) * sizeof(PageBlock));
        return pages;
    }
    if (pagesFor((blockCount_ + 1 + recordPage + pages) * sizeof(PageBlock)) <= tableRun()->size) {
        return roundUpToGranule(askPages + recordPage);
    }
    // The table moves into the new memory: grow the request until it also holds the new table. The new
    // table has room for at least twice the descriptors it holds now, so that a heap growing by small
    // steps moves (and copies) its table a logarithmic number of times, not once every few steps.
    for (;;) {
        const size_t descriptors = std::max(blockCount_ + 1 + recordPage + pages, 2 * blockCount_);
        // With 1000 descriptors in use the new table is sized for at least 2000, which is 112000
        // bytes or 28 pages.
        newTablePages = pagesFor(descriptors * sizeof(PageBlock));
        const size_t grown = roundUpToGranule(askPages + newTablePages + recordPage);
        // More table pages are also more pages to describe, so the sum is repeated until the
        // rounded total stops rising.
        if (grown <= pages) return pages;
        pages = grown;
    }
}

// Adds committed pages at the end of the table: inside the newest region's reserve (a), across its
// end into a reservation right above it (b), or in a new region (c). Until the memory is
// committed, the table, the records and the counters are unchanged, so a failing return leaves
// them as they were and sets failureCode.
bool PagePartition::expand(size_t askPages, int& failureCode) {
    // The pages to add: the request rounded up, plus a new block table and a record page when needed.
    const bool needRecordPage = !recordSlotAvailable();
    size_t newTablePages = 0;
    const size_t pages = expansionPages(askPages, needRecordPage, newTablePages);
    const bool moveTable = newTablePages != 0;
    const size_t bytes = pages * kPage;

    // Growth past the hard limit fails.
    if (heap_->pressurePages() + pages > heap_->settings().hardLimitPages) {
        failureCode = kHardLimit;
        return false;
    }

    // Address space, preferring the newest region and then the space right above it.
    char* newBase = nullptr;
    char* reservedBase = nullptr;
    size_t reservedBytes = 0;
    size_t committedBytes = 0;
    size_t pagesInOldRegion = 0;
    RegionRecord* newest = newestTableRegion();
    if (newest && static_cast<size_t>(newest->reserveTop - newest->commitTop) >= bytes) {
        // a
        if (!platform::commitPages(newest->commitTop, bytes)) {
            failureCode = kCommitInRegionFailed;
            return false;
        }
        newBase = newest->commitTop;
        newest->commitTop += bytes;
    } else {
        if (newest) {
            // b
            const size_t remaining = static_cast<size_t>(newest->reserveTop - newest->commitTop);
            const size_t missing = bytes - remaining;
            const size_t extensionBytes = pages <= kLargestRegionPagesForFullReserve ? kRegionReserveBytes : missing;
            if (char* extension = static_cast<char*>(platform::reservePages(newest->reserveTop, extensionBytes))) {
                if (remaining != 0 && !platform::commitPages(newest->commitTop, remaining)) {
                    (void)platform::releasePages(extension, extensionBytes);
                    failureCode = kCommitRemainingReserveFailed;
                    return false;
                }
                if (!platform::commitPages(extension, missing)) {
                    // Undone so that commitTop, which has not moved yet, still marks the end of
                    // the committed pages.
                    if (remaining != 0) (void)platform::decommitPages(newest->commitTop, remaining);
                    (void)platform::releasePages(extension, extensionBytes);
                    failureCode = kCommitExtensionFailed;
                    return false;
                }
                newBase = newest->commitTop;
                // The new run begins in the old region and goes on in the extension. If a growth
                // of 64 pages finds 20 left in the region, 44 come from the extension, whose
                // record then starts 20 descriptors after newIndex.
                pagesInOldRegion = remaining / kPage;
                newest->commitTop = newest->reserveTop;
                reservedBase = extension;
                reservedBytes = extensionBytes;
                committedBytes = missing;
            }
        }
        if (!newBase) {
            // c
            reservedBytes = pages <= kLargestRegionPagesForFullReserve ? kRegionReserveBytes : bytes;
            reservedBase = static_cast<char*>(platform::reservePagesNear(heapAddressHint(), reservedBytes));
            if (!reservedBase && reservedBytes != bytes) {
                reservedBytes = bytes;
                reservedBase = static_cast<char*>(platform::reservePagesNear(heapAddressHint(), bytes));
            }
            if (!reservedBase) {
                failureCode = kNoAddressSpace;
                return false;
            }
            if (!platform::commitPages(reservedBase, bytes)) {
                (void)platform::releasePages(reservedBase, reservedBytes);
                failureCode = kCommitNewRegionFailed;
                return false;
            }
            newBase = reservedBase;
            committedBytes = bytes;
        }
    }

    // Pages right after the table's last run continue it (the terminator is dropped).
    bool contiguous = false;
    size_t previousSize = 0;
    if (blockCount_ > 0) {
        const PageBlock& terminator = blocks_[blockCount_ - 1];
        // The terminator's sizePrevious leads to the last run: with 100 descriptors and a last run
        // of 30 pages, the terminator is at index 99 and the run starts at 69.
        const PageBlock& lastRun = blocks_[blockCount_ - 1 - terminator.sizePrevious];
        contiguous = lastRun.endAddr() == newBase;
        // A non-contiguous run follows the old terminator, which is never free.
        previousSize = contiguous ? terminator.sizePrevious : 1;
    }
    const size_t newIndex = contiguous ? blockCount_ - 1 : blockCount_;

    // Move the table into the new memory when it has to grow, then append the new run.
    PageBlock* table = blocks_;
    // Saved now, because tableRunIndex_ is overwritten before the old run is freed. An index is
    // still valid after the table has moved.
    const size_t oldTableRunIndex = tableRunIndex_;
    const bool hadTable = blocks_ != nullptr;
    if (moveTable) {
        table = reinterpret_cast<PageBlock*>(newBase);
        if (hadTable) {
            std::memcpy(static_cast<void*>(table), blocks_, blockCount_ * sizeof(PageBlock));
            // Free-list links are addresses, so those pointing into the old table are shifted to
            // the new one. Links to the list heads lie outside the table and stay as they are.
            // blocks_ must still be the old table while this runs.
            auto rebase = [&](PageBlock*& link) {
                if (link >= blocks_ && link < blocks_ + blockCount_) link = table + (link - blocks_);
            };
            for (size_t i = 0; i < blockCount_; ++i) {
                rebase(table[i].prev);
                rebase(table[i].next);
            }
            for (PageBlock& head : freeLists_) {
                rebase(head.prev);
                rebase(head.next);
            }
        }
    }
    std::memset(static_cast<void*>(table + newIndex), 0, (pages + 1) * sizeof(PageBlock));
    PageBlock* run = table + newIndex;
    *run = PageBlock{newBase, pages, previousSize, nullptr, nullptr, true, false, nullptr};
    table[newIndex + pages].sizePrevious = pages;
    blocks_ = table;
    blockCount_ = newIndex + pages + 1;
    blockTablePages_ += pages;

    // The table's own pages and a record page come off the front of the new run.
    PageBlock* rest = run;
    if (moveTable) {
        // The table was written at newBase, so its pages have to be the first of the run. They are
        // not linked into a list, which keeps them handed out.
        split(run, newTablePages);
        tableRunIndex_ = newIndex;
        handedOutPages_ += newTablePages;
        rest = run + newTablePages;
    }
    if (needRecordPage) {
        split(rest, 1);
        handedOutPages_ += 1;
        // Must come before newRecord below, which takes its slot from this page.
        carveRecordPage(rest);
        rest = rest + 1;
    }

    // The rest of the new run is free; so is the old table's run once the table has moved.
    coalesceAndFree(rest, false);
    if (moveTable && hadTable) {
        // Freed after blocks_ was switched, so that the merge works on the new table. The pages
        // still hold old descriptors, hence dirty.
        PageBlock* oldTableRun = &blocks_[oldTableRunIndex];
        handedOutPages_ -= oldTableRun->size;
        coalesceAndFree(oldTableRun, true);
    }

    // Record the newly reserved region.
    if (reservedBase) {
        (void)newRecord(reservedBase, reservedBase + reservedBytes, reservedBase + committedBytes, newIndex + pagesInOldRegion);
        if (heap_->verbose()) {
            gcLog("reserved new region, %p - %p %s\n", static_cast<void*>(reservedBase),
                  static_cast<void*>(reservedBase + reservedBytes), contiguous ? "contiguous" : "non-contiguous");
        }
    }

    // Report the growth.
    if (heap_->verbose()) {
        gcLog("heap expanded by %d pages\n", static_cast<int>(pages));
        (void)dumpRegions(true);
    }
    heap_->updatePeakLocked();
    return true;
}

// ---- Decommit ------------------------------------------------------------------------------------

void PagePartition::mergeDecommittedNeighbours(PageBlock*& block) {
    // The counterpart of the merging in coalesceAndFree for decommitted runs. The result is not
    // linked yet, and `block` is a reference because merging with the run before it moves the
    // run's descriptor down.
    PageBlock* before = runBefore(block);
    if (before && before->isRun() && before->inFreeList() && !before->committed) {
        unlink(before);
        before->size += block->size;
        clearDescriptor(block);
        block = before;
    }
    PageBlock* after = runAfter(block);
    if (after && after->isRun() && after->inFreeList() && !after->committed) {
        unlink(after);
        block->size += after->size;
        clearDescriptor(after);
    }
    setFollowingSizePrevious(block);
}

void PagePartition::decommit(size_t target) {
    // Largest runs first: lists from the top, each walked from its tail.
    for (int list = kFreeListCount - 1; list >= 0 && target > 0; --list) {
        PageBlock* head = &freeLists_[list];
        while (target > 0) {
            // Walking past decommitted runs also keeps the loop from picking a run it has just
            // relinked on the last list.
            PageBlock* block = head->prev;
            while (block != head && !block->committed) block = block->prev;
            if (block == head) break;

            unlink(block);
            if (block->size > target) {
                // Keep the low part committed; decommit the top `target` pages.
                const size_t kept = block->size - target;
                split(block, kept);
                PageBlock* top = block + kept;
                coalesceAndFree(block, block->dirty);
                block = top;
            }
            const size_t pages = block->size;
            if (!platform::decommitPages(block->baseAddr, pages * kPage)) {
                // The system kept the pages: they stay free and committed, and the pass ends here.
                coalesceAndFree(block, block->dirty);
                return;
            }
            block->committed = false;
            block->dirty = false;
            if (heap_->verbose()) gcLog("decommitted %d page block from %p\n", static_cast<int>(pages), static_cast<void*>(block->baseAddr));
            decommittedPages_ += pages;
            pagesDecommittedInAll_ += pages;
            target = pages >= target ? 0 : target - pages;
            mergeDecommittedNeighbours(block);
            addDecommittedToLargestList(block);
        }
    }
}

// ---- Lookups -------------------------------------------------------------------------------------

RegionRecord* PagePartition::addressToRegion(const void* address) const {
    for (RegionRecord* region = regions_; region; region = region->next) {
        if (region->contains(address)) return region;
    }
    return nullptr;
}

PageBlock* PagePartition::addressToBlock(const void* address) const {
    if (reinterpret_cast<uintptr_t>(address) % kPage != 0) return nullptr;
    const RegionRecord* region = addressToRegion(address);
    if (!region || region->isSeparatelyMapped() || address >= region->commitTop) return nullptr;
    // The committed pages of a table region have consecutive descriptors: with firstTableIndex
    // 520, the page 3 above the region's base has index 523. A continuation there has a null base,
    // so an address inside a run gives null below.
    const size_t index = region->firstTableIndex + static_cast<size_t>(static_cast<const char*>(address) - region->baseAddr) / kPage;
    if (index >= blockCount_) return nullptr;
    PageBlock* block = &blocks_[index];
    return block->baseAddr == address ? block : nullptr;
}

// Finds the run from any address in it, free or handed out, by stepping back to the nearest
// descriptor with a base address, so the cost grows with the distance into the run. The final test
// rejects a run that ends before the address.
PageBlock* PagePartition::interiorAddressToBlock(const void* address) const {
    const RegionRecord* region = addressToRegion(address);
    if (!region || region->isSeparatelyMapped() || address >= region->commitTop) return nullptr;
    size_t index = region->firstTableIndex + static_cast<size_t>(static_cast<const char*>(address) - region->baseAddr) / kPage;
    if (index >= blockCount_) return nullptr;
    while (index > 0 && !blocks_[index].baseAddr) --index;
    PageBlock* block = &blocks_[index];
    return block->isRun() && address < block->endAddr() ? block : nullptr;
}

size_t PagePartition::separatelyMappedPagesAt(const void* address) const {
    const RegionRecord* region = addressToRegion(address);
    if (!region || !region->isSeparatelyMapped() || address != region->baseAddr) return 0;
    return static_cast<size_t>(region->commitTop - region->baseAddr) / kPage;
}

// ---- Teardown and dump ---------------------------------------------------------------------------

void PagePartition::releaseAll() {
    // The records live in heap pages, so collect the ranges before unmapping any of them.
    std::vector<std::pair<char*, size_t>> ranges;
    for (RegionRecord* region = regions_; region; region = region->next) {
        ranges.emplace_back(region->baseAddr, static_cast<size_t>(region->reserveTop - region->baseAddr));
    }
    for (const auto& [base, bytes] : ranges) (void)platform::releasePages(base, bytes);

    freeRecords_ = nextRecordSlot_ = regions_ = nullptr;
    blocks_ = nullptr;
    // These counters return to the state of an empty partition, for which expand builds a first
    // table. The running totals pagesDecommittedInAll_ and pagesRecommittedInAll_ are kept.
    blockCount_ = decommittedPages_ = regionRecordPages_ = separatelyMappedPages_ = handedOutPages_ = 0;
    blockTablePages_ = tableRunIndex_ = 0;
    for (PageBlock& head : freeLists_) head.prev = head.next = &head;
}

size_t PagePartition::dumpRegions(bool log) const {
    std::vector<const RegionRecord*> sorted;
    for (const RegionRecord* region = regions_; region; region = region->next) sorted.push_back(region);
    std::sort(sorted.begin(), sorted.end(), [](const RegionRecord* a, const RegionRecord* b) { return a->baseAddr < b->baseAddr; });

    unsigned long long total = 0;
    for (const RegionRecord* region : sorted) {
        const size_t reserved = static_cast<size_t>(region->reserveTop - region->baseAddr);
        total += reserved;
        if (!log) continue;
        gcLog("0x%p -  0x%p/0x%p [%llu]\n", static_cast<void*>(region->baseAddr), static_cast<void*>(region->commitTop),
              static_cast<void*>(region->reserveTop), static_cast<unsigned long long>(reserved));
        // One character per page: '1' handed out, '0' free committed, '-' decommitted or uncommitted.
        std::string pages;
        const PageBlock* run = nullptr;
        for (char* page = region->baseAddr; page < region->reserveTop; page += kPage) {
            char mark = '-';
            if (page < region->commitTop) {
                if (region->isSeparatelyMapped()) {
                    mark = '1';
                } else {
                    // The last run found is reused while the page lies inside it, which saves a
                    // backward walk through the table for each page.
                    if (!run || page < run->baseAddr || page >= run->endAddr()) run = interiorAddressToBlock(page);
                    if (run) mark = !run->inFreeList() ? '1' : run->committed ? '0' : '-';
                }
            }
            pages.push_back(mark);
        }
        for (size_t offset = 0; offset < pages.size(); offset += 1000) gcLog("%s", pages.substr(offset, 1000).c_str());
        gcLog("\n");
    }
    if (log) gcLog("%llu bytes reserved\n", total);
    return static_cast<size_t>(total);
}

}  // namespace pelgc
