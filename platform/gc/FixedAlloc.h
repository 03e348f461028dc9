#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/os/SpinLock.h"

namespace pelgc {

class FixedAlloc;
class GCHeap;

// One 4 KB page of a FixedAlloc: a 64-byte header, then equal items.
struct FixedBlock {
    void* firstFree;         // free-list head (items freed back into this block)
    void* nextItem;          // bump pointer over never-used items; null once every item was handed out
    FixedBlock* next;        // all blocks of the allocator
    FixedBlock* prev;
    uint16_t numAlloc;       // items in use
    uint16_t size;           // item size
    FixedBlock* nextFree;    // blocks that have free items
    FixedBlock* prevFree;
    FixedAlloc* alloc;
    char items[];            // items start at offset 64
};

// A fixed-size item allocator over whole heap pages. Not locked itself: FixedMalloc wraps each
// class in a spin lock and asks the allocator to release that lock around heap calls.
class FixedAlloc {
public:
    static constexpr size_t kBlockHeaderSize = 64;
    static constexpr size_t kItemAreaSize = 4096 - kBlockHeaderSize;

    // Flags of alloc.
    static constexpr uint32_t kZero = 1;
    static constexpr uint32_t kCanFail = 2;

    // releasedLock: the caller's lock to release around GCHeap calls, or null.
    FixedAlloc(GCHeap* heap, uint32_t itemSize, platform::SpinLock* releasedLock = nullptr);
    ~FixedAlloc();
    FixedAlloc(const FixedAlloc&) = delete;
    FixedAlloc& operator=(const FixedAlloc&) = delete;

    // An item, or null when a page could not be had and kCanFail was given. Without kCanFail a
    // missing page ends in the heap's inconsistent-heap abort.
    [[nodiscard]] void* alloc(uint32_t flags = 0);
    // Returns an item to its block; a block left empty goes back to the heap.
    static void free(void* item);

    [[nodiscard]] uint32_t itemSize() const { return itemSize_; }
    [[nodiscard]] uint32_t itemsPerBlock() const { return itemsPerBlock_; }
    [[nodiscard]] uint64_t blockCount() const { return numBlocks_; }
    [[nodiscard]] size_t itemsInUse() const;
    // Start of the item that contains address when it lies in one of this allocator's blocks.
    [[nodiscard]] void* findItem(const void* address) const;
    // Returns every block to the heap.
    void releaseAll();

    [[nodiscard]] static FixedBlock* blockOf(const void* item);

private:
    [[nodiscard]] bool createChunk(bool canFail);
    void freeChunk(FixedBlock* block);
    void unlinkFromFreeList(FixedBlock* block);

    GCHeap* heap_;
    uint32_t itemsPerBlock_;
    uint32_t itemSize_;
    FixedBlock* firstBlock_ = nullptr;
    FixedBlock* lastBlock_ = nullptr;
    FixedBlock* firstFree_ = nullptr;
    uint64_t numBlocks_ = 0;
    platform::SpinLock* releasedLock_;
};

}  // namespace pelgc
