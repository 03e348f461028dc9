/*
 * Hands out equal-sized items from 4 KB heap pages and gives a page back as soon as its last item
 * is freed. The header at the start of a page names its allocator, so an item's address is enough
 * to free it. alloc draws on the first block with free items and has createChunk add one when
 * there is none; free relinks a block that was full and passes an emptied one to freeChunk. The
 * caller's lock guards the lists and is let go around the heap calls those two make.
 */
#include "platform/gc/FixedAlloc.h"

#include <cstring>

#include "platform/gc/GCHeap.h"

namespace pelgc {

static_assert(offsetof(FixedBlock, items) == FixedAlloc::kBlockHeaderSize, "items start after the 64-byte header");

// The division rounds down: 800-byte items give 4032 / 800 = 5 per block, with 32 bytes unused. An
// item needs at least 8 bytes, since a free one holds the list link in its first word.
FixedAlloc::FixedAlloc(GCHeap* heap, uint32_t itemSize, platform::SpinLock* releasedLock)
    : heap_(heap),
      itemsPerBlock_(static_cast<uint32_t>(kItemAreaSize / itemSize)),
      itemSize_(itemSize),
      releasedLock_(releasedLock) {}

FixedAlloc::~FixedAlloc() { releaseAll(); }

// Blocks are page-aligned, so clearing the low 12 bits finds the header: 0x7A48 gives 0x7000.
FixedBlock* FixedAlloc::blockOf(const void* item) {
    return reinterpret_cast<FixedBlock*>(reinterpret_cast<uintptr_t>(item) & ~uintptr_t{GCHeap::kPageSize - 1});
}

void* FixedAlloc::alloc(uint32_t flags) {
    const bool canFail = flags & kCanFail;
    if (!firstFree_ && !createChunk(canFail)) {
        if (canFail) return nullptr;
        // The heap answered null although it had to abort: nothing sound is left to do.
        if (releasedLock_) releasedLock_->unlock();
        GCHeap::abortInconsistentHeap("Failed to abort");
    }

    // Take an item of the first block with free items: its free list first, else its bump pointer.
    FixedBlock* block = firstFree_;
    ++block->numAlloc;
    void* item = block->firstFree;
    if (item) {
        block->firstFree = *static_cast<void**>(item);
    } else {
        item = block->nextItem;
        // The free list is empty here, so a full count means that the last never-used item has
        // just gone out.
        block->nextItem = block->numAlloc == itemsPerBlock_ ? nullptr : static_cast<char*>(item) + itemSize_;
    }
    if (block->numAlloc == itemsPerBlock_) unlinkFromFreeList(block);

    if (flags & kZero) {
        std::memset(item, 0, itemSize_);
    } else {
        *static_cast<void**>(item) = nullptr;  // drop the free-list link
    }
    return item;
}

// The caller must hold the lock of the allocator that owns the item; none is taken here.
void FixedAlloc::free(void* item) {
    FixedBlock* block = blockOf(item);
    FixedAlloc* owner = block->alloc;
    std::memset(item, 0, owner->itemSize_);
    *static_cast<void**>(item) = block->firstFree;
    block->firstFree = item;
    // A full block has a free item again.
    if (block->numAlloc == owner->itemsPerBlock_) {
        // alloc unlinked the block when it filled up. The test has to come before the count drops
        // below.
        block->prevFree = nullptr;
        block->nextFree = owner->firstFree_;
        if (owner->firstFree_) owner->firstFree_->prevFree = block;
        owner->firstFree_ = block;
    }
    if (--block->numAlloc == 0) owner->freeChunk(block);
}

bool FixedAlloc::createChunk(bool canFail) {
    const uint32_t flags = GCHeap::kExpand | GCHeap::kZero | (canFail ? GCHeap::kCanFail : 0);
    // Other threads may change the lists while the lock is open, so they are read only after it is
    // taken again.
    if (releasedLock_) releasedLock_->unlock();
    void* page = heap_->allocPages(1, flags, 1);
    if (releasedLock_) releasedLock_->lock();
    if (!page) return false;

    auto* block = static_cast<FixedBlock*>(page);
    block->firstFree = nullptr;
    block->nextItem = block->items;
    block->numAlloc = 0;
    block->size = static_cast<uint16_t>(itemSize_);
    block->alloc = this;
    // Append to the block list; the new block is the first with free items.
    block->next = nullptr;
    block->prev = lastBlock_;
    if (lastBlock_) {
        lastBlock_->next = block;
    } else {
        firstBlock_ = block;
    }
    lastBlock_ = block;
    block->prevFree = nullptr;
    block->nextFree = firstFree_;
    if (firstFree_) firstFree_->prevFree = block;
    firstFree_ = block;
    ++numBlocks_;
    return true;
}

// prevFree is null both for the head and for a block that is not listed; comparing with firstFree_
// tells them apart.
void FixedAlloc::unlinkFromFreeList(FixedBlock* block) {
    if (block->prevFree) {
        block->prevFree->nextFree = block->nextFree;
    } else if (firstFree_ == block) {
        firstFree_ = block->nextFree;
    }
    if (block->nextFree) block->nextFree->prevFree = block->prevFree;
    block->nextFree = block->prevFree = nullptr;
}

void FixedAlloc::freeChunk(FixedBlock* block) {
    // Off both lists before the lock opens, or another thread could take an item from a page on
    // its way out.
    unlinkFromFreeList(block);
    if (block->prev) {
        block->prev->next = block->next;
    } else {
        firstBlock_ = block->next;
    }
    if (block->next) {
        block->next->prev = block->prev;
    } else {
        lastBlock_ = block->prev;
    }
    --numBlocks_;
    if (releasedLock_) releasedLock_->unlock();
    heap_->freePages(block);
    if (releasedLock_) releasedLock_->lock();
}

size_t FixedAlloc::itemsInUse() const {
    size_t inUse = 0;
    for (const FixedBlock* block = firstBlock_; block; block = block->next) inUse += block->numAlloc;
    return inUse;
}

void* FixedAlloc::findItem(const void* address) const {
    const char* target = static_cast<const char*>(address);
    for (FixedBlock* block = firstBlock_; block; block = block->next) {
        char* start = block->items;
        if (target < start || target >= start + size_t{itemsPerBlock_} * itemSize_) continue;
        // Rounds down to an item start: with 24-byte items, offset 50 gives 50 / 24 * 24 = 48.
        // Free items are found as well.
        return start + static_cast<size_t>(target - start) / itemSize_ * itemSize_;
    }
    return nullptr;
}

// Items still in use go with their pages. The lock is not taken, so no other thread may be using
// the allocator.
void FixedAlloc::releaseAll() {
    for (FixedBlock* block = firstBlock_; block;) {
        FixedBlock* next = block->next;
        heap_->freePages(block);
        block = next;
    }
    firstBlock_ = lastBlock_ = firstFree_ = nullptr;
    numBlocks_ = 0;
}

}  // namespace pelgc
