#pragma once

#include <atomic>

#include <cstddef>
#include <cstdint>

#include "platform/gc/FixedMalloc.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/gc/MemoryStatus.h"
#include "platform/gc/PagePartition.h"
#include "platform/gc/SweepDemandWindow.h"
#include "platform/gc/IterableList.h"
#include "platform/os/SpinLock.h"

namespace pelgc {

class DeferredFreeQueue;
class EnterFrame;
class GC;
class OOMListener;

// The one process-wide page heap under every GC, FixedMalloc and the large-object allocator.
// It hands out runs of 4 KB pages, keeps the heap against a hard and a soft limit, tells
// OOMListeners when memory is short, and when memory runs out performs the out-of-memory abort:
// the thread's abort-unwind objects are undone and it jumps back to its EnterFrame.
//
// Locks: the instance lock (process-wide) serialises entering, leaving and destroying; the heap
// spin lock guards everything inside the heap. The instance lock may be taken before the heap
// lock, never while holding it. Listeners are called with the heap lock released.
class GCHeap {
public:
    static constexpr size_t kPageSize = 4096;
    static constexpr unsigned kPageShift = 12;

    // allocPages flags.
    static constexpr uint32_t kExpand = 0x01;        // the heap may grow for this request
    static constexpr uint32_t kZero = 0x02;          // the pages must read as zero
    static constexpr uint32_t kCanFail = 0x08;       // answer null instead of aborting; refuse pages that break a limit
    static constexpr uint32_t kNoOOMHandling = 0x10; // no listener calls and no status change during this call

    // requestFreeMemory argument that asks every listener to free what it can.
    static constexpr size_t kFreeAsMuchAsPossible = 0xFFFFFFFFu;

    // Process-wide instance management.
    static void initInstanceLock();
    static void destroyInstanceLock();
    [[nodiscard]] static platform::SpinLock& instanceLock();
    // Builds the instance and publishes it. A second call while an instance exists answers the
    // existing instance unchanged.
    static GCHeap* init(const GCHeapSettings& settings);
    // Tears the instance down under the instance lock and answers the FixedMalloc bytes still in use.
    static size_t destroy();
    [[nodiscard]] static GCHeap* instance();
    // What the last destroy reported.
    [[nodiscard]] static size_t lastLeakedBytes();

    // Applies one heap option ("-memstats", "-memlimit=N", "-load=...", ...). Answers true when
    // the text is a heap option; badValue then tells whether its value was rejected (the settings
    // stay unchanged). value is the separate value text, or null.
    static bool parseOption(GCHeapSettings* settings, const char* option, bool& badValue, const char* value);

    // Entry protocol: true when there is no heap, or after an abort for a thread that has no frame.
    [[nodiscard]] static bool entryRefused();

    // Out-of-memory abort and its two variants: never return. They may be called with or without
    // the heap lock held.
    [[noreturn]] static void abortOutOfMemory();
    [[noreturn]] static void abortObjectTooLarge();
    [[noreturn]] static void abortInconsistentHeap(const char* reason);

    // The thread's current EnterFrame (null when it has none).
    [[nodiscard]] static EnterFrame* currentEnterFrame();
    // The thread's deferred-free queue slot (null when deferral is not active on this thread).
    [[nodiscard]] static DeferredFreeQueue* currentDeferredFreeQueue();
    static void setCurrentDeferredFreeQueue(DeferredFreeQueue* queue);

    // Page runs. allocPages answers the address of `pages` pages aligned to `alignment` pages (a
    // power of two), or null only with kCanFail.
    [[nodiscard]] void* allocPages(size_t pages, uint32_t flags = kExpand, size_t alignment = 1);
    void freePages(void* address);
    // Frees the neighbouring runs that cover `pages` pages from address, as freePages would each (a
    // separately mapped allocation of exactly those pages included), but leaves them dirty (not zeroed)
    // for the allocation that takes them next.
    void freeAdjacentRuns(void* address, size_t pages);
    // Page count of the handed-out run (or separately mapped allocation) starting at address; 0 when none.
    [[nodiscard]] size_t allocationPages(const void* address);
    // Start and page count of the handed-out run that contains address; false when none.
    [[nodiscard]] bool findHandedOutRun(const void* address, void*& start, size_t& pages);

    // Memory held outside the heap that counts against the limits.
    void externalAllocated(size_t bytes);
    void externalReleased(size_t bytes);

    // Runs a free-memory pass for bytes / 4096 pages (kFreeAsMuchAsPossible: every listener runs).
    void requestFreeMemory(size_t bytes);
    // systemAlloc's hook after the platform allocator failed: the first attempt runs a free-memory
    // pass, a later one (or one during a notification) aborts.
    void systemAllocFailed(size_t size, int attempt);

    // Gives free committed pages back to the system, keeping their addresses reserved.
    void decommitPass();
    // The collectors' pass at the end of a sweep: as decommitPass, but free pages the heap's recent
    // demand may take again stay committed (GCHeapSettings::sweepsBeforeShrinking).
    void decommitAfterSweep();

    // Collector and listener registration; a list that cannot grow aborts.
    void addCollector(GC* gc);
    void removeCollector(GC* gc);
    void addOOMListener(OOMListener* listener);
    void removeOOMListener(OOMListener* listener);

    // Live player instances; the heap is torn down after an abort only once none is alive.
    void playerInstanceCreated();
    void playerInstanceReleased();
    [[nodiscard]] int32_t livePlayerInstances() const { return livePlayerInstances_; }

    [[nodiscard]] GCHeapSettings& settings() { return settings_; }
    [[nodiscard]] FixedMalloc& fixedMalloc() { return fixedMalloc_; }
    [[nodiscard]] MemoryStatus status() const { return status_; }
    [[nodiscard]] bool isOOMHandlingEnabled() const { return oomHandling_; }

    // Page figures. heap = block-table pages - decommitted + separately mapped;
    // pressure = heap + external bytes / 4096.
    [[nodiscard]] size_t heapPages() const;
    [[nodiscard]] size_t pressurePages() const;
    [[nodiscard]] size_t handedOutPages() const { return partition_.handedOutPages(); }
    [[nodiscard]] size_t blockTablePages() const { return partition_.blockTablePages(); }
    [[nodiscard]] size_t decommittedPages() const { return partition_.decommittedPages(); }
    [[nodiscard]] size_t separatelyMappedPages() const { return partition_.separatelyMappedPages(); }
    [[nodiscard]] size_t externalBytes() const { return externalBytes_; }
    [[nodiscard]] size_t peakHeapBytes() const { return peakHeapBytes_; }
    [[nodiscard]] int32_t enterCount() const { return enterCount_; }

    // Heap dump to the log (verbose log only); dumpRegions answers the total bytes reserved.
    size_t dumpRegions();
    void dumpHeap();

    // For the page partition and tests.
    [[nodiscard]] PagePartition& partition() { return partition_; }
    [[nodiscard]] const PagePartition& partition() const { return partition_; }
    // Free-memory pass for `pages` pages; the caller holds the heap lock.
    void freeMemoryPassLocked(size_t pages);
    void updatePeakLocked();
    [[nodiscard]] bool verbose() const { return settings_.verboseLog; }

    GCHeap(const GCHeap&) = delete;
    GCHeap& operator=(const GCHeap&) = delete;

private:
    friend class EnterFrame;

    explicit GCHeap(const GCHeapSettings& settings);
    ~GCHeap() = default;

    void lock();
    void unlock();
    [[nodiscard]] static bool callerHoldsLock();

    void destroyLocked();
    void limitCheckLocked();
    void setStatusLocked(MemoryStatus newStatus);
    void returnToNormalCheckLocked();
    // retainedPages: free pages to keep committed besides the quarter of the heap.
    void decommitPassLocked(size_t retainedPages);
    [[nodiscard]] size_t decommitTarget(size_t retainedPages) const;
    void logBlocksNotFreed() const;
    static void setCurrentEnterFrame(EnterFrame* frame);
    [[nodiscard]] static uint64_t generation();

    PagePartition partition_;
    FixedMalloc fixedMalloc_;
    // Changed under the heap lock, read without it by other threads' pressure checks.
    std::atomic<size_t> externalBytes_ = 0;
    platform::SpinLock spinLock_;
    GCHeapSettings settings_;
    IterableList<GC> collectors_;
    IterableList<OOMListener> listeners_;
    MemoryStatus status_ = MemoryStatus::normal;
    int32_t enterCount_ = 0;
    int32_t livePlayerInstances_ = 0;
    bool oomHandling_ = true;
    bool notificationRunning_ = false;
    size_t peakHeapBytes_ = 0;
    bool abortAnnounced_ = false;
    SweepDemandWindow demand_;
};

}  // namespace pelgc
