#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCAllocBase.h"
#include "platform/gc/GCPageHeader.h"
#include "platform/gc/SizeClasses.h"

namespace pelgc {

class GC;

// One size class of one object kind: carves one-page blocks into equal items and hands them out.
//
// Free items live in three places: a block's own free list, the allocator's quick list (a whole
// block's free list taken at once, so that the fast path is a pop), and fresh blocks. Items are zero
// whenever they are free except for the first word, which links them. The memory that quick lists
// may hide from the blocks is bounded by the collector's quick-list budget: an allocator charges
// capacity to it a block's worth at a time and keeps counts of what it has charged and of the
// charged capacity that its quick list does not occupy.
//
// Only the thread that owns the collector uses an allocator; it has no lock.
class GCAlloc final : public GCAllocBase {
public:
    // The five object kinds of every size class.
    enum Kind : uint32_t {
        kPointers,
        kPointersFinalizable,
        kPointersFinalizableCounted,
        kNoPointers,
        kNoPointersFinalizable,
        kKindCount,
    };

    GCAlloc(GC& gc, uint32_t sizeClass, Kind kind);
    // Returns the quick list, then releases every block.
    ~GCAlloc() override;

    // Allocators live in memory of the platform allocator, beside their collector.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* memory);

    // Explicit free of a live item of this allocator; an item that is already free is left alone.
    void free(void* item) override;
    // free's common case, inline (GCAllocFree.h): an item of no weak reference, outside a sweep and not
    // queued by a running mark, in a block that does not wait for its lazy sweep, onto a quick list
    // that has charged room. False, with nothing done, for any other item, which freeSlow then takes.
    [[nodiscard, gnu::always_inline]] inline bool freeAtOnce(void* item);
    // free of an item that freeAtOnce left, without its tests again.
    void freeSlow(void* item);

    // Gives every quick-list item back to its block and the surplus charge back to the budget, then
    // releases the blocks that are now entirely free.
    void returnQuickList();

    // ---- Sweeping ----
    // The sweep's pass over a finalizable kind: dead objects are finalized at once; a block without live
    // objects is handed to the collector for release, a block with some waits for a lazy sweep.
    void finalizeScan();
    // The sweep's step over one block of the other kinds: a block without live objects is handed over
    // for release, any other waits for a lazy sweep. The collector takes these blocks in address order.
    void markScanBlock(GCBlockHeader* block);
    // Frees the dead items of a block that waits for its lazy sweep and clears the marks of the others.
    void sweepBlockLazily(GCBlockHeader* block);
    // Lazily sweeps every block that still waits.
    void sweepAllAwaiting();
    // Lazily sweeps the first block that waits, if any; false when none did.
    bool sweepFirstAwaiting();
    // After an abandoned collection: waiting blocks are swept, every other mark is cleared.
    void clearMarks();
    // Gives back the memory of a block that the sweep found dead (already unlinked).
    void releaseDeadBlock(GCBlockHeader* block);
    // Gives back a dead block's out-of-line bits array; its page is left to the caller.
    void releaseBitsArray(GCBlockHeader* block);
    // Whether a marked item is in the block: one that lives through the running sweep.
    [[nodiscard]] bool holdsALiveItem(const GCBlockHeader* block) const;
    // Tells the collector's object observer of each dead item of a block the sweep found.
    void reportDeadItems(GCBlockHeader* block);
    // Set while the running sweep has passed this allocator.
    void setSwept(bool swept) { swept_ = swept; }
    [[nodiscard]] bool swept() const { return swept_; }

    // visit(item, bits) for every item of every block.
    template <typename Visit>
    void forEachItem(Visit&& visit);
    [[nodiscard]] GCBlockHeader* firstBlock() const { return firstBlock_; }
    [[nodiscard]] bool hasAwaitingBlocks() const { return firstAwaiting_ != nullptr; }
    // Item size × (items not free in blocks - items in the quick list).
    [[nodiscard]] std::size_t bytesAllocated() const;

    [[nodiscard]] uint32_t itemSize() const { return itemSize_; }
    [[nodiscard]] uint32_t itemsPerBlock() const { return itemsPerBlock_; }
    [[nodiscard]] uint32_t sizeClass() const { return sizeClass_; }
    [[nodiscard]] bool bitsInline() const { return bitsInline_; }
    [[nodiscard]] uint32_t bitsLength() const { return bitsLength_; }
    [[nodiscard]] bool containsPointers() const { return containsPointers_; }
    [[nodiscard]] bool finalizable() const { return finalizable_; }
    [[nodiscard]] bool referenceCounted() const { return referenceCounted_; }
    [[nodiscard]] std::size_t bytesInUse() const { return bytesInUse_; }
    [[nodiscard]] std::size_t blockCount() const { return blockCount_; }
    [[nodiscard]] uint32_t quickListLength() const { return quickListCharged_ - quickListUnoccupied_; }
    [[nodiscard]] uint32_t quickListCharged() const { return quickListCharged_; }

    // Whether address is the start of an item of block, one of this allocator's blocks.
    [[nodiscard]] bool isItemStart(const GCBlockHeader* block, const void* address) const {
        const uintptr_t offset = reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(block->firstItem);
        // Below the first item the offset wraps around to a value past every item.
        return offset < uintptr_t{itemsPerBlock_} * itemSize_ && itemIndex(offset) * itemSize_ == offset;
    }
    // Index of the item that holds the byte at `offset` from the block's first item.
    [[nodiscard]] uint32_t itemIndex(uintptr_t offset) const {
        return static_cast<uint32_t>((offset * multiplier_) >> shift_);
    }

private:
    // Only GC::alloc hands out items: it charges the item size to the allocation budget and runs the
    // collection work an overdrawn budget asks for before it asks the allocator.
    friend class GC;
    // A zeroed item whose bits byte carries the finalizable and exactly-traced flags, or null when the
    // allocation may fail (flag 0x20) and no block could be had.
    [[nodiscard]] void* alloc(uint32_t flags) {
        void* item = quickList_;
        if (item == nullptr) return allocSlow(flags);
        quickList_ = *static_cast<void**>(item);
        return handOut(item, flags);
    }

    [[nodiscard]] void* allocSlow(uint32_t flags);
    // An explicit free that the running collection takes over: the object stays allocated, cleared,
    // until a sweep finds it dead.
    void leaveToCollector(void* item, uint8_t& bits);
    // The common steps of every free that reclaims the item at once (GCAllocFree.h): its bits become a
    // free slot's, its bytes leave the count in use and it is cleared but for its link...
    [[gnu::always_inline]] inline void clearFreed(void* item, uint8_t& bits);
    // ...then it goes onto the quick list, which must have charged room for it, and the budget gets
    // its bytes back unless its block once had a weak reference.
    [[gnu::always_inline]] inline void pushFreedOnQuickList(void* item, const GCBlockHeader* block);
    [[nodiscard]] void* handOut(void* item, uint32_t flags) {
        *static_cast<void**>(item) = nullptr;
        // The bits byte through the allocator's own shift, which its blocks' headers repeat: one load of
        // the header fewer.
        GCPageHeader::of(item)->bits[(reinterpret_cast<uintptr_t>(item) & 0xFFF) >> bitsShift_] =
            static_cast<uint8_t>(flags & ObjectBits::kFromAllocationFlags);
        ++quickListUnoccupied_;
        bytesInUse_ += itemSize_;
        return item;
    }

    [[nodiscard]] GCBlockHeader* createBlock(bool mayFail);
    void takeBlock(GCBlockHeader* block);
    void releaseBlock(GCBlockHeader* block);
    void chargeOneBlock();

    void pushWithFree(GCBlockHeader* block);
    void unlinkWithFree(GCBlockHeader* block);
    void unlinkFromBlocks(GCBlockHeader* block);
    void pushAwaiting(GCBlockHeader* block);
    void unlinkAwaiting(GCBlockHeader* block);
    // On the free-blocks list: has free items and neither waits for a lazy sweep nor is taken.
    [[nodiscard]] static bool onFreeList(const GCBlockHeader* block) {
        return block->freeCount != 0 && (block->flags & GCBlockHeader::kAwaitingSweep) == 0;
    }
    // Unlinks a dead block, already off the free-blocks list, and hands it to the collector for release.
    void retire(GCBlockHeader* block);
    // finalizeScan's step over a block that holds a dead object: each one is reported and finalized.
    void finalizeDeadItems(GCBlockHeader* block);
    // Reports each dead item of a block released (unless it was freed explicitly), then visits it with
    // its bits.
    template <typename Visit>
    void forEachDeadItem(GCBlockHeader* block, Visit visit);
    [[nodiscard]] uint8_t* bitsOf(GCBlockHeader* block, uint32_t index) const {
        return block->common.bits + ((SizeClasses::firstItemOffset(itemSize_) + index * itemSize_) >> bitsShift_);
    }

    GC& gc_;
    int32_t* budget_;
    // Every block, in creation order.
    GCBlockHeader* firstBlock_ = nullptr;
    GCBlockHeader* lastBlock_ = nullptr;
    // Blocks with free items; blocks enter at the front.
    GCBlockHeader* firstWithFree_ = nullptr;
    // Blocks whose dead items are already finalized and wait to be freed; linked through the
    // free-blocks links, which such a block does not use.
    GCBlockHeader* firstAwaiting_ = nullptr;
    void* quickList_ = nullptr;
    uint32_t quickListUnoccupied_ = 0;
    uint32_t quickListCharged_ = 0;
    const uint32_t itemSize_;
    const uint32_t itemsPerBlock_;
    std::size_t bytesInUse_ = 0;
    std::size_t blockCount_ = 0;
    const uint32_t bitsShift_;
    const uint32_t bitsLength_;
    const uint32_t sizeClass_;
    const bool bitsInline_;
    const uint32_t multiplier_;
    const uint32_t shift_;
    const bool containsPointers_;
    const bool referenceCounted_;
    const bool finalizable_;
    bool swept_ = false;
};

template <typename Visit>
void GCAlloc::forEachItem(Visit&& visit) {
    for (GCBlockHeader* block = firstBlock_; block != nullptr; block = block->nextBlock()) {
        char* item = block->firstItem;
        for (uint32_t i = 0; i < itemsPerBlock_; ++i, item += itemSize_) visit(static_cast<void*>(item), *bitsOf(block, i));
    }
}

}  // namespace pelgc
