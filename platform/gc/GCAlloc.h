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

    // A zeroed item whose bits byte carries the finalizable and exactly-traced flags, or null when the
    // allocation may fail (flag 0x20) and no block could be had.
    [[nodiscard]] void* alloc(uint32_t flags) {
        void* item = quickList_;
        if (item == nullptr) return allocSlow(flags);
        quickList_ = *static_cast<void**>(item);
        return handOut(item, flags);
    }

    // Explicit free of a live item of this allocator; an item that is already free is left alone.
    void free(void* item) override;

    // Gives every quick-list item back to its block and the surplus charge back to the budget, then
    // releases the blocks that are now entirely free.
    void returnQuickList();

    [[nodiscard]] uint32_t itemSize() const { return itemSize_; }
    [[nodiscard]] uint32_t itemsPerBlock() const { return itemsPerBlock_; }
    [[nodiscard]] uint32_t sizeClass() const { return sizeClass_; }
    [[nodiscard]] bool bitsInline() const { return bitsInline_; }
    [[nodiscard]] bool containsPointers() const { return containsPointers_; }
    [[nodiscard]] bool finalizable() const { return finalizable_; }
    [[nodiscard]] bool referenceCounted() const { return referenceCounted_; }
    [[nodiscard]] std::size_t bytesInUse() const { return bytesInUse_; }
    [[nodiscard]] std::size_t blockCount() const { return blockCount_; }
    [[nodiscard]] uint32_t quickListLength() const { return quickListCharged_ - quickListUnoccupied_; }
    [[nodiscard]] uint32_t quickListCharged() const { return quickListCharged_; }

    // Index of the item that holds the byte at `offset` from the block's first item.
    [[nodiscard]] uint32_t itemIndex(uintptr_t offset) const {
        return static_cast<uint32_t>((offset * multiplier_) >> shift_);
    }

private:
    [[nodiscard]] void* allocSlow(uint32_t flags);
    [[nodiscard]] void* handOut(void* item, uint32_t flags) {
        *static_cast<void**>(item) = nullptr;
        GCPageHeader::of(item)->bitsOf(item) = static_cast<uint8_t>(flags & ObjectBits::kFromAllocationFlags);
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

    GC& gc_;
    // Every block, in creation order.
    GCBlockHeader* firstBlock_ = nullptr;
    GCBlockHeader* lastBlock_ = nullptr;
    // Blocks with free items; blocks enter at the front.
    GCBlockHeader* firstWithFree_ = nullptr;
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
};

}  // namespace pelgc
