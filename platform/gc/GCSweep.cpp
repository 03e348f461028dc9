// The sweep of GC: finalise what marking left white, release what holds nothing alive, and leave the
// rest to be swept lazily by the allocators.

#include "platform/gc/GC.h"

#include <algorithm>
#include <mutex>

#include "platform/gc/DeadReferenceDrops.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/RCObject.h"
#include "platform/os/Clocks.h"

namespace pelgc {

namespace {

// Awaiting blocks swept between two clock readings of a lazy-sweep slice, and per slice under stress.
constexpr std::size_t kSweepBlocksPerClockReading = 16;
constexpr std::size_t kStressSweepBlocksPerSlice = 4;
// A small block is one page.
constexpr std::size_t kBlockBytes = GCHeap::kPageSize;

// A scan of every block of some kinds, taken from the page map rather than each allocator's list so
// that the next addresses are known ahead, where a walk of the lists would wait on every header in
// turn. A block's header is fetched kBlocksAhead blocks before its scan; kBitsAhead blocks before it the
// header has arrived, so a block of a kind the pass leaves alone is dropped there and any other has its
// whole bits array fetched. Pass gives takes(allocator), the kinds it scans, and scan(allocator, block).
template <typename Pass>
class BlockScanAhead {
public:
    explicit BlockScanAhead(Pass pass) : pass_(pass) {}

    // The page map's visitor.
    static void visit(void* scan, uintptr_t page) { static_cast<BlockScanAhead*>(scan)->take(page); }

    // Scans the blocks still in the ring.
    void finish() {
        for (std::size_t i = seen_ > kBlocksAhead ? seen_ - kBlocksAhead : 0; i < seen_; ++i) scan(ahead_[i % kBlocksAhead]);
    }

private:
    static constexpr std::size_t kBlocksAhead = 16;
    static constexpr std::size_t kBitsAhead = kBlocksAhead / 2;
    static constexpr uintptr_t kLineBytes = 64;

    void take(uintptr_t page) {
        auto* block = reinterpret_cast<GCBlockHeader*>(page);
        __builtin_prefetch(block, 1);
        if (seen_ >= kBitsAhead) fetchBitsOrDrop(ahead_[(seen_ - kBitsAhead) % kBlocksAhead]);
        if (seen_ >= kBlocksAhead) scan(ahead_[seen_ % kBlocksAhead]);
        ahead_[seen_ % kBlocksAhead] = block;
        ++seen_;
    }

    void fetchBitsOrDrop(GCBlockHeader*& block) const {
        const auto* allocator = static_cast<const GCAlloc*>(block->common.allocator);
        if (!pass_.takes(*allocator)) {
            block = nullptr;
            return;
        }
        const auto bits = reinterpret_cast<uintptr_t>(block->common.bits);
        const uintptr_t end = bits + allocator->bitsLength();
        for (uintptr_t line = bits & ~(kLineBytes - 1); line < end; line += kLineBytes) {
            __builtin_prefetch(reinterpret_cast<const void*>(line));
        }
    }

    // A block still in the ring at the end may not have had its kind looked at: it is tested here too.
    void scan(GCBlockHeader* block) {
        if (block == nullptr) return;
        auto* allocator = static_cast<GCAlloc*>(block->common.allocator);
        if (pass_.takes(*allocator)) pass_.scan(*allocator, block);
    }

    Pass pass_;
    GCBlockHeader* ahead_[kBlocksAhead] = {};
    std::size_t seen_ = 0;
};

template <typename Pass>
void scanBlocksAhead(const PageMap& pageMap, Pass pass) {
    BlockScanAhead<Pass> scan(pass);
    pageMap.forEachPageOf(PageKind::kSmallBlock, &BlockScanAhead<Pass>::visit, &scan);
    scan.finish();
}

// The finalize pass's last step: the kinds without finalization, whose blocks it has not looked at.
struct MarkScan {
    static bool takes(const GCAlloc& allocator) { return !allocator.finalizable(); }
    static void scan(GCAlloc& allocator, GCBlockHeader* block) { allocator.markScanBlock(block); }
};

// Before the finalize pass: the blocks of counted objects in which every item dies.
struct DeadBlockScan {
    DeadBlockMap* map;
    static bool takes(const GCAlloc& allocator) { return allocator.referenceCounted(); }
    void scan(const GCAlloc& allocator, const GCBlockHeader* block) const {
        if (!allocator.holdsALiveItem(block)) map->add(block);
    }
};

}  // namespace

void GC::sweep() {
    if (memoryStatistics()) logMemoryLine("[mem] sweep-start\n");
    // 1. Blocks hold all their free items; counts that fall to zero now list only marked objects.
    forEachAllocator([](GCAlloc& allocator) { allocator.returnQuickList(); });
    sweeping_ = true;
    zeroRefTable_.enterSweep();
    ++sweeps_;
    const std::size_t handedOutBefore = heap_.handedOutPages();

    // 2. Presweep observers may still read weak references, which keeps their targets: mark those.
    presweepCallbacks_ = true;
    forEachObserver([](GCObserver& observer) { observer.presweep(); });
    presweepCallbacks_ = false;
    marker_.drain();
    while (marker_.overflowed()) {
        marker_.clearOverflow();
        marker_.rescanMarked();
        marker_.drain();
    }

    // 3. Finalise: dead targets lose their weak references, dead objects run their destructors.
    pruneWeakRefs();
    finalizePass();
    // Every white object is now finalized; blocks without a live object wait on the release lists.

    // 4. Release: those blocks and large objects go back to the heap.
    const std::size_t pagesReleased = releaseDeadBlocks();
    if (heap_.settings().sweepEagerly) finishLazySweep();
    // Spare pages no block took over the whole cycle go back before the heap's own decommit pass.
    spares_.endSweep([this](void* page) { heap_.freeAdjacentRuns(page, 1); });
    heap_.decommitAfterSweep();
    // Only blocks that mix live and dead objects remain to be swept, lazily.

    marking_ = false;
    sweeping_ = false;
    zeroRefTable_.leaveSweep();
    forEachObserver([](GCObserver& observer) { observer.postsweep(); });

    if (memoryStatistics()) {
        const std::size_t handedOutAfter = heap_.handedOutPages();
        const std::size_t pages =
            pagesReleased + (handedOutBefore > handedOutAfter ? handedOutBefore - handedOutAfter : 0);
        logMemoryLine("[mem] sweep(%d) reclaimed %d whole pages (%d kb) in %.2f millis (%.4f s)\n",
                      static_cast<int>(sweeps_), static_cast<int>(pages), static_cast<int>(pages * 4),
                      millisSince(markEndTicks_), secondsSinceCreation());
    }
}

void GC::finalizePass() {
    // Finalizable kinds first, each over its own blocks, then the large objects: destructors run only
    // here, and may allocate and free. What they make survives the sweep wherever it lands. In a block
    // the pass has already reached (an earlier finalizable allocator's, one the running allocator has
    // scanned or made, a large object put ahead of the sweep in its list) it is left alone, unmarked.
    // In a block not reached yet (later in the running allocator, in a later finalizable allocator, a
    // large object made before the large objects' turn, or of a kind without finalization, whose blocks
    // the mark scan takes afterwards) it is born marked, keeps its block and loses the mark when that
    // block is swept. So taking the kinds in this order rather than one allocator after the other
    // changes what is marked meanwhile, not what survives.
    // The object observer hears of the dead objects in the same order: each finalizable allocator's in
    // block creation order, then the large objects', then the mark scan's of the kinds without
    // finalization, in address order. The sampler writes its deletion records in the order it hears of
    // them; nothing reads a meaning into that order.
    DeadReferenceDrops::forgetQueued();
    mapDeadBlocks();
    forEachAllocator([](GCAlloc& allocator) {
        if (!allocator.finalizable()) return;
        allocator.setSwept(true);
        allocator.finalizeScan();
    });
    largeAllocator_->sweep();
    // The counts the destructors dropped, before any dead block goes back.
    DeadReferenceDrops::makeQueued();
    deadBlocks_.clear();
    // No destructor runs past this point and an object observer may not allocate, so no block is made
    // while the other kinds are scanned.
    forEachAllocator([](GCAlloc& allocator) {
        if (!allocator.finalizable()) allocator.setSwept(true);
    });
    scanBlocksAhead(pageMap_, MarkScan{});
    // Every block is now unswept for the next sweep.
    markParity_ ^= 1;
    forEachAllocator([](GCAlloc& allocator) { allocator.setSwept(false); });
}

void GC::mapDeadBlocks() {
    deadBlocks_.begin(pageMap_.lowest(), pageMap_.highest());
    scanBlocksAhead(pageMap_, DeadBlockScan{&deadBlocks_});
}

std::size_t GC::releaseDeadBlocks() {
    // Dead blocks go back in stretches of neighbouring pages, so that the heap's free lists change once
    // per stretch rather than once per page. Blocks join the release list at its front, so it runs
    // backwards through the order the scans retired them in: descending addresses for the kinds the mark
    // scan took from the page map, each finalizable kind's creation order backwards after them. So a
    // stretch mostly grows downwards. A block's link is read before its stretch goes back.
    std::size_t pages = 0;
    char* stretch = nullptr;
    std::size_t stretchPages = 0;
    while (GCBlockHeader* block = blocksToRelease_) {
        blocksToRelease_ = block->nextBlock();
        static_cast<GCAlloc*>(block->common.allocator)->releaseBitsArray(block);
        auto* page = reinterpret_cast<char*>(block);
        ++pages;
        if (keepSparePage(page)) continue;
        if (stretchPages != 0 && page + kBlockBytes == stretch) {
            stretch = page;
            ++stretchPages;
        } else if (stretchPages != 0 && page == stretch + stretchPages * kBlockBytes) {
            ++stretchPages;
        } else {
            if (stretchPages != 0) freeBlockPages(stretch, stretchPages);
            stretch = page;
            stretchPages = 1;
        }
    }
    if (stretchPages != 0) freeBlockPages(stretch, stretchPages);
    while (LargeObjectHeader* block = largeToRelease_) {
        largeToRelease_ = reinterpret_cast<LargeObjectHeader*>(block->common.next);
        pages += LargeObjectAllocator::pagesOf(block);
        largeAllocator_->releaseDead(block);
    }
    return pages;
}

void GC::finishLazySweep() {
    forEachAllocator([](GCAlloc& allocator) { allocator.returnQuickList(); });
    forEachAllocator([](GCAlloc& allocator) { allocator.sweepAllAwaiting(); });
}

bool GC::lazySweepSlice() {
    const uint64_t startTicks = platform::machAbsoluteTime();
    const uint32_t millis = std::max<uint32_t>(policy_.sliceMillis(), 1);
    const uint64_t sliceTicks = uint64_t{millis} * platform::tickFrequency() / 1000;
    std::size_t swept = 0;
    for (auto& row : allocators_) {
        for (GCAlloc* allocator : row) {
            while (allocator->sweepFirstAwaiting()) {
                ++swept;
                const bool sliceOver = stress_ ? swept >= kStressSweepBlocksPerSlice
                                               : swept % kSweepBlocksPerClockReading == 0 &&
                                                     platform::machAbsoluteTime() - startTicks >= sliceTicks;
                if (sliceOver) return false;
            }
        }
    }
    return true;
}

void GC::abandonCollection() {
    // Pending root work and both stacks are forgotten; every mark is cleared.
    {
        std::lock_guard<platform::SpinLock> guard(rootLock_);
        for (GCRoot* root = roots_; root != nullptr; root = root->next_) root->pendingDone_ = nullptr;
        marker_.clearStacks();
    }
    forEachAllocator([](GCAlloc& allocator) { allocator.returnQuickList(); });
    forEachAllocator([](GCAlloc& allocator) { allocator.clearMarks(); });
    largeAllocator_->clearMarks();
    marker_.clearOverflow();
    marking_ = false;
}

}  // namespace pelgc
