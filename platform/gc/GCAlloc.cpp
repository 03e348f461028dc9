#include "platform/gc/GCAlloc.h"

#include <bit>
#include <cassert>
#include <cstring>
#include <type_traits>

#include "platform/gc/DeadObjectFinalization.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCAllocFree.h"
#include "platform/gc/PageMap.h"
#include "platform/gc/RCObject.h"
#include "platform/gc/SystemAlloc.h"

namespace pelgc {

namespace {

using itemclearing::clearAfterLink;
using itemclearing::clearFreedItem;
using itemclearing::kMostFixedWords;
using itemclearing::withWordCount;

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

// Whether a fresh block of the item size is made on a zeroed page. Items larger than the fixed word
// counts are only linked, on a page the heap hands out zero (a clean page costs nothing, a dirty one is
// cleared in one piece); smaller ones are cleared as they are linked, on a page taken as it is.
bool freshBlockPageZeroed(uint32_t itemSize) { return itemSize > kMostFixedWords * sizeof(uint64_t); }

// Fills the items of a fresh block in one pass: each one zero but for its first word, which links it to
// the next in address order (the last one's is null). Items larger than the fixed word counts only get
// their links: their page must have been handed out zeroed.
void linkFreshItems(char* first, uint32_t itemSize, uint32_t count, [[maybe_unused]] bool pageZeroed) {
    withWordCount<kMostFixedWords>(itemSize, [&](auto words) {
        constexpr uint32_t kWords = decltype(words)::value;
        assert(kWords != 0 || pageZeroed);
        const uint32_t stride = kWords != 0 ? kWords * sizeof(uint64_t) : itemSize;
        char* item = first;
        for (uint32_t i = 0; i < count; ++i, item += stride) {
            if constexpr (kWords != 0) clearAfterLink<kWords>(item, itemSize);
            *reinterpret_cast<void**>(item) = i + 1 < count ? item + stride : nullptr;
        }
    });
}

// Whether a block's bits array shows an item marked or queued (exactly one of bits 0 and 1 set). The
// bytes that no item owns keep the free-slot value the block was made with, so the array is read a
// word at a time.
constexpr uint64_t kLowBits = 0x0101010101010101;

bool bitsShowAMarkedItem(const uint8_t* bits, uint32_t length) {
    uint32_t at = 0;
    for (; at + sizeof(uint64_t) <= length; at += sizeof(uint64_t)) {
        uint64_t word;
        std::memcpy(&word, bits + at, sizeof word);
        if (((word ^ (word >> 1)) & kLowBits) != 0) return true;
    }
    for (; at < length; ++at) {
        if (((bits[at] ^ (bits[at] >> 1)) & 1) != 0) return true;
    }
    return false;
}

// Whether a block's bits array shows a dead item (neither bit 0 nor bit 1 set), read as above.
bool bitsShowADeadItem(const uint8_t* bits, uint32_t length) {
    uint32_t at = 0;
    for (; at + sizeof(uint64_t) <= length; at += sizeof(uint64_t)) {
        uint64_t word;
        std::memcpy(&word, bits + at, sizeof word);
        if ((~(word | (word >> 1)) & kLowBits) != 0) return true;
    }
    for (; at < length; ++at) {
        if (((bits[at] | (bits[at] >> 1)) & 1) == 0) return true;
    }
    return false;
}

// Clears bits 0 and 1 (marked, queued) of every item that is not a free slot, a word of bits at a time,
// and leaves every permanent item black; the bytes that no item owns hold the free-slot value and keep it.
void clearMarkBits(uint8_t* bits, uint32_t length) {
    constexpr int kPermanentShift = std::countr_zero(ObjectBits::kPermanent);
    uint32_t at = 0;
    for (; at + sizeof(uint64_t) <= length; at += sizeof(uint64_t)) {
        uint64_t word;
        std::memcpy(&word, bits + at, sizeof word);
        const uint64_t freeSlots = word & (word >> 1) & kLowBits;
        word &= ~((kLowBits * ObjectBits::kFreeSlot) & ~(freeSlots * ObjectBits::kFreeSlot));
        word |= ((word >> kPermanentShift) & kLowBits) * ObjectBits::kMarked;
        std::memcpy(bits + at, &word, sizeof word);
    }
    for (; at < length; ++at) {
        if ((bits[at] & ObjectBits::kFreeSlot) != ObjectBits::kFreeSlot) bits[at] = ObjectBits::clearedMarks(bits[at]);
    }
}

}  // namespace

GCAlloc::GCAlloc(GC& gc, uint32_t sizeClass, Kind kind)
    : gc_(gc),
      budget_(&gc.policy().budget()),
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
    // A block with free items: lazily swept ones first (never while the collector sweeps), then a
    // new one.
    GCBlockHeader* block = firstWithFree_;
    while (block == nullptr) {
        if (firstAwaiting_ != nullptr && !gc_.isSweeping()) {
            sweepBlockLazily(firstAwaiting_);
            block = firstWithFree_;
        } else {
            block = createBlock((flags & GC::kCanFail) != 0);
            if (block == nullptr) return nullptr;
        }
    }
    // Its whole free list becomes the quick list; hand out the first item.
    takeBlock(block);
    void* item = quickList_;
    quickList_ = *static_cast<void**>(item);
    item = handOut(item, flags);
    // While sweeping, an object from a block the sweep has not reached yet is born marked so that it
    // survives; and no quick list may hide items from the sweep (nor from a greedy collector's work).
    if (gc_.isSweeping() || gc_.isGreedy()) {
        if (gc_.isSweeping() && (block->parity & 1) != gc_.markParity()) {
            GCPageHeader::of(item)->bitsOf(item) |= ObjectBits::kMarked;
            gc_.noteMadeInSweep(block);
        }
        returnQuickList();
    }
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
    if (!freeAtOnce(item)) freeSlow(item);
}

void GCAlloc::freeSlow(void* item) {
    uint8_t& bits = GCPageHeader::of(item)->bitsOf(item);
    if ((bits & ObjectBits::kFreeSlot) == ObjectBits::kFreeSlot) return;
    if ((bits & ObjectBits::kFreedExplicitly) == 0) gc_.reportRelease(item, itemSize_);
    // Marking still holds the object, or the sweep is running: the collector takes it over. An item
    // that the running sweep finds dead anyway (a dead string's buffer) and that has nothing to
    // finalize, no count and no weak reference is only marked as freed: the sweep clears and reclaims it.
    if (gc_.isMarking() && (gc_.isSweeping() || (bits & ObjectBits::kQueued) != 0)) {
        if (!referenceCounted_ && (bits & (ObjectBits::kFinalizable | ObjectBits::kHasWeakRef)) == 0 &&
            gc_.finalizedLaterInSweep(item)) {
            bits |= ObjectBits::kFreedExplicitly;
            return;
        }
        leaveToCollector(item, bits);
        return;
    }
    // Free it: out of the zero-count and weak-reference tables, cleared.
    if (referenceCounted_) gc_.zeroRefTable().forget(item, RCObject::countWord(item));
    if ((bits & ObjectBits::kHasWeakRef) != 0) gc_.clearWeakRef(item, true);
    clearFreed(item, bits);
    // A block that waits for its lazy sweep takes the item back and is swept now.
    GCBlockHeader* block = blockOf(item);
    if ((block->flags & GCBlockHeader::kAwaitingSweep) != 0) {
        *static_cast<void**>(item) = block->firstFree;
        block->firstFree = item;
        ++block->freeCount;
        sweepBlockLazily(block);
        return;
    }
    // Otherwise the quick list takes it, charged first: charging may return this allocator's own quick list.
    if (quickListUnoccupied_ <= 1) chargeOneBlock();
    pushFreedOnQuickList(item, block);
}

void GCAlloc::leaveToCollector(void* item, uint8_t& bits) {
    if (referenceCounted_) gc_.zeroRefTable().forget(item, RCObject::countWord(item));
    if ((bits & ObjectBits::kHasWeakRef) != 0) gc_.clearWeakRef(item, false);
    // Marking may still trace it: an exactly traced or finalizable object keeps its virtual table.
    const std::size_t kept = (bits & (ObjectBits::kFinalizable | ObjectBits::kExactlyTraced)) != 0 ? sizeof(void*) : 1;
    std::memset(static_cast<char*>(item) + kept, 0, itemSize_ - kept);
    // No longer permanent: the sweep after the next mark finds it dead.
    gc_.explicitlyFreed(bits, itemSize_);
    bits = static_cast<uint8_t>((bits & ~(ObjectBits::kFinalizable | ObjectBits::kPermanentBits)) |
                                ObjectBits::kFreedExplicitly);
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
    // The bits array: inline after the header, or one from the collector's arrays of this class.
    uint8_t* outOfLineBits = nullptr;
    if (!bitsInline_) {
        outOfLineBits = gc_.takeBitsArray(sizeClass_, mayFail);
        if (outOfLineBits == nullptr) return nullptr;
    }
    // One page: zeroed for the classes whose fill below writes only the links, as it is for the others.
    const bool pageZeroed = freshBlockPageZeroed(itemSize_);
    void* page = gc_.allocBlockPages(1, PageKind::kSmallBlock, pageZeroed, mayFail);
    if (page == nullptr) {
        if (outOfLineBits != nullptr) gc_.returnBitsArray(sizeClass_, outOfLineBits);
        return nullptr;
    }
    // The header, and whatever lies between it and the first item, start zero.
    const uint32_t firstItemOffset = SizeClasses::firstItemOffset(itemSize_);
    std::memset(page, 0, firstItemOffset);
    auto* block = static_cast<GCBlockHeader*>(page);
    block->common.bitsShift = static_cast<uint8_t>(bitsShift_);
    block->common.containsPointers = containsPointers_ ? 1 : 0;
    block->common.referenceCounted = referenceCounted_ ? 1 : 0;
    block->common.itemSize = itemSize_;
    block->common.gc = &gc_;
    block->common.allocator = this;
    block->common.bits =
        bitsInline_ ? reinterpret_cast<uint8_t*>(page) + SizeClasses::kBlockHeaderSize : outOfLineBits;
    // Swept already when the running sweep has passed this allocator, otherwise not yet.
    block->parity = static_cast<uint8_t>(gc_.isSweeping() && swept_ ? gc_.markParity() : gc_.markParity() ^ 1);
    block->firstItem = static_cast<char*>(page) + firstItemOffset;
    // Last in creation order, first among the blocks with free items.
    block->prev = lastBlock_;
    if (lastBlock_ != nullptr) {
        lastBlock_->common.next = &block->common;
    } else {
        firstBlock_ = block;
    }
    lastBlock_ = block;
    ++blockCount_;
    // Every item free, zero but for its link to the next in address order, with the free-slot bits.
    linkFreshItems(block->firstItem, itemSize_, itemsPerBlock_, pageZeroed);
    block->firstFree = block->firstItem;
    block->freeCount = static_cast<uint16_t>(itemsPerBlock_);
    std::memset(block->common.bits, ObjectBits::kFreeSlot, bitsLength_);
    pushWithFree(block);
    return block;
}

void GCAlloc::releaseBlock(GCBlockHeader* block) {
    if (onFreeList(block)) unlinkWithFree(block);
    if ((block->flags & GCBlockHeader::kAwaitingSweep) != 0) unlinkAwaiting(block);
    unlinkFromBlocks(block);
    releaseDeadBlock(block);
}

void GCAlloc::releaseDeadBlock(GCBlockHeader* block) {
    releaseBitsArray(block);
    if (!gc_.keepSparePage(block)) gc_.freeBlockPages(block, 1);
}

void GCAlloc::releaseBitsArray(GCBlockHeader* block) {
    if (!bitsInline_) gc_.returnBitsArray(sizeClass_, block->common.bits);
}

void GCAlloc::retire(GCBlockHeader* block) {
    if ((block->flags & GCBlockHeader::kAwaitingSweep) != 0) unlinkAwaiting(block);
    unlinkFromBlocks(block);
    bytesInUse_ -= std::size_t{itemsPerBlock_ - block->freeCount} * itemSize_;
    gc_.queueBlockRelease(block);
}

// ---- Sweeping -------------------------------------------------------------------------------------

void GCAlloc::finalizeScan() {
    // Blocks that finalizers create meanwhile come after `last` and are left alone.
    GCBlockHeader* last = lastBlock_;
    for (GCBlockHeader* block = firstBlock_; block != nullptr;) {
        GCBlockHeader* next = block == last ? nullptr : block->nextBlock();
        // Off the free-blocks list while its finalizers run.
        const bool wasOnFreeList = onFreeList(block);
        if (wasOnFreeList) unlinkWithFree(block);
        // Read a word of bits at a time: whether the block holds a live object, and whether a dead one.
        // Finalizers change no mark of the block, which no allocation reaches while it is off the list.
        const bool anyLive = holdsALiveItem(block);
        const bool anyDead = bitsShowADeadItem(block->common.bits, bitsLength_);
        if (anyDead) finalizeDeadItems(block);
        // Released, kept with its marks cleared, or left for a lazy sweep.
        if (!anyLive) {
            retire(block);
        } else if (!anyDead) {
            clearMarkBits(block->common.bits, bitsLength_);
            if (wasOnFreeList) pushWithFree(block);
        } else {
            pushAwaiting(block);
        }
        block->parity = static_cast<uint8_t>(gc_.markParity());
        block = next;
    }
}

template <typename Visit>
void GCAlloc::forEachDeadItem(GCBlockHeader* block, Visit visit) {
    char* item = block->firstItem;
    for (uint32_t i = 0; i < itemsPerBlock_; ++i, item += itemSize_) {
        uint8_t& bits = block->common.bitsOf(item);
        // Neither free nor marked nor queued: dead.
        if ((bits & ObjectBits::kFreeSlot) != 0) continue;
        if ((bits & ObjectBits::kFreedExplicitly) == 0) gc_.reportRelease(item, itemSize_);
        visit(item, bits);
    }
}

bool GCAlloc::holdsALiveItem(const GCBlockHeader* block) const {
    return bitsShowAMarkedItem(block->common.bits, bitsLength_);
}

void GCAlloc::finalizeDeadItems(GCBlockHeader* block) {
    forEachDeadItem(block, [this](char* item, uint8_t& bits) { gc_.finalizeDead(item, referenceCounted_, bits); });
}

void GCAlloc::reportDeadItems(GCBlockHeader* block) {
    forEachDeadItem(block, [](char*, uint8_t&) {});
}

void GCAlloc::markScanBlock(GCBlockHeader* block) {
    if (gc_.objectObserver() != nullptr) reportDeadItems(block);
    const bool anyLive = holdsALiveItem(block);
    block->parity = static_cast<uint8_t>(gc_.markParity());
    if (!anyLive) {
        if (onFreeList(block)) unlinkWithFree(block);
        retire(block);
    } else if ((block->flags & GCBlockHeader::kAwaitingSweep) == 0) {
        if (onFreeList(block)) unlinkWithFree(block);
        pushAwaiting(block);
    }
}

void GCAlloc::sweepBlockLazily(GCBlockHeader* block) {
    unlinkAwaiting(block);
    // A block without dead items (the mark scan lists blocks whose items all live as well) only has its
    // marks cleared, a word of bits at a time.
    if (!bitsShowADeadItem(block->common.bits, bitsLength_)) {
        clearMarkBits(block->common.bits, bitsLength_);
    } else {
        // Dead items (neither marked nor queued) are already finalized: free them; clear the others' marks.
        uint32_t freed = 0;
        char* item = block->firstItem;
        for (uint32_t i = 0; i < itemsPerBlock_; ++i, item += itemSize_) {
            uint8_t& bits = block->common.bitsOf(item);
            const uint8_t colour = bits & ObjectBits::kFreeSlot;
            if (colour == ObjectBits::kFreeSlot) continue;
            if (colour != 0) {
                bits = ObjectBits::clearedMarks(bits);
                continue;
            }
            if ((bits & ObjectBits::kHasWeakRef) != 0) gc_.clearWeakRef(item, false);
            if (referenceCounted_) gc_.zeroRefTable().forget(item, RCObject::countWord(item));
            bits = ObjectBits::kFreeSlot;
            clearFreedItem(item, itemSize_);
            *reinterpret_cast<void**>(item) = block->firstFree;
            block->firstFree = item;
            ++block->freeCount;
            ++freed;
        }
        bytesInUse_ -= std::size_t{freed} * itemSize_;
    }
    // Entirely free: released; with free items: first among the blocks with free items.
    if (block->freeCount == itemsPerBlock_) {
        unlinkFromBlocks(block);
        releaseDeadBlock(block);
    } else if (block->freeCount != 0) {
        pushWithFree(block);
    }
}

void GCAlloc::sweepAllAwaiting() {
    while (sweepFirstAwaiting()) {
    }
}

bool GCAlloc::sweepFirstAwaiting() {
    if (firstAwaiting_ == nullptr) return false;
    sweepBlockLazily(firstAwaiting_);
    return true;
}

void GCAlloc::clearMarks() {
    for (GCBlockHeader* block = firstBlock_; block != nullptr;) {
        GCBlockHeader* next = block->nextBlock();
        if ((block->flags & GCBlockHeader::kAwaitingSweep) != 0) {
            sweepBlockLazily(block);
        } else {
            clearMarkBits(block->common.bits, bitsLength_);
        }
        block = next;
    }
}

std::size_t GCAlloc::bytesAllocated() const { return bytesInUse_; }

namespace {

// The awaiting-sweep list and the free-blocks list are both doubly linked through a block's
// prevWithFree/nextWithFree fields (a block is on one of them at most).
void pushOnto(GCBlockHeader*& head, GCBlockHeader* block) {
    block->prevWithFree = nullptr;
    block->nextWithFree = head;
    if (head != nullptr) head->prevWithFree = block;
    head = block;
}

void unlinkFrom(GCBlockHeader*& head, GCBlockHeader* block, const char* linksDisagree) {
    GCBlockHeader* prev = block->prevWithFree;
    GCBlockHeader* next = block->nextWithFree;
    if ((prev == nullptr ? head != block : prev->nextWithFree != block) ||
        (next != nullptr && next->prevWithFree != block)) {
        GC::consistencyAbort(linksDisagree);
    }
    if (prev != nullptr) {
        prev->nextWithFree = next;
    } else {
        head = next;
    }
    if (next != nullptr) next->prevWithFree = prev;
    block->prevWithFree = nullptr;
    block->nextWithFree = nullptr;
}

}  // namespace

void GCAlloc::pushAwaiting(GCBlockHeader* block) {
    block->flags |= GCBlockHeader::kAwaitingSweep;
    pushOnto(firstAwaiting_, block);
}

void GCAlloc::unlinkAwaiting(GCBlockHeader* block) {
    unlinkFrom(firstAwaiting_, block, "awaiting-sweep list links disagree");
    block->flags &= static_cast<uint8_t>(~GCBlockHeader::kAwaitingSweep);
}

void GCAlloc::pushWithFree(GCBlockHeader* block) { pushOnto(firstWithFree_, block); }

void GCAlloc::unlinkWithFree(GCBlockHeader* block) {
    unlinkFrom(firstWithFree_, block, "free-blocks list links disagree");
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
