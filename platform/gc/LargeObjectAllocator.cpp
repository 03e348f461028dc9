#include "platform/gc/LargeObjectAllocator.h"

#include <cstring>

#include "platform/gc/DeadObjectFinalization.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/PageMap.h"
#include "platform/gc/RCObject.h"
#include "platform/gc/SystemAlloc.h"

namespace pelgc {

namespace {

LargeObjectHeader* nextOf(const LargeObjectHeader* block) {
    return reinterpret_cast<LargeObjectHeader*>(block->common.next);
}

}  // namespace

LargeObjectAllocator::LargeObjectAllocator(GC& gc) : gc_(gc) {}

LargeObjectAllocator::~LargeObjectAllocator() {
    while (blocks_ != nullptr) {
        LargeObjectHeader* block = blocks_;
        blocks_ = nextOf(block);
        release(block);
    }
}

void* LargeObjectAllocator::operator new(std::size_t bytes) { return systemAlloc(bytes); }

void LargeObjectAllocator::operator delete(void* memory) { systemFree(memory); }

void* LargeObjectAllocator::alloc(std::size_t size, uint32_t flags) {
    // 1. The usable size must stay a 32-bit figure.
    if (size >= kTooLarge) GCHeap::abortObjectTooLarge();
    // 2. Whole pages for the header and the object.
    const std::size_t pages = pagesFor(size);
    const std::size_t usable = pages * GCHeap::kPageSize - LargeObjectHeader::kSize;
    // 3. The collector's allocation budget; an overdrawn budget runs collection work first.
    if (gc_.policy().charge(usable)) gc_.collectionWork(static_cast<uint32_t>(size));
    // 4. The pages, marked as one large object in the page map; zero-filled for objects that asked for
    // it, for objects the marker scans and for finalizable ones (the sweep runs no destructor for an
    // object whose virtual-table word is still null, and free pages may hold old bytes).
    const bool zero = (flags & (GC::kZero | GC::kContainsPointers | GC::kFinalize)) != 0;
    void* page = gc_.allocBlockPages(pages, PageKind::kLargeFirst, zero, (flags & GC::kCanFail) != 0);
    if (page == nullptr) return nullptr;
    // 5. The header, at the head of the list; every field is written, as the pages may hold old bytes.
    auto* block = static_cast<LargeObjectHeader*>(page);
    block->common.holdsPermanent = 0;
    block->common.bitsShift = LargeObjectHeader::kBitsShift;
    block->common.containsPointers = (flags & GC::kContainsPointers) != 0 ? 1 : 0;
    block->common.referenceCounted = (flags & GC::kReferenceCounted) != 0 ? 1 : 0;
    block->common.itemSize = static_cast<uint32_t>(usable);
    block->common.gc = &gc_;
    block->common.allocator = this;
    block->common.bits = &block->flags;
    block->common.next = reinterpret_cast<GCPageHeader*>(blocks_);
    block->flags = static_cast<uint8_t>(flags & ObjectBits::kFromAllocationFlags);
    // Born marked while a sweep other than this allocator's own runs, so that the sweep keeps it.
    if (gc_.isSweeping() && !sweeping_) block->flags |= ObjectBits::kMarked;
    block->flags2 = 0;
    blocks_ = block;
    // 6. Account for it.
    bytesAllocated_ += usable;
    return block->object();
}

void LargeObjectAllocator::free(void* object) {
    LargeObjectHeader* target = headerOf(object);
    // 1. Marking still holds the object, or the sweep runs: the collector takes it over.
    if (gc_.isMarking() && (gc_.isSweeping() || (target->flags & ObjectBits::kQueued) != 0 ||
                            (target->flags2 & LargeObjectHeader::kScannedInPieces) != 0)) {
        if ((target->flags & ObjectBits::kFreeSlot) == ObjectBits::kFreeSlot) return;
        if ((target->flags & ObjectBits::kFreedExplicitly) == 0) gc_.reportRelease(object, target->common.itemSize);
        if (target->common.referenceCounted != 0) gc_.zeroRefTable().forget(object, RCObject::countWord(object));
        if ((target->flags & ObjectBits::kHasWeakRef) != 0) gc_.clearWeakRef(object, false);
        const std::size_t kept = (target->flags & (ObjectBits::kFinalizable | ObjectBits::kExactlyTraced)) != 0 ? sizeof(void*) : 1;
        std::memset(static_cast<char*>(object) + kept, 0, target->common.itemSize - kept);
        // No longer permanent: the sweep after the next mark finds it dead.
        gc_.explicitlyFreed(target->flags, target->common.itemSize);
        target->flags = static_cast<uint8_t>((target->flags & ~(ObjectBits::kFinalizable | ObjectBits::kPermanentBits)) |
                                             ObjectBits::kFreedExplicitly);
        return;
    }
    // 2. Only a block that is on the list is released; anything else is left alone.
    LargeObjectHeader* previous = nullptr;
    LargeObjectHeader* block = blocks_;
    while (block != nullptr && block != target) {
        previous = block;
        block = nextOf(block);
    }
    if (block == nullptr) return;
    if ((block->flags & ObjectBits::kFreedExplicitly) == 0) gc_.reportRelease(object, block->common.itemSize);
    gc_.explicitlyFreed(block->flags, block->common.itemSize);
    gc_.policy().credit(block->common.itemSize);
    if (block->common.referenceCounted != 0) gc_.zeroRefTable().forget(object, RCObject::countWord(object));
    if ((block->flags & ObjectBits::kHasWeakRef) != 0) gc_.clearWeakRef(object, true);
    block->flags |= ObjectBits::kFreedExplicitly;
    unlink(previous, block);
    release(block);
}

void LargeObjectAllocator::sweep() {
    sweeping_ = true;
    LargeObjectHeader* previous = nullptr;
    for (LargeObjectHeader* block = blocks_; block != nullptr;) {
        // Live: keeps its place, its marks cleared.
        if ((block->flags & ObjectBits::kFreeSlot) != 0) {
            block->flags = ObjectBits::clearedMarks(block->flags);
            previous = block;
            block = nextOf(block);
            continue;
        }
        // Dead: finalized, unlinked, and handed over for release.
        void* object = block->object();
        if ((block->flags & ObjectBits::kFreedExplicitly) == 0) gc_.reportRelease(object, block->common.itemSize);
        gc_.finalizeDead(object, block->common.referenceCounted != 0, block->flags);
        // While no live block precedes it, the large objects that destructors made in this sweep (its own
        // included) sit at the head of the list before it, and the last of them is its predecessor. The
        // sweep has passed them: they stay unmarked, for the next sweep to judge.
        if (previous == nullptr) {
            for (LargeObjectHeader* made = blocks_; made != block; made = nextOf(made)) previous = made;
        }
        LargeObjectHeader* next = nextOf(block);
        unlink(previous, block);
        bytesAllocated_ -= block->common.itemSize;
        gc_.queueLargeRelease(block);
        block = next;
    }
    sweeping_ = false;
}

void LargeObjectAllocator::clearMarks() {
    for (LargeObjectHeader* block = blocks_; block != nullptr; block = nextOf(block)) {
        block->flags = ObjectBits::clearedMarks(block->flags);
        block->flags2 = 0;
    }
}

void LargeObjectAllocator::releaseDead(LargeObjectHeader* block) {
    // Unzeroed, as dead small blocks go back: every object that must start zero (scanned, finalizable or
    // asking for it) is zeroed when it is made, and alloc writes every field of the header (the padding
    // between flags2 and the object keeps old bytes; nothing reads it).
    gc_.freeBlockPages(block, pagesOf(block));
}

void LargeObjectAllocator::unlink(LargeObjectHeader* previous, LargeObjectHeader* block) {
    if (previous != nullptr) {
        previous->common.next = block->common.next;
    } else {
        blocks_ = nextOf(block);
    }
}

void LargeObjectAllocator::release(LargeObjectHeader* block) {
    bytesAllocated_ -= block->common.itemSize;
    gc_.freeBlockPages(block, pagesOf(block));
}

}  // namespace pelgc
