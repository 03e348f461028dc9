/*
 * Serves requests by size: up to 2016 bytes from the FixedAlloc of the matching class, anything
 * larger as whole pages from the heap. Frees find their way back by address alone, because large
 * blocks are page-aligned and small items, which follow a block header, are not. A free first
 * passes through the deferral hook, which may queue the block for a later freeNow. Each class has
 * its own lock, and the large-page count and the lookup hint have one each, so init must have run
 * before any request and destroy must come after the last.
 */
#include "platform/gc/FixedMalloc.h"

#include <array>
#include <mutex>

#include "platform/gc/GCHeap.h"

namespace pelgc {

namespace {

// Ascending multiples of 8, as the table below requires. From 264 up, each is the largest multiple
// of 8 that fits a given number of items into a block's 4032 bytes: 800 for 5 items, 1344 for 3,
// 2016 for 2.
constexpr std::array<uint16_t, FixedMalloc::kNumSizeClasses> kClassSizes = {
    8,   16,  24,  32,  40,  48,  56,  64,  72,  80,  88,  96,  104, 112,  120,  128,  136, 144, 152, 160, 168,
    176, 192, 208, 224, 232, 248, 264, 288, 304, 336, 360, 400, 448, 504, 576, 672, 800, 1008, 1344, 2016};

// Class index by (size + 7) >> 3: entry i serves requests of 8i - 7 .. 8i bytes (entry 0 serves 0).
constexpr size_t kClassTableSize = (FixedMalloc::kLargestSmallSize + 7) / 8 + 1;
// One pass is enough because both i * 8 and the class sizes ascend. Entry 23 covers 177 to 184
// bytes and stops at index 22, the 192-byte class.
constexpr std::array<uint8_t, kClassTableSize> kClassTable = [] {
    std::array<uint8_t, kClassTableSize> table{};
    size_t index = 0;
    for (size_t i = 0; i < kClassTableSize; ++i) {
        while (kClassSizes[index] < i * 8) ++index;
        table[i] = static_cast<uint8_t>(index);
    }
    return table;
}();
// The largest small request, 2016, looks up entry (2016 + 7) >> 3 = 252, the last one.
static_assert(kClassTableSize == 253);

std::atomic<FixedMalloc::DeferredFreeHandler> deferredFreeHandler{nullptr};
std::atomic<bool> finalShutdown{false};

bool isPageAligned(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer) % GCHeap::kPageSize == 0; }

}  // namespace

FixedMalloc* FixedMalloc::instance() {
    GCHeap* heap = GCHeap::instance();
    return heap ? &heap->fixedMalloc() : nullptr;
}

size_t FixedMalloc::sizeClassIndex(size_t size) { return kClassTable[(size + 7) >> 3]; }

size_t FixedMalloc::classSize(size_t index) { return kClassSizes[index]; }

void FixedMalloc::setDeferredFreeHandler(DeferredFreeHandler handler) { deferredFreeHandler.store(handler); }

void FixedMalloc::beginFinalShutdown() { finalShutdown.store(true); }

void FixedMalloc::resetFinalShutdown() { finalShutdown.store(false); }

void FixedMalloc::init(GCHeap* heap) {
    heap_ = heap;
    // Each allocator gets the lock of its own class, the one alloc and freeNow hold when they call
    // it, so that it can open that lock around heap calls.
    for (size_t i = 0; i < kNumSizeClasses; ++i) classes_[i].alloc.emplace(heap, kClassSizes[i], &classes_[i].lock);
    hintStart_ = nullptr;
    hintSize_ = 0;
    largePages_ = 0;
}

void FixedMalloc::destroy() {
    // Every class gives its blocks back to the heap.
    for (LockedClass& sizeClass : classes_) sizeClass.alloc.reset();
    heap_ = nullptr;
}

// A request of 0 bytes gets an 8-byte item. The flags pass through unchanged because kZero and
// kCanFail have the same values in FixedAlloc.
void* FixedMalloc::alloc(size_t size, uint32_t flags) {
    if (size > kLargestSmallSize) return largeAlloc(size, flags);
    LockedClass& sizeClass = classes_[sizeClassIndex(size)];
    std::lock_guard<platform::SpinLock> guard(sizeClass.lock);
    return sizeClass.alloc->alloc(flags);
}

void* FixedMalloc::largeAlloc(size_t size, uint32_t flags) {
    if (size > kLargestLargeSize) GCHeap::abortObjectTooLarge();
    // Rounds up to whole pages: 4096 bytes take 1 page, 4097 take 2. At the size limit the sum is
    // 0xFFFFFFFE, which still fits 32 bits.
    const size_t pages = (size + GCHeap::kPageSize - 1) / GCHeap::kPageSize;
    uint32_t heapFlags = GCHeap::kExpand;
    if (flags & kZero) heapFlags |= GCHeap::kZero;
    if (flags & kCanFail) heapFlags |= GCHeap::kCanFail;
    void* block = heap_->allocPages(pages, heapFlags, 1);
    if (!block) return nullptr;
    std::lock_guard<platform::SpinLock> guard(largeLock_);
    largePages_ += pages;
    return block;
}

// Deferral needs both an installed handler and a queue in the thread's slot; with either missing
// the block is freed at once.
void FixedMalloc::free(void* item) {
    if (!item) return;
    if (DeferredFreeHandler handler = deferredFreeHandler.load(std::memory_order_relaxed)) {
        if (DeferredFreeQueue* queue = GCHeap::currentDeferredFreeQueue()) {
            handler(queue, item, this);
            return;
        }
    }
    freeNow(item);
}

void FixedMalloc::freeNow(void* item) {
    if (!item || finalShutdown.load(std::memory_order_relaxed)) return;
    if (isPageAligned(item)) {
        largeFree(item);
        return;
    }
    // The block header names the class; a header that names none of ours is not our allocation.
    const FixedBlock* block = FixedAlloc::blockOf(item);
    // The size is checked before the lookup, since a stray header could hold a value beyond the
    // table's end. The header is read without the lock: its size and owner do not change while the
    // block has an item in use.
    const size_t index = block->size <= kLargestSmallSize ? sizeClassIndex(block->size) : kNumSizeClasses;
    if (index == kNumSizeClasses || block->alloc != &*classes_[index].alloc) {
        GCHeap::abortInconsistentHeap("FixedMalloc::free of memory it did not allocate");
    }
    std::lock_guard<platform::SpinLock> guard(classes_[index].lock);
    FixedAlloc::free(item);
}

void FixedMalloc::largeFree(void* block) {
    // The page count must be asked for before freePages, while the heap still knows the run.
    const size_t pages = heap_->allocationPages(block);
    if (pages == 0) GCHeap::abortInconsistentHeap("FixedMalloc::free of memory it did not allocate");
    {
        std::lock_guard<platform::SpinLock> guard(largeLock_);
        largePages_ -= pages;
    }
    heap_->freePages(block);
}

// The locks are taken one after another, never together, so the answer holds only as long as the
// caller keeps the allocation alive.
std::optional<FixedMalloc::Allocation> FixedMalloc::findAllocation(const void* address) {
    const char* target = static_cast<const char*>(address);
    {
        std::lock_guard<platform::SpinLock> guard(hintLock_);
        char* start = static_cast<char*>(hintStart_);
        if (start && target >= start && target < start + hintSize_) return Allocation{hintStart_, hintSize_};
    }
    for (LockedClass& sizeClass : classes_) {
        std::lock_guard<platform::SpinLock> guard(sizeClass.lock);
        if (void* item = sizeClass.alloc->findItem(address)) return Allocation{item, sizeClass.alloc->itemSize()};
    }
    void* start = nullptr;
    size_t pages = 0;
    if (heap_->findHandedOutRun(address, start, pages)) return Allocation{start, pages * GCHeap::kPageSize};
    return std::nullopt;
}

void FixedMalloc::setLastAllocationHint(void* start, size_t size) {
    std::lock_guard<platform::SpinLock> guard(hintLock_);
    hintStart_ = start;
    hintSize_ = size;
}

void FixedMalloc::clearLastAllocationHint(const void* start) {
    std::lock_guard<platform::SpinLock> guard(hintLock_);
    if (hintStart_ != start) return;
    hintStart_ = nullptr;
    hintSize_ = 0;
}

// Answers the room, not the request: an item asked for with 100 bytes reports 104.
size_t FixedMalloc::size(const void* item) {
    if (isPageAligned(item)) return largeSize(item);
    return FixedAlloc::blockOf(item)->size;
}

size_t FixedMalloc::largeSize(const void* block) { return heap_->allocationPages(block) * GCHeap::kPageSize; }

size_t FixedMalloc::bytesInUse() {
    size_t bytes = 0;
    for (LockedClass& sizeClass : classes_) {
        // Empty before init and after destroy.
        if (!sizeClass.alloc) continue;
        std::lock_guard<platform::SpinLock> guard(sizeClass.lock);
        bytes += sizeClass.alloc->itemsInUse() * sizeClass.alloc->itemSize();
    }
    std::lock_guard<platform::SpinLock> guard(largeLock_);
    return bytes + largePages_ * GCHeap::kPageSize;
}

void* fixedMalloc(size_t size, uint32_t flags) {
    FixedMalloc* instance = FixedMalloc::instance();
    if (!instance) GCHeap::abortOutOfMemory();
    return instance->alloc(size, flags);
}

// Without a heap there is nothing to do: destroy has already given the blocks back.
void fixedFree(void* item) {
    if (FixedMalloc* instance = FixedMalloc::instance()) instance->free(item);
}

}  // namespace pelgc
