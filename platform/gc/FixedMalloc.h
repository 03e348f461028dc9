#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/gc/FixedAlloc.h"
#include "platform/os/SpinLock.h"

namespace pelgc {

class DeferredFreeQueue;
class GCHeap;

// The engine's general non-collected allocator: 41 size classes up to 2016 bytes, each a locked
// FixedAlloc; larger requests take whole heap pages. One process-wide instance lives in the GCHeap.
class FixedMalloc {
public:
    static constexpr uint32_t kZero = 1;
    static constexpr uint32_t kCanFail = 2;
    static constexpr size_t kNumSizeClasses = 41;
    static constexpr size_t kLargestSmallSize = 2016;
    static constexpr size_t kLargestLargeSize = 0xFFFFEFFF;

    // Answers an allocation that was freed inside a deferred-free scope to the thread's queue.
    using DeferredFreeHandler = void (*)(DeferredFreeQueue* queue, void* block, FixedMalloc* owner);

    struct Allocation {
        void* start;
        size_t size;
    };

    FixedMalloc() = default;
    FixedMalloc(const FixedMalloc&) = delete;
    FixedMalloc& operator=(const FixedMalloc&) = delete;

    // The process-wide instance (the heap's), or null when there is no heap.
    [[nodiscard]] static FixedMalloc* instance();

    // Called by the heap at start and teardown.
    void init(GCHeap* heap);
    void destroy();

    // size bytes; null only with kCanFail. Sizes above kLargestLargeSize abort as too large.
    [[nodiscard]] void* alloc(size_t size, uint32_t flags = 0);
    // Null is ignored. Inside a deferred-free scope the block is queued instead.
    void free(void* item);
    // Frees at once, bypassing any deferred-free scope (used when a deferred queue is flushed).
    void freeNow(void* item);

    // The allocation that contains address: the last-allocation hint first, then the size-class
    // blocks, then the heap's handed-out page runs.
    [[nodiscard]] std::optional<Allocation> findAllocation(const void* address);
    void setLastAllocationHint(void* start, size_t size);
    // Clears the hint when it names start.
    void clearLastAllocationHint(const void* start);

    // Usable size of an allocation made here: the class size, or whole pages for a large block.
    [[nodiscard]] size_t size(const void* item);
    // Size in bytes of a large (page-run) block.
    [[nodiscard]] size_t largeSize(const void* block);
    // Items in use times class size, plus large pages times 4096.
    [[nodiscard]] size_t bytesInUse();

    // Size-class lookup: index of the class that serves a request of size bytes (size <= 2016).
    [[nodiscard]] static size_t sizeClassIndex(size_t size);
    [[nodiscard]] static size_t classSize(size_t index);

    // Hook of the deferred-free mechanism; with none installed frees are always immediate.
    static void setDeferredFreeHandler(DeferredFreeHandler handler);
    // After final shutdown has begun, frees are ignored: the process exit takes the memory.
    static void beginFinalShutdown();
    static void resetFinalShutdown();

private:
    struct LockedClass {
        platform::SpinLock lock;
        std::optional<FixedAlloc> alloc;
    };

    [[nodiscard]] void* largeAlloc(size_t size, uint32_t flags);
    void largeFree(void* block);

    GCHeap* heap_ = nullptr;
    LockedClass classes_[kNumSizeClasses];
    platform::SpinLock hintLock_;
    void* hintStart_ = nullptr;
    size_t hintSize_ = 0;
    platform::SpinLock largeLock_;
    size_t largePages_ = 0;
};

// Shorthands on the process-wide instance.
[[nodiscard]] void* fixedMalloc(size_t size, uint32_t flags = 0);
void fixedFree(void* item);

}  // namespace pelgc
