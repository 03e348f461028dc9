#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/gc/GCAlloc.h"
#include "platform/gc/GCConfig.h"
#include "platform/gc/GCObserver.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/LargeObjectAllocator.h"
#include "platform/gc/OOMListener.h"
#include "platform/gc/PageMap.h"
#include "platform/gc/SizeClasses.h"
#include "platform/os/SpinLock.h"

namespace pelgc {

class GCHeap;
class GCOwnerScope;

// A collected heap for one VM core. It takes its pages from the process-wide GCHeap, hands out small
// objects from 200 size-class allocators (40 sizes, 5 object kinds) and larger ones from its
// LargeObjectAllocator, classifies every page it owns in its page map so that any address can be
// traced back to the object that contains it, and keeps the roots and observers that marking and
// sweeping use.
//
// One thread owns a collector at a time, from its first enter to its last leave (GCOwnerScope); all
// allocation and freeing happen on that thread under the collector's lock. Roots may be made and
// dropped by any thread; the root list has its own lock.
class GC final : public OOMListener {
public:
    // Allocation flags.
    static constexpr uint32_t kZero = 0x01;              // small objects are always zero
    static constexpr uint32_t kContainsPointers = 0x02;  // the marker scans or traces the object
    static constexpr uint32_t kFinalize = 0x04;          // the destructor runs when the object dies
    static constexpr uint32_t kReferenceCounted = 0x08;  // an RCObject
    static constexpr uint32_t kExactlyTraced = 0x10;     // the marker calls GCObject::trace
    static constexpr uint32_t kCanFail = 0x20;           // answer null instead of the out-of-memory abort

    // Requests above this abort as too large.
    static constexpr std::size_t kLargestAllocation = 0xFFFFFFF8;
    static constexpr uint32_t kAllocatorCount = GCAlloc::kKindCount * SizeClasses::kCount;
    // Bytes that all quick lists together may hold at first.
    static constexpr std::ptrdiff_t kQuickListBudget = 0x1E0000;

    GC(GCHeap& heap, const GCConfig& config);
    ~GC() override;
    GC(const GC&) = delete;
    GC& operator=(const GC&) = delete;

    // A collector lives in memory of the platform allocator.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* memory);

    // size bytes of collected memory; null only with kCanFail. Requests up to the largest size class
    // come from its allocator of the kind the flags ask for; larger ones get pages of their own.
    [[nodiscard]] void* alloc(std::size_t size, uint32_t flags = 0) {
        if (size <= SizeClasses::kLargestSize) {
            const uint32_t sizeClass = SizeClasses::classFor(size != 0 ? size : 1);
            return allocatorTable_[(flags & 0xE) >> 1][sizeClass]->alloc(flags);
        }
        return allocLarge(size, flags);
    }
    // alloc of base + extra bytes; a sum that wraps or reaches 2^32 aborts as too large.
    [[nodiscard]] void* allocExtra(std::size_t baseSize, std::size_t extraSize, uint32_t flags = 0);
    // Explicit free. Null, addresses that are not the start of a live object of this collector and
    // objects that are already free are left alone.
    void free(void* object);

    // Start of the object that contains address, or null when it is not inside an object. Without
    // interiorAllowed only the start of an object itself answers.
    [[nodiscard]] void* findBeginning(const void* address, bool interiorAllowed = true);
    // The region byte map that classifies the address's page, or null.
    [[nodiscard]] uint8_t* pageMapLookup(const void* address) { return pageMap_.lookup(address); }
    [[nodiscard]] PageMap& pageMap() { return pageMap_; }
    // The bits byte of an object of any collector.
    [[nodiscard]] static uint8_t& objectBits(const void* object) { return headerOf(object)->bitsOf(object); }
    // The page header of the block that holds an object.
    [[nodiscard]] static GCPageHeader* headerOf(const void* object) {
        return GCPageHeader::of(object);
    }

    // Bytes of live objects: every allocator's figure plus the large objects.
    [[nodiscard]] std::size_t bytesInUse() const;

    // Ownership. enter answers false only in try-only mode when another thread holds the collector.
    // The maintenance step runs at the first entry and the last exit when asked.
    [[nodiscard]] bool enter(GCOwnerScope* scope, bool runMaintenance, bool tryOnly);
    void leave(bool runMaintenance, GC* previous);
    // Drops every level of ownership after an out-of-memory abort passed the owner scope.
    void abandonOwnership(GC* previous);
    [[nodiscard]] bool isOwnedByCurrentThread() const {
        return ownerThread_.load(std::memory_order_relaxed) == std::this_thread::get_id();
    }
    [[nodiscard]] uint32_t ownerNesting() const { return ownerNesting_; }
    // The calling thread's current collector, kept in its EnterFrame (null without a frame).
    [[nodiscard]] static GC* current();

    // From the heap: a free-memory request lets the collector collect; status changes are ignored.
    void memoryStatusChanged(MemoryStatus oldStatus, MemoryStatus newStatus) override;

    [[nodiscard]] bool isGreedy() const { return greedy_; }
    [[nodiscard]] bool isCollectionDisabled() const { return collectionDisabled_; }
    [[nodiscard]] bool isIncremental() const { return incremental_; }
    [[nodiscard]] bool referenceCountingEnabled() const { return referenceCounting_; }
    [[nodiscard]] bool oneMillisecondSlices() const { return oneMillisecondSlices_; }
    [[nodiscard]] bool isDestroying() const { return destroying_; }
    [[nodiscard]] uint32_t markParity() const { return markParity_; }
    // How often the owner-scope maintenance step has run.
    [[nodiscard]] uint64_t maintenanceSteps() const { return maintenanceSteps_; }

    // Roots and observers link themselves in and out.
    void addRoot(GCRoot* root);
    void removeRoot(GCRoot* root);
    template <typename Visit>
    void forEachRoot(Visit&& visit);
    void addObserver(GCObserver* observer);
    void removeObserver(GCObserver* observer);
    template <typename Visit>
    void forEachObserver(Visit&& visit);

    // The allocators.
    [[nodiscard]] GCAlloc& allocator(GCAlloc::Kind kind, uint32_t sizeClass) { return *allocators_[kind][sizeClass]; }
    [[nodiscard]] GCAlloc& allocatorFor(std::size_t size, uint32_t flags) {
        return *allocatorTable_[(flags & 0xE) >> 1][SizeClasses::classFor(size != 0 ? size : 1)];
    }
    [[nodiscard]] LargeObjectAllocator& largeAllocator() { return *largeAllocator_; }

    // Page runs for blocks: taken from the heap and recorded in the page map, or cleared and returned.
    // A page count of 0 asks the heap for the run's size.
    [[nodiscard]] void* allocBlockPages(std::size_t pages, PageKind kind, bool zero, bool mayFail);
    void freeBlockPages(void* block, std::size_t pages);

    // Out-of-line bits arrays, carved from bits pages and kept per size class once returned.
    [[nodiscard]] uint8_t* takeBitsArray(uint32_t sizeClass, bool mayFail);
    void returnBitsArray(uint32_t sizeClass, uint8_t* bits);

    // The collector-wide budget of quick-list bytes. Charging more than is left returns the quick
    // lists of the allocators in cursor order until enough is back.
    void chargeQuickListBudget(std::size_t bytes);
    void creditQuickListBudget(std::size_t bytes) { quickListBudget_ += static_cast<std::ptrdiff_t>(bytes); }
    [[nodiscard]] std::ptrdiff_t quickListBudget() const { return quickListBudget_; }
    [[nodiscard]] uint32_t quickListCursor() const { return quickListCursor_; }

    // Damage that must not go on: reports it and stops the process.
    [[noreturn]] static void consistencyAbort(const char* what);

private:
    [[nodiscard]] void* allocLarge(std::size_t size, uint32_t flags);
    // Run at the first entry and the last exit of an owner scope.
    void maintenance();
    // The size of the out-of-line bits array of a class: its bits length, 8 bytes at least.
    [[nodiscard]] static uint32_t bitsChunk(uint32_t sizeClass);

    GCHeap& heap_;
    const bool greedy_;
    const bool collectionDisabled_;
    const bool incremental_;
    const bool referenceCounting_;
    const bool oneMillisecondSlices_;

    platform::SpinLock lock_;
    std::atomic<std::thread::id> ownerThread_{};
    GCOwnerScope* ownerScope_ = nullptr;
    uint32_t ownerNesting_ = 0;
    bool destroying_ = false;
    uint64_t maintenanceSteps_ = 0;

    // Free out-of-line bits arrays per size class, linked through their first word, and the page
    // they are carved from. Bits pages are chained through their first word.
    uint8_t* bitsFreeLists_[SizeClasses::kCount] = {};
    uint8_t* bitsPages_ = nullptr;
    uint8_t* bitsCursor_ = nullptr;
    std::size_t bitsLeft_ = 0;

    // One row per value of (flags & 0xE) >> 1, naming the kind's allocators by size class.
    GCAlloc** allocatorTable_[8] = {};
    PageMap pageMap_;
    GCAlloc* allocators_[GCAlloc::kKindCount][SizeClasses::kCount] = {};
    LargeObjectAllocator* largeAllocator_ = nullptr;

    // Flips at the end of every sweep.
    uint32_t markParity_ = 1;

    std::ptrdiff_t quickListBudget_ = kQuickListBudget;
    // 0 .. kAllocatorCount - 1: kind cursor % 5, size class cursor / 5.
    uint32_t quickListCursor_ = 0;

    platform::SpinLock rootLock_;
    GCRoot* roots_ = nullptr;
    GCObserver* observers_ = nullptr;
};

template <typename Visit>
void GC::forEachRoot(Visit&& visit) {
    std::lock_guard<platform::SpinLock> guard(rootLock_);
    for (GCRoot* root = roots_; root != nullptr; root = root->next_) visit(*root);
}

template <typename Visit>
void GC::forEachObserver(Visit&& visit) {
    for (GCObserver* observer = observers_; observer != nullptr;) {
        GCObserver* next = observer->next_;
        visit(*observer);
        observer = next;
    }
}

}  // namespace pelgc
