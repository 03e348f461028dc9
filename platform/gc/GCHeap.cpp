#include "platform/gc/GCHeap.h"
#include "platform/gc/HeapGeneration.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cinttypes>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>

#include "platform/gc/EnterFrame.h"
#include "platform/gc/GCLog.h"
#include "platform/gc/OOMListener.h"
#include "platform/os/VirtualMemory.h"

namespace pelgc {

namespace {

// The heap lives in static storage; `builtHeap` names it from construction to teardown (the
// abort needs it before it is published), `publishedHeap` from publication to teardown.
alignas(GCHeap) unsigned char heapStorage[sizeof(GCHeap)];
GCHeap* builtHeap = nullptr;
std::atomic<GCHeap*> publishedHeap{nullptr};

platform::SpinLock instanceSpinLock;
bool instanceLockInitialised = false;
size_t leakedAtLastDestroy = 0;

// Thread slots are tagged with the heap generation they were set under, so that a slot left
// behind by a destroyed heap reads as empty under the next one.
std::atomic<uint64_t> heapGeneration{1};

struct ThreadSlots {
    EnterFrame* frame = nullptr;
    uint64_t frameGeneration = 0;
    DeferredFreeQueue* deferredFree = nullptr;
    uint64_t deferredFreeGeneration = 0;
    bool holdsHeapLock = false;
};
thread_local ThreadSlots threadSlots;

constexpr size_t kMaxPagesPerRequest = (~size_t{0} >> GCHeap::kPageShift) / 2;

}  // namespace

void iterableListTooLarge() { GCHeap::abortObjectTooLarge(); }

// ---- Process-wide instance -------------------------------------------------------------------

void GCHeap::initInstanceLock() {
    if (instanceLockInitialised) return;
    instanceLockInitialised = true;
}

void GCHeap::destroyInstanceLock() {
    instanceSpinLock.unlock();
    instanceLockInitialised = false;
}

platform::SpinLock& GCHeap::instanceLock() { return instanceSpinLock; }

GCHeap* GCHeap::instance() { return publishedHeap.load(std::memory_order_acquire); }

size_t GCHeap::lastLeakedBytes() { return leakedAtLastDestroy; }

uint64_t GCHeap::generation() { return heapGeneration.load(std::memory_order_relaxed); }

uint64_t currentHeapGeneration() { return heapGeneration.load(std::memory_order_relaxed); }

EnterFrame* GCHeap::currentEnterFrame() {
    return threadSlots.frameGeneration == generation() ? threadSlots.frame : nullptr;
}

void GCHeap::setCurrentEnterFrame(EnterFrame* frame) {
    threadSlots.frame = frame;
    threadSlots.frameGeneration = generation();
}

DeferredFreeQueue* GCHeap::currentDeferredFreeQueue() {
    return threadSlots.deferredFreeGeneration == generation() ? threadSlots.deferredFree : nullptr;
}

void GCHeap::setCurrentDeferredFreeQueue(DeferredFreeQueue* queue) {
    threadSlots.deferredFree = queue;
    threadSlots.deferredFreeGeneration = generation();
}

GCHeap::GCHeap(const GCHeapSettings& settings)
    : partition_(this), settings_(settings), demand_(settings.sweepsBeforeShrinking) {}

GCHeap* GCHeap::init(const GCHeapSettings& settings) {
    if (GCHeap* existing = instance()) return existing;

    // The empty heap with its settings, and empty thread slots for the calling thread.
    heapGeneration.fetch_add(1, std::memory_order_relaxed);
    GCHeap* heap = new (heapStorage) GCHeap(settings);
    builtHeap = heap;
    setCurrentEnterFrame(nullptr);
    setCurrentDeferredFreeQueue(nullptr);
    heap->fixedMalloc_.init(heap);

    // The first reservation; failing it is the out-of-memory abort (no frame yet: the process ends).
    heap->lock();
    int failureCode = 0;
    if (!heap->partition_.expand(settings.startPages, failureCode)) {
        gcLog("error: failed to create initial heap: %u %u\n", static_cast<unsigned>(failureCode), 0u);
        abortOutOfMemory();
    }
    heap->updatePeakLocked();
    heap->unlock();

    // Publish the heap.
    publishedHeap.store(heap, std::memory_order_release);
    return heap;
}

size_t GCHeap::destroy() {
    std::lock_guard<platform::SpinLock> guard(instanceSpinLock);
    GCHeap* heap = instance();
    if (!heap) return 0;
    heap->destroyLocked();
    return leakedAtLastDestroy;
}

void GCHeap::destroyLocked() {
    // The lists' storage.
    collectors_.freeStorage();
    listeners_.freeStorage();

    // What FixedMalloc still holds.
    size_t leaked = fixedMalloc_.bytesInUse();
    if (verbose()) gcLog("Leaked %d bytes in FixedMalloc slice %d\n", static_cast<int>(leaked), 0);
    fixedMalloc_.destroy();

    // Blocks nobody gave back (an abort abandons blocks, so it is not reported then).
    if (verbose() && status_ != MemoryStatus::abort &&
        partition_.handedOutPages() > partition_.tablePages() + partition_.regionRecordPages()) {
        logBlocksNotFreed();
    }

    // Unmap everything, unpublish, and wait for anyone still inside the heap lock.
    partition_.releaseAll();
    publishedHeap.store(nullptr, std::memory_order_release);
    builtHeap = nullptr;
    while (spinLock_.isLocked()) std::this_thread::yield();

    // The calling thread's frame becomes inert and every thread slot of this heap is dropped.
    if (EnterFrame* frame = currentEnterFrame()) frame->makeInert();
    heapGeneration.fetch_add(1, std::memory_order_relaxed);

    // Keep the leak figure for lastLeakedBytes() and end the heap object's life in its static storage.
    leakedAtLastDestroy = leaked;
    this->~GCHeap();
}

void GCHeap::logBlocksNotFreed() const {
    partition_.forEachHandedOutRun([](const char* base, size_t) {
        gcLog("[%d] Block 0x%" PRIxPTR " not freed\n", 0, reinterpret_cast<uintptr_t>(base));
    });
}

// ---- Locking ---------------------------------------------------------------------------------

void GCHeap::lock() {
    spinLock_.lock();
    threadSlots.holdsHeapLock = true;
}

void GCHeap::unlock() {
    threadSlots.holdsHeapLock = false;
    spinLock_.unlock();
}

bool GCHeap::callerHoldsLock() { return threadSlots.holdsHeapLock; }

// ---- Entry protocol --------------------------------------------------------------------------

bool GCHeap::entryRefused() {
    GCHeap* heap = instance();
    if (!heap) return true;
    return heap->status_ == MemoryStatus::abort && currentEnterFrame() == nullptr;
}

// ---- Page figures ----------------------------------------------------------------------------

size_t GCHeap::heapPages() const {
    return partition_.blockTablePages() - partition_.decommittedPages() + partition_.separatelyMappedPages();
}

size_t GCHeap::pressurePages() const { return heapPages() + externalBytes_ / kPageSize; }

void GCHeap::updatePeakLocked() {
    size_t bytes = heapPages() * kPageSize;
    if (bytes > peakHeapBytes_) peakHeapBytes_ = bytes;
}

// ---- Page allocation with limits ---------------------------------------------------------------

void* GCHeap::allocPages(size_t pages, uint32_t flags, size_t alignment) {
    const bool canFail = flags & kCanFail;
    if (pages == 0) pages = 1;
    if (pages > kMaxPagesPerRequest) {
        if (canFail) return nullptr;
        abortObjectTooLarge();
    }
    alignment = std::bit_ceil(alignment == 0 ? size_t{1} : alignment);
    if (alignment > kMaxPagesPerRequest) {
        if (canFail) return nullptr;
        abortObjectTooLarge();
    }

    // Take the heap lock; a request without out-of-memory handling turns it off until it returns.
    bool zero = flags & kZero;
    lock();
    const bool savedOOMHandling = oomHandling_;
    if (flags & kNoOOMHandling) oomHandling_ = false;

    // Place the pages; on failure ask the listeners for memory and try once more.
    const bool expand = flags & kExpand;
    void* pagesStart = partition_.allocPages(pages, expand, zero, alignment);
    if (!pagesStart) {
        freeMemoryPassLocked(pages);
        pagesStart = partition_.allocPages(pages, expand, zero, alignment);
    }
    if (!pagesStart) {
        if (!canFail) abortOutOfMemory();
        oomHandling_ = savedOOMHandling;
        unlock();
        return nullptr;
    }

    // The pages are placed: check the limits (unless out-of-memory handling is off) and unlock.
    demand_.noteHandedOut(partition_.handedOutPages());
    if (oomHandling_) limitCheckLocked();
    oomHandling_ = savedOOMHandling;
    unlock();

    // Zero the pages when the caller asked for zeroed memory.
    if (zero) std::memset(pagesStart, 0, pages * kPageSize);

    // A may-fail request never pushes the heap over a limit or deeper into the soft-limit state.
    if (canFail) {
        const size_t pressure = pressurePages();
        const size_t soft = settings_.softLimitPages;
        if (status_ == MemoryStatus::softLimitExceeded || (soft != 0 && pressure > soft) ||
            pressure > settings_.hardLimitPages) {
            freePages(pagesStart);
            return nullptr;
        }
    }
    return pagesStart;
}

void GCHeap::freePages(void* address) {
    if (!address) return;
    lock();
    const bool freed = partition_.freePages(address);
    unlock();
    if (!freed) abortInconsistentHeap("freePages: address is not the start of a handed-out page run");
}

void GCHeap::freeAdjacentRuns(void* address, size_t pages) {
    // The runs go back dirty rather than zeroed here: a sweep giving back many megabytes would spend
    // most of its time zeroing them, while an allocation that asks for zeroed pages zeroes only what it
    // takes, outside the lock, just before its first writes.
    lock();
    const bool freed = partition_.freeAdjacentRuns(address, pages, true);
    unlock();
    if (!freed) abortInconsistentHeap("freeAdjacentRuns: the range is not made of handed-out page runs");
}

size_t GCHeap::allocationPages(const void* address) {
    std::lock_guard<platform::SpinLock> guard(spinLock_);
    if (const PageBlock* block = partition_.addressToBlock(address)) {
        return block->inFreeList() ? 0 : block->size;
    }
    return partition_.separatelyMappedPagesAt(address);
}

bool GCHeap::findHandedOutRun(const void* address, void*& start, size_t& pages) {
    std::lock_guard<platform::SpinLock> guard(spinLock_);
    if (const PageBlock* block = partition_.interiorAddressToBlock(address)) {
        if (block->inFreeList()) return false;
        start = block->baseAddr;
        pages = block->size;
        return true;
    }
    const RegionRecord* region = partition_.addressToRegion(address);
    if (!region || !region->isSeparatelyMapped() || address >= region->commitTop) return false;
    start = region->baseAddr;
    pages = static_cast<size_t>(region->commitTop - region->baseAddr) / kPageSize;
    return true;
}

// ---- Limits, status and listeners ----------------------------------------------------------------

void GCHeap::limitCheckLocked() {
    // Nothing to check after the abort or while listeners are being told of a change.
    if (status_ == MemoryStatus::abort || notificationRunning_) return;

    // How far the heap is over the soft limit, or over the hard limit plus a tenth of it as headroom.
    const size_t soft = settings_.softLimitPages;
    const size_t hard = settings_.hardLimitPages;
    size_t pressure = pressurePages();
    size_t excess = 0;
    if (soft != 0 && pressure > soft) {
        excess = pressure - soft;
    } else if (pressure > hard) {
        excess = (pressure - hard) + hard / 10;
    }
    if (excess == 0) return;

    // Ask the listeners to free that much; still over the hard limit is the out-of-memory abort.
    freeMemoryPassLocked(excess);
    pressure = pressurePages();
    if (pressure > hard) abortOutOfMemory();

    // Still over the soft limit: the heap enters the soft-limit state.
    if (soft != 0 && status_ == MemoryStatus::normal && pressure > soft && !notificationRunning_) {
        setStatusLocked(MemoryStatus::softLimitExceeded);
    }
}

void GCHeap::freeMemoryPassLocked(size_t pages) {
    // One pass at a time, only in the normal state and with out-of-memory handling on.
    if (notificationRunning_ || status_ != MemoryStatus::normal || !oomHandling_) return;

    // The pass runs from here; note the pressure it starts from.
    notificationRunning_ = true;
    const size_t startPressure = pressurePages();

    // Each listener frees what it can, then free pages go back to the system.
    auto walk = listeners_.beginIteration();
    while (OOMListener* listener = listeners_.next(walk)) {
        unlock();
        listener->memoryStatusChanged(MemoryStatus::freeMemoryRequest, MemoryStatus::freeMemoryRequest);
        decommitPass();
        lock();
        const size_t pressure = pressurePages();
        if (pressure < startPressure && startPressure - pressure > pages) break;
    }
    listeners_.endIteration(walk);

    // The pass is over.
    notificationRunning_ = false;
}

void GCHeap::setStatusLocked(MemoryStatus newStatus) {
    // No notification without out-of-memory handling, nor a repeat of the status being announced.
    if (!oomHandling_ || (notificationRunning_ && status_ == newStatus)) return;

    // Enter the new status, remembering whether this runs inside another notification.
    const bool outerNotification = notificationRunning_;
    notificationRunning_ = true;
    const MemoryStatus oldStatus = status_;
    status_ = newStatus;

    // Tell every listener, outside the heap lock.
    auto walk = listeners_.beginIteration();
    while (OOMListener* listener = listeners_.next(walk)) {
        unlock();
        listener->memoryStatusChanged(oldStatus, newStatus);
        lock();
    }
    listeners_.endIteration(walk);

    // Back to the outer notification's state; the heap may return to normal now.
    notificationRunning_ = outerNotification;
    returnToNormalCheckLocked();
}

void GCHeap::returnToNormalCheckLocked() {
    if (notificationRunning_ || status_ == MemoryStatus::normal || status_ == MemoryStatus::abort) return;
    const size_t pressure = pressurePages();
    const size_t soft = settings_.softLimitPages;
    if (status_ == MemoryStatus::softLimitExceeded && soft != 0) {
        if (pressure <= soft) setStatusLocked(MemoryStatus::normal);
        return;
    }
    // Back to normal once the heap has fallen below 90 % of its peak plus external memory.
    if (9 * (externalBytes_ / kPageSize + peakHeapBytes_ / kPageSize) > 10 * pressure) {
        setStatusLocked(MemoryStatus::normal);
    }
}

void GCHeap::externalAllocated(size_t bytes) {
    lock();
    externalBytes_ += bytes;
    limitCheckLocked();
    unlock();
}

void GCHeap::externalReleased(size_t bytes) {
    lock();
    externalBytes_ -= std::min(bytes, externalBytes_.load());
    returnToNormalCheckLocked();
    unlock();
}

void GCHeap::requestFreeMemory(size_t bytes) {
    lock();
    freeMemoryPassLocked(bytes == kFreeAsMuchAsPossible ? kFreeAsMuchAsPossible : bytes / kPageSize);
    unlock();
}

void GCHeap::systemAllocFailed(size_t size, int attempt) {
    lock();
    if (attempt != 0 || notificationRunning_) abortOutOfMemory();
    freeMemoryPassLocked(size / kPageSize + 1);
    unlock();
}

void GCHeap::addCollector(GC* gc) {
    lock();
    const bool added = collectors_.add(gc);
    unlock();
    if (!added) abortOutOfMemory();
}

void GCHeap::removeCollector(GC* gc) {
    lock();
    collectors_.remove(gc);
    EnterFrame* frame = currentEnterFrame();
    if (frame && frame->currentGC() == gc) frame->setCurrentGC(nullptr);
    unlock();
}

void GCHeap::addOOMListener(OOMListener* listener) {
    lock();
    const bool added = listeners_.add(listener);
    unlock();
    if (!added) abortOutOfMemory();
}

void GCHeap::removeOOMListener(OOMListener* listener) {
    lock();
    if (listeners_.contains(listener)) listeners_.remove(listener);
    unlock();
}

void GCHeap::playerInstanceCreated() {
    std::lock_guard<platform::SpinLock> guard(instanceSpinLock);
    ++livePlayerInstances_;
}

void GCHeap::playerInstanceReleased() {
    std::lock_guard<platform::SpinLock> guard(instanceSpinLock);
    if (livePlayerInstances_ > 0) --livePlayerInstances_;
    // After an abort the heap waits for its last frame and its last player instance.
    if (livePlayerInstances_ == 0 && enterCount_ == 0 && status_ == MemoryStatus::abort && abortAnnounced_) {
        destroyLocked();
    }
}

// ---- Decommit pass -----------------------------------------------------------------------------

size_t GCHeap::decommitTarget(size_t retainedPages) const {
    const size_t heap = heapPages();
    const size_t handedOut = partition_.handedOutPages();
    const size_t allFree = heap > handedOut ? heap - handedOut : 0;
    const size_t free = allFree > retainedPages ? allFree - retainedPages : 0;
    const size_t hard = settings_.hardLimitPages;
    const size_t soft = settings_.softLimitPages;

    // The free pages above a quarter of the heap (less those retained), or what it takes to get back
    // under a limit.
    size_t target = 0;
    if (100 * free > 25 * heap) {
        target = ((100 * free - 25 * heap) / 4) / 25;
    } else if (heap > hard && handedOut < hard) {
        target = heap + 1 - hard;
    } else if (soft != 0 && heap > soft && handedOut < soft) {
        target = heap + 1 - soft;
    } else {
        return 0;
    }

    // At least one recommit granule when there is that much free, never below the start size.
    if (target < PagePartition::kGrowthGranule && free > PagePartition::kGrowthGranule) {
        target = PagePartition::kGrowthGranule;
    }
    if (heap <= settings_.startPages) return 0;
    if (heap - target < settings_.startPages) target = heap - settings_.startPages;
    return target;
}

void GCHeap::decommitPass() {
    lock();
    decommitPassLocked(0);
    unlock();
}

void GCHeap::decommitAfterSweep() {
    lock();
    const size_t handedOut = partition_.handedOutPages();
    const size_t demand = demand_.endSweep(handedOut);
    decommitPassLocked(std::min(demand - handedOut, settings_.retainedFreePagesLimit));
    unlock();
}

void GCHeap::decommitPassLocked(size_t retainedPages) {
    if (!settings_.releaseFreePages || !oomHandling_) return;
    if (const size_t target = decommitTarget(retainedPages)) partition_.decommit(target);
    if (verbose()) {
        unlock();
        dumpHeap();
        lock();
    }
    returnToNormalCheckLocked();
}

// ---- Dumps ---------------------------------------------------------------------------------------

size_t GCHeap::dumpRegions() {
    std::lock_guard<platform::SpinLock> guard(spinLock_);
    return partition_.dumpRegions(verbose());
}

void GCHeap::dumpHeap() {
    if (!verbose()) return;
    gcLog("Heap representation format: \n");
    gcLog("region base address - commitTop/reserveTop\n");
    gcLog("[0 == free, 1 == committed, - = uncommitted]*\n");
    gcLog("PARTITION %d\n", 0);
    const size_t reserved = dumpRegions();
    gcLog("Total heap reservation: %llu bytes\n", static_cast<unsigned long long>(reserved));
}

// ---- Out-of-memory abort -----------------------------------------------------------------------

void GCHeap::abortOutOfMemory() {
    GCHeap* heap = builtHeap;
    if (!heap) {
        gcLog("error: out of memory\n");
        std::fflush(stdout);
        std::abort();
    }

    // Enter the abort state, note the thread's entry frame, and report.
    heap->status_ = MemoryStatus::abort;
    EnterFrame* frame = currentEnterFrame();
    heap->oomHandling_ = true;
    heap->notificationRunning_ = false;
    gcLog("error: out of memory\n");

    // Release the heap lock if this thread holds it.
    if (callerHoldsLock()) heap->unlock();

    // A configured exit code ends the process with it; with no live entry frame to land on, it aborts.
    if (heap->settings_.abortExitCode != 0) {
        std::fflush(stdout);
        _exit(heap->settings_.abortExitCode);
    }
    if (!frame || frame->isInert()) {
        std::fflush(stdout);
        std::abort();
    }

    // Undo the registered locks and scopes, then land on the frame.
    frame->unwindAll();
    frame->setJumpResult(1);
    std::longjmp(frame->jumpBuffer(), 1);
}

void GCHeap::abortObjectTooLarge() {
    gcLog("Implementation limit exceeded: attempting to allocate too-large object\n");
    abortOutOfMemory();
}

void GCHeap::abortInconsistentHeap(const char* reason) {
    gcLog("Inconsistent heap state: %s\n", reason);
    abortOutOfMemory();
}

}  // namespace pelgc
