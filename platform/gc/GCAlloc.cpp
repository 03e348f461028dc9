#include "platform/gc/GCAlloc.h"

#include <cstring>

#include "platform/gc/GC.h"
#include "platform/gc/PageMap.h"
#include "platform/gc/SystemAlloc.h"

namespace pelgc {

namespace {

bool kindHasPointers(GCAlloc::Kind kind) { return kind <= GCAlloc::kPointersFinalizableCounted; }

bool kindIsFinalizable(GCAlloc::Kind kind) {
    return kind == GCAlloc::kPointersFinalizable || kind == GCAlloc::kPointersFinalizableCounted ||
           kind == GCAlloc::kNoPointersFinalizable;
}

// Pointer kinds keep the bits array inside the block when the slack after the items holds it.
bool bitsFitInline(GCAlloc::Kind kind, uint32_t itemSize) {
    const uint32_t slack = SizeClasses::kItemBytesPerBlock - SizeClasses::itemsPerBlock(itemSize) * itemSize;
    return kindHasPointers(kind) && slack >= SizeClasses::bitsLength(itemSize);
}

GCBlockHeader* blockOf(const void* item) { return reinterpret_cast<GCBlockHeader*>(GCPageHeader::of(item)); }

}  // namespace

GCAlloc::GCAlloc(GC& gc, uint32_t sizeClass, Kind kind)
    : gc_(gc),
      itemSize_(SizeClasses::kSizes[sizeClass]),
      itemsPerBlock_(SizeClasses::itemsPerBlock(itemSize_)),
      bitsShift_(SizeClasses::bitsShift(itemSize_)),
      bitsLength_(SizeClasses::bitsLength(itemSize_)),
      sizeClass_(sizeClass),
      bitsInline_(bitsFitInline(kind, itemSize_)),
      multiplier_(SizeClasses::indexMultiplier(itemSize_).multiplier),
      shift_(SizeClasses::indexMultiplier(itemSize_).shift),
      containsPointers_(kindHasPointers(kind)),
      referenceCounted_(kind == kPointersFinalizableCounted),
      finalizable_(kindIsFinalizable(kind)) {}

GCAlloc::~GCAlloc() {
    returnQuickList();
    while (firstBlock_ != nullptr) releaseBlock(firstBlock_);
}

void* GCAlloc::operator new(std::size_t bytes) { return systemAlloc(bytes); }

void GCAlloc::operator delete(void* memory) { systemFree(memory); }

void* GCAlloc::allocSlow(uint32_t flags) {
    // A block with free items, or a new one. (Blocks awaiting a lazy sweep are swept here first once
    // the collector sweeps lazily.)
    GCBlockHeader* block = firstWithFree_;
    if (block == nullptr) {
        block = createBlock((flags & GC::kCanFail) != 0);
        if (block == nullptr) return nullptr;
    }
    // Its whole free list becomes the quick list; hand out the first item.
    takeBlock(block);
    void* item = quickList_;
    quickList_ = *static_cast<void**>(item);
    item = handOut(item, flags);
    // A greedy collector runs collection work on every allocation; a quick list would hide items from it.
    if (gc_.isGreedy()) returnQuickList();
    return item;
}

void GCAlloc::takeBlock(GCBlockHeader* block) {
    // Unlink first: charging the budget may return this allocator's quick list, which releases
    // entirely free blocks on the free-blocks list.
    unlinkWithFree(block);
    if (quickListUnoccupied_ < block->freeCount) chargeOneBlock();
    quickListUnoccupied_ -= block->freeCount;
    quickList_ = block->firstFree;
    block->firstFree = nullptr;
    block->freeCount = 0;
}

void GCAlloc::chargeOneBlock() {
    gc_.chargeQuickListBudget(std::size_t{itemsPerBlock_} * itemSize_);
    quickListCharged_ += itemsPerBlock_;
    quickListUnoccupied_ += itemsPerBlock_;
}

void GCAlloc::free(void* item) {
    uint8_t& bits = GCPageHeader::of(item)->bitsOf(item);
    if ((bits & ObjectBits::kFreeSlot) == ObjectBits::kFreeSlot) return;
    // (While a collection is in progress, frees of queued objects and all frees during the sweep will
    // be left to the collector here.)
    bits |= ObjectBits::kFreeSlot | ObjectBits::kFreedExplicitly;
    bytesInUse_ -= itemSize_;
    std::memset(item, 0, itemSize_);
    // (Blocks awaiting a lazy sweep, or holding an item with a weak reference, take a separate path
    // here once collection and weak references exist; until then no block carries those flags.)
    // Charge before the push: charging may return this allocator's own quick list.
    if (quickListUnoccupied_ <= 1) chargeOneBlock();
    *static_cast<void**>(item) = quickList_;
    quickList_ = item;
    --quickListUnoccupied_;
}

void GCAlloc::returnQuickList() {
    while (quickList_ != nullptr) {
        void* item = quickList_;
        quickList_ = *static_cast<void**>(item);
        GCBlockHeader* block = blockOf(item);
        *static_cast<void**>(item) = block->firstFree;
        block->firstFree = item;
        if (block->freeCount++ == 0) pushWithFree(block);
    }
    if (quickListCharged_ > itemsPerBlock_) {
        gc_.creditQuickListBudget(std::size_t{quickListCharged_ - itemsPerBlock_} * itemSize_);
        quickListCharged_ = itemsPerBlock_;
    }
    quickListUnoccupied_ = quickListCharged_;
    // Release the blocks that are now entirely free.
    for (GCBlockHeader* block = firstWithFree_; block != nullptr;) {
        GCBlockHeader* next = block->nextWithFree;
        if (block->freeCount == itemsPerBlock_ && (block->flags & GCBlockHeader::kAwaitingSweep) == 0) {
            releaseBlock(block);
        }
        block = next;
    }
}

GCBlockHeader* GCAlloc::createBlock(bool mayFail) {
    // 1. The bits array: inline after the header, or one from the collector's arrays of this class.
    uint8_t* outOfLineBits = nullptr;
    if (!bitsInline_) {
        outOfLineBits = gc_.takeBitsArray(sizeClass_, mayFail);
        if (outOfLineBits == nullptr) return nullptr;
    }
    // 2. One zero-filled page.
    void* page = gc_.allocBlockPages(1, PageKind::kSmallBlock, true, mayFail);
    if (page == nullptr) {
        if (outOfLineBits != nullptr) gc_.returnBitsArray(sizeClass_, outOfLineBits);
        return nullptr;
    }
    // 3. The header.
    auto* block = static_cast<GCBlockHeader*>(page);
    block->common.bitsShift = static_cast<uint8_t>(bitsShift_);
    block->common.containsPointers = containsPointers_ ? 1 : 0;
    block->common.referenceCounted = referenceCounted_ ? 1 : 0;
    block->common.itemSize = itemSize_;
    block->common.gc = &gc_;
    block->common.allocator = this;
    block->common.bits =
        bitsInline_ ? reinterpret_cast<uint8_t*>(page) + SizeClasses::kBlockHeaderSize : outOfLineBits;
    // Not swept yet in the current parity.
    block->parity = static_cast<uint8_t>(gc_.markParity() ^ 1);
    block->firstItem = static_cast<char*>(page) + SizeClasses::firstItemOffset(itemSize_);
    // 4. Last in creation order, first among the blocks with free items.
    block->prev = lastBlock_;
    if (lastBlock_ != nullptr) {
        lastBlock_->common.next = &block->common;
    } else {
        firstBlock_ = block;
    }
    lastBlock_ = block;
    ++blockCount_;
    // 5. Every item free, linked in address order, with the free-slot bits.
    char* item = block->firstItem;
    for (uint32_t i = 0; i + 1 < itemsPerBlock_; ++i, item += itemSize_) {
        *reinterpret_cast<void**>(item) = item + itemSize_;
    }
    block->firstFree = block->firstItem;
    block->freeCount = static_cast<uint16_t>(itemsPerBlock_);
    std::memset(block->common.bits, ObjectBits::kFreeSlot, bitsLength_);
    pushWithFree(block);
    return block;
}

void GCAlloc::releaseBlock(GCBlockHeader* block) {
    if (block->freeCount != 0) unlinkWithFree(block);
    unlinkFromBlocks(block);
    if (!bitsInline_) gc_.returnBitsArray(sizeClass_, block->common.bits);
    gc_.freeBlockPages(block, 1);
}

void GCAlloc::pushWithFree(GCBlockHeader* block) {
    block->prevWithFree = nullptr;
    block->nextWithFree = firstWithFree_;
    if (firstWithFree_ != nullptr) firstWithFree_->prevWithFree = block;
    firstWithFree_ = block;
}

void GCAlloc::unlinkWithFree(GCBlockHeader* block) {
    GCBlockHeader* prev = block->prevWithFree;
    GCBlockHeader* next = block->nextWithFree;
    if ((prev == nullptr ? firstWithFree_ != block : prev->nextWithFree != block) ||
        (next != nullptr && next->prevWithFree != block)) {
        GC::consistencyAbort("free-blocks list links disagree");
    }
    if (prev != nullptr) {
        prev->nextWithFree = next;
    } else {
        firstWithFree_ = next;
    }
    if (next != nullptr) next->prevWithFree = prev;
    block->prevWithFree = nullptr;
    block->nextWithFree = nullptr;
}

void GCAlloc::unlinkFromBlocks(GCBlockHeader* block) {
    GCBlockHeader* prev = block->prev;
    GCBlockHeader* next = block->nextBlock();
    if ((prev == nullptr ? firstBlock_ != block : prev->nextBlock() != block) ||
        (next == nullptr ? lastBlock_ != block : next->prev != block)) {
        GC::consistencyAbort("block list links disagree");
    }
    if (prev != nullptr) {
        prev->common.next = next != nullptr ? &next->common : nullptr;
    } else {
        firstBlock_ = next;
    }
    if (next != nullptr) {
        next->prev = prev;
    } else {
        lastBlock_ = prev;
    }
    --blockCount_;
}

}  // namespace pelgc
