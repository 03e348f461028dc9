#include "platform/gc/LargeObjectAllocator.h"

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/PageMap.h"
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
    // 3. (The collector's allocation budget is charged here once the collection policy exists.)
    // 4. The pages, marked as one large object in the page map; zero-filled for objects that asked for
    // it and for objects the marker scans.
    const bool zero = (flags & (GC::kZero | GC::kContainsPointers)) != 0;
    void* page = gc_.allocBlockPages(pages, PageKind::kLargeFirst, zero, (flags & GC::kCanFail) != 0);
    if (page == nullptr) return nullptr;
    // 5. The header, at the head of the list.
    auto* block = static_cast<LargeObjectHeader*>(page);
    block->common.bitsShift = 12;
    block->common.containsPointers = (flags & GC::kContainsPointers) != 0 ? 1 : 0;
    block->common.referenceCounted = (flags & GC::kReferenceCounted) != 0 ? 1 : 0;
    block->common.itemSize = static_cast<uint32_t>(usable);
    block->common.gc = &gc_;
    block->common.allocator = this;
    block->common.bits = &block->flags;
    block->common.next = reinterpret_cast<GCPageHeader*>(blocks_);
    block->flags = static_cast<uint8_t>(flags & ObjectBits::kFromAllocationFlags);
    block->flags2 = 0;
    blocks_ = block;
    // 6. Account for it.
    bytesAllocated_ += usable;
    return block->object();
}

void LargeObjectAllocator::free(void* object) {
    // (While a collection is in progress, frees of queued objects and all frees during the sweep will
    // be left to the collector here.)
    LargeObjectHeader* target = headerOf(object);
    // Only a block that is on the list is released; anything else is left alone.
    LargeObjectHeader* previous = nullptr;
    LargeObjectHeader* block = blocks_;
    while (block != nullptr && block != target) {
        previous = block;
        block = nextOf(block);
    }
    if (block == nullptr) return;
    block->flags |= ObjectBits::kFreedExplicitly;
    if (previous != nullptr) {
        previous->common.next = block->common.next;
    } else {
        blocks_ = nextOf(block);
    }
    release(block);
}

void LargeObjectAllocator::release(LargeObjectHeader* block) {
    bytesAllocated_ -= block->common.itemSize;
    gc_.freeBlockPages(block, (block->common.itemSize + LargeObjectHeader::kSize) >> 12);
}

}  // namespace pelgc
