/*
 * Ties the collector's parts together: construction and teardown, ownership by one thread at a
 * time, lookup of objects by address, and the supply of pages and mark-bit arrays to the
 * allocators. A thread enters through a GCOwnerScope, which may nest; the outermost entry and exit
 * can run maintenance, which either collects or reaps. Block pages pass through the page map, the
 * policy's page counts and a small store of spare pages, and these must agree at every step. After
 * an out-of-memory abort, abandonOwnership drops the work that was cut short and releases the
 * collector.
 */
#include "platform/gc/GC.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/gc/EnterFrame.h"
#include "platform/gc/GCAllocFree.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCLog.h"
#include "platform/gc/GCObject.h"
#include "platform/gc/GCOwnerScope.h"
#include "platform/gc/SystemAlloc.h"
#include "platform/os/Clocks.h"
#include "platform/os/RegisterSpill.h"
#include "platform/os/ThreadPrimitives.h"

namespace pelgc {

namespace {

// Which allocator kind serves each value of (flags & 0xE) >> 1.
constexpr GCAlloc::Kind kKindForFlags[8] = {
    GCAlloc::kNoPointers,                  // 0x0
    GCAlloc::kPointers,                    // 0x2
    GCAlloc::kNoPointersFinalizable,       // 0x4
    GCAlloc::kPointersFinalizable,         // 0x6
    GCAlloc::kPointersFinalizableCounted,  // 0x8 and every value with the counted flag
    GCAlloc::kPointersFinalizableCounted,
    GCAlloc::kPointersFinalizableCounted,
    GCAlloc::kPointersFinalizableCounted,
};

// A returned array keeps the free-list link in its own first 8 bytes, so none may be shorter.
constexpr std::size_t kMinimumBitsChunk = 8;

}  // namespace

// Disabling collection also switches off reference counting and stress, whatever the configuration
// asks for. Stress counts as greedy for the policy.
GC::GC(GCHeap& heap, const GCConfig& config)
    : heap_(heap),
      greedy_(config.mode == GCConfig::kGreedy),
      collectionDisabled_(config.mode == GCConfig::kCollectionDisabled),
      incremental_(config.mode == GCConfig::kIncremental),
      referenceCounting_(config.referenceCounting && config.mode != GCConfig::kCollectionDisabled),
      stress_(config.stress && config.mode != GCConfig::kCollectionDisabled),
      verifyAfterMark_(config.verifyMarking),
      marker_(*this),
      scratch_(*this),
      pageMap_(heap),
      spares_(config.spareBlockPages) {
    // 1. Policy and clocks.
    policy_.init(config, heap.settings(), incremental_, greedy_ || stress_);
    creationTicks_ = platform::machAbsoluteTime();
    // 2. Weak-reference table, mark and barrier stacks, zero-count table.
    weakRefs_.init();
    marker_.init(heap);
    marker_.setFiller(&emptyWeakRef_);
    zeroRefTable_.init(*this, heap, referenceCounting_);
    // 3. The allocators.
    for (uint32_t sizeClass = 0; sizeClass < SizeClasses::kCount; ++sizeClass) {
        for (uint32_t kind = 0; kind < GCAlloc::kKindCount; ++kind) {
            allocators_[kind][sizeClass] = new GCAlloc(*this, sizeClass, static_cast<GCAlloc::Kind>(kind));
        }
    }
    largeAllocator_ = new LargeObjectAllocator(*this);
    // Four of the eight rows lead to the same counted allocators: flags 0xA give row 5, which is
    // served just like 0x8. The destructor therefore deletes through allocators_ and not through
    // this table.
    for (uint32_t row = 0; row < 8; ++row) allocatorTable_[row] = allocators_[kKindForFlags[row]];
    // 4. The first scratch-stack segment.
    scratch_.init();
    // 5. Known to the heap.
    GCOwnerScope scope(this);
    // Registered last, because from here on the heap can report a memory shortage to this
    // collector, and memoryStatusChanged needs all of its parts.
    heap_.addCollector(this);
    heap_.addOOMListener(this);
}

GC::~GC() {
    scratch_.destroy();
    // A thread still inside leaves every level first.
    if (ownerNesting_ != 0 && isOwnedByCurrentThread()) abandonOwnership(nullptr);
    // Off the heap's lists before anything is torn down, so that no memory report starts a
    // collection halfway through.
    heap_.removeCollector(this);
    heap_.removeOOMListener(this);
    // Turns maintenance into a no-op for the owner scope below, whose entry and exit could
    // otherwise collect or reap.
    destroying_ = true;
    {
        GCOwnerScope scope(this);
        // Every object still alive dies now: a sweep with nothing marked runs every finalizer.
        forgetPermanentObjects();
        // A collection under way is dropped together with its marks; marking_ is then set by hand
        // so that the sweep follows as if a mark phase had just found nothing alive.
        abandonCollection();
        marking_ = true;
        sweep();
        // Blocks left for lazy sweeping have to be finished while their allocators still exist.
        finishLazySweep();
        for (auto& row : allocators_) {
            for (GCAlloc*& allocator : row) {
                delete allocator;
                allocator = nullptr;
            }
        }
        delete largeAllocator_;
        largeAllocator_ = nullptr;
        // Comes after the allocators, so that spare pages kept up to this point are returned too.
        releaseSparePages();
    }
    while (bitsPages_ != nullptr) {
        uint8_t* page = bitsPages_;
        // The first word of each page links to the next one and must be read before the page is
        // freed.
        std::memcpy(&bitsPages_, page, sizeof bitsPages_);
        heap_.freePages(page);
    }
    {
        // The roots outlive the collector, so each is unlinked and told to detach. removeRoot
        // cannot be used here, as it takes rootLock_ itself.
        std::lock_guard<platform::SpinLock> guard(rootLock_);
        while (roots_ != nullptr) {
            GCRoot* root = roots_;
            roots_ = root->next_;
            root->next_ = root->prev_ = nullptr;
            root->pendingDone_ = nullptr;
            root->detach();
        }
    }
    while (observers_ != nullptr) {
        GCObserver* observer = observers_;
        observers_ = observer->next_;
        observer->next_ = observer->prev_ = nullptr;
        observer->detach();
    }
    zeroRefTable_.destroy();
    marker_.destroy();
    scannedPermanents_.destroy();
}

void* GC::operator new(std::size_t bytes) { return systemAlloc(bytes); }

void GC::operator delete(void* memory) { systemFree(memory); }

// The limit applies to the size as requested; after that it is rounded up to a multiple of 8, so
// 2021 becomes 2024.
void* GC::allocLarge(std::size_t size, uint32_t flags) {
    if (size > kLargestAllocation) GCHeap::abortObjectTooLarge();
    return largeAllocator_->alloc((size + 7) & ~std::size_t{7}, flags);
}

// A failed allocation is not reported. The caller must have made sure that objectObserver_ is set.
void GC::reportAllocation(const void* item, std::size_t size) {
    if (item != nullptr) objectObserver_->onObjectAllocated(item, size);
}

void GC::abortAllocationTooLarge() { GCHeap::abortObjectTooLarge(); }

// A pointer that is not the exact start of an object of this collector is ignored without a
// report, be it foreign, interior or into a block header.
void GC::free(void* object) {
    if (object == nullptr) return;
    // A small item, by far the most freed, is checked in its own block: its offset from the block's first
    // item is a whole number of items. Any other pointer takes the general search.
    if (pageMap_.kindOf(object) == PageKind::kSmallBlock) {
        auto* block = reinterpret_cast<GCBlockHeader*>(headerOf(object));
        auto* allocator = static_cast<GCAlloc*>(block->common.allocator);
        if (allocator->isItemStart(block, object)) allocator->free(object);
        return;
    }
    // An address outside this collector's pages gives null here, which never equals object.
    if (findBeginning(object, false) != object) return;
    freeObject(object);
}

// The page map's entry for the address decides how the start is found. With interiorAllowed, any
// address inside an item leads to its start; without it, only the start itself is accepted.
void* GC::findBeginning(const void* address, bool interiorAllowed) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    uintptr_t start = 0;
    switch (pageMap_.kindOf(address)) {
        case PageKind::kNone:
            return nullptr;
        case PageKind::kSmallBlock: {
            void* item = smallItemHolding(address);
            if (item == nullptr) return nullptr;
            start = reinterpret_cast<uintptr_t>(item);
            break;
        }
        case PageKind::kLargeFirst:
            // The object follows the header on its first page, so an address below that start lies
            // in the header and belongs to no object.
            start = (at & ~uintptr_t{0xFFF}) + LargeObjectHeader::kSize;
            if (at < start) return nullptr;
            break;
        case PageKind::kLargeContinuation:
            // A later page has no header of its own; the page map leads back to the first one.
            start = pageMap_.largeObjectFirstPage(address) + LargeObjectHeader::kSize;
            break;
    }
    if (!interiorAllowed && start != at) return nullptr;
    return reinterpret_cast<void*>(start);
}

std::size_t GC::bytesAllocated() const {
    std::size_t total = largeAllocator_->bytesAllocated();
    for (const auto& row : allocators_) {
        for (const GCAlloc* allocator : row) total += allocator->bytesAllocated();
    }
    return total;
}

// Large objects count the same as in bytesAllocated; the two totals differ only in what the
// small-item allocators report.
std::size_t GC::bytesInUse() const {
    std::size_t total = largeAllocator_->bytesAllocated();
    for (const auto& row : allocators_) {
        for (const GCAlloc* allocator : row) total += allocator->bytesInUse();
    }
    return total;
}

GC* GC::current() {
    EnterFrame* frame = EnterFrame::current();
    return frame != nullptr ? frame->currentGC() : nullptr;
}

// A relaxed load is enough: only this thread stores its own identity, and it clears it before
// unlocking. Whatever another thread stores compares unequal, even if the value seen is out of
// date.
bool GC::isOwnedByCurrentThread() const {
    return ownerThread_.load(std::memory_order_relaxed) == platform::currentThreadIdentity();
}

// False is answered only for tryOnly when another thread holds the lock. Nested entries just raise
// the count, so scopes opened during maintenance do not start it again.
bool GC::enter(GCOwnerScope* scope, bool runMaintenance, bool tryOnly) {
    // 1. Take the lock unless this thread owns the collector already.
    if (!isOwnedByCurrentThread()) {
        if (tryOnly) {
            if (!lock_.tryLock()) return false;
        } else {
            lock_.lock();
        }
        // Stored only once the lock is held, and from then on nested entries of this thread skip
        // the lock.
        ownerThread_.store(platform::currentThreadIdentity(), std::memory_order_relaxed);
    }
    EnterFrame* frame = EnterFrame::current();
    if (frame != nullptr) frame->setCurrentGC(this);
    // 2. The first entry registers the scope for abort unwinding and runs the maintenance step.
    if (++ownerNesting_ == 1) {
        // (A VM core's stack base is saved and taken from this thread here once VM cores exist.)
        if (frame != nullptr && scope != nullptr) frame->addAbortUnwindObject(scope);
        // Remembered so that the last leave can unregister this same scope, whichever nested scope
        // ends before it.
        ownerScope_ = scope;
        if (runMaintenance) maintenance();
    }
    return true;
}

void GC::leave(bool runMaintenance, GC* previous) {
    // After abandonOwnership, a scope that still closes finds nothing to give up and changes
    // nothing.
    if (ownerNesting_ == 0 || !isOwnedByCurrentThread()) return;
    EnterFrame* frame = EnterFrame::current();
    // The last exit runs the maintenance step and unregisters the scope.
    if (ownerNesting_ == 1) {
        // Runs while the count is still 1, so the thread owns the collector throughout.
        if (runMaintenance) maintenance();
        if (frame != nullptr) frame->removeAbortUnwindObject(ownerScope_);
    }
    if (frame != nullptr) frame->setCurrentGC(previous);
    if (--ownerNesting_ == 0) {
        // (The VM core's saved stack base is given back here.)
        ownerScope_ = nullptr;
        // Cleared before the lock opens; afterwards it could wipe out the identity of the next
        // owner.
        ownerThread_.store(0, std::memory_order_relaxed);
        lock_.unlock();
    }
}

// Called when the owner scopes will not unwind one by one, as after an abort or when the collector
// is destroyed from inside. Unfinished work is dropped rather than completed, since its state may
// be half updated.
void GC::abandonOwnership(GC* previous) {
    // What the abort cut short is dropped: the phase, a reap, a collection.
    policy_.resetPhase();
    zeroRefTable_.abandonReap();
    abandonCollection();
    sweeping_ = false;
    deadBlocks_.clear();
    presweepCallbacks_ = false;
    marker_.resetNesting();
    // One leave then releases everything, however deep the nesting was: 3 becomes 1, then 0.
    // Maintenance is left out, so no new work starts on the state just reset.
    ownerNesting_ = 1;
    leave(false, previous);
}

void GC::maintenance() {
    // During teardown the destructor runs its own final sweep.
    if (destroying_) return;
    ++maintenanceSteps_;
    // A full collection when one was asked for, otherwise a reap (the caller's stack is not ours to scan).
    if (policy_.collectionRequested()) {
        collect(false, true);
    } else {
        zeroRefTable_.reap(false);
    }
}

void GC::memoryStatusChanged(MemoryStatus, MemoryStatus newStatus) {
    if (newStatus != MemoryStatus::freeMemoryRequest) return;
    // The owning thread collects directly with its stack scanned; any other thread only when it gets
    // the collector without waiting, and then without a stack scan.
    // The spare block pages go back with what the collection frees.
    if (isOwnedByCurrentThread()) {
        collect(true, true);
        releaseSparePages();
        return;
    }
    // Tries the lock only, so a thread asking for memory never waits for the collector's owner. If
    // the owner is busy, this collector contributes nothing.
    GCOwnerScope scope(this, true);
    if (!scope.entered()) return;
    collect(false, true);
    // Follows the collection, which may itself have put pages into the spare store.
    releaseSparePages();
}

// keepSparePage has already cleared the page map and told the policy, so only the heap is left to
// inform.
void GC::releaseSparePages() {
    spares_.releaseAll([this](void* page) { heap_.freeAdjacentRuns(page, 1); });
}

namespace {

// Carries the arguments through the single pointer that the spill callback receives; it stays on
// the caller's stack for the whole call.
struct StackRootedCall {
    GC* gc;
    void (*function)(void*);
    void* data;
};

}  // namespace

// Runs function with the collector released, so that another thread may collect in the meantime.
// The caller's stack is registered as a root first, since objects held only there would otherwise
// be freed under it.
void GC::callWithStackRooted(void (*function)(void*), void* data) {
    StackRootedCall call{this, function, data};
    // Pointers held only in registers are written to the stack, where the root below covers them.
    platform::callWithRegistersSpilled(
        [](void* stackPointer, void* argument) {
            auto& call = *static_cast<StackRootedCall*>(argument);
            GC& gc = *call.gc;
            // The caller's stack, from here up, stays a root (and pins counted objects) meanwhile.
            const auto bottom = reinterpret_cast<uintptr_t>(stackPointer);
            // Covers everything from the stack pointer up to the stack top: with a top of 0x9000
            // and a pointer of 0x8400, 0xC00 bytes.
            ScratchRoot root(gc.scratch_, stackPointer, platform::stackTop() - bottom);
            // A thread that does not own the collector has nothing to give up and just makes the
            // call.
            if (gc.ownerNesting_ == 0 || !gc.isOwnedByCurrentThread()) {
                call.function(call.data);
                return;
            }
            // Give the collector up entirely, without maintenance, and take it back afterwards.
            const uint32_t nesting = gc.ownerNesting_;
            GCOwnerScope* scope = gc.ownerScope_;
            EnterFrame* frame = EnterFrame::current();
            // An abort during the call must not unwind a scope whose collector this thread no
            // longer owns.
            if (frame != nullptr && scope != nullptr) frame->removeAbortUnwindObject(scope);
            gc.ownerNesting_ = 0;
            gc.ownerScope_ = nullptr;
            gc.ownerThread_.store(0, std::memory_order_relaxed);
            gc.lock_.unlock();
            call.function(call.data);
            // May wait for another thread to leave. The saved depth is then restored directly
            // instead of through enter, so no maintenance runs on the way back.
            gc.lock_.lock();
            gc.ownerThread_.store(platform::currentThreadIdentity(), std::memory_order_relaxed);
            gc.ownerNesting_ = nesting;
            gc.ownerScope_ = scope;
            if (frame != nullptr) {
                // The call may have entered another collector and left it as the frame's current
                // one.
                frame->setCurrentGC(&gc);
                if (scope != nullptr) frame->addAbortUnwindObject(scope);
            }
        },
        &call);
}

void GC::addRoot(GCRoot* root) {
    std::lock_guard<platform::SpinLock> guard(rootLock_);
    root->prev_ = nullptr;
    root->next_ = roots_;
    if (roots_ != nullptr) roots_->prev_ = root;
    roots_ = root;
}

void GC::rootRangeChanging(GCRoot* root) {
    std::lock_guard<platform::SpinLock> guard(rootLock_);
    // Marker entries made for the old range must go before the range changes, or marking would go
    // on reading memory the root no longer covers.
    marker_.cancelRootEntries(*root);
}

void GC::removeRoot(GCRoot* root) {
    std::lock_guard<platform::SpinLock> guard(rootLock_);
    // Cancelled and unlinked under one lock, so nobody holding rootLock_ can meet a root that is
    // only half removed.
    marker_.cancelRootEntries(*root);
    if (root->prev_ != nullptr) {
        root->prev_->next_ = root->next_;
    } else if (roots_ == root) {
        roots_ = root->next_;
    }
    if (root->next_ != nullptr) root->next_->prev_ = root->prev_;
    root->next_ = root->prev_ = nullptr;
}

void GC::addObserver(GCObserver* observer) {
    observer->prev_ = nullptr;
    observer->next_ = observers_;
    if (observers_ != nullptr) observers_->prev_ = observer;
    observers_ = observer;
    // watchesReapedObjects must give the same answer again at removal, or the count drifts.
    if (observer->watchesReapedObjects()) ++reapedObjectWatchers_;
}

void GC::removeObserver(GCObserver* observer) {
    if (observer->prev_ != nullptr) {
        observer->prev_->next_ = observer->next_;
    } else if (observers_ == observer) {
        observers_ = observer->next_;
    }
    if (observer->next_ != nullptr) observer->next_->prev_ = observer->prev_;
    observer->next_ = observer->prev_ = nullptr;
    if (observer->watchesReapedObjects()) --reapedObjectWatchers_;
}

// Every page that leaves here is recorded in the page map and counted by the policy. When
// recording fails, the page goes back where it came from and null is answered, with no count
// changed.
void* GC::allocBlockPages(std::size_t pages, PageKind kind, bool zero, bool mayFail) {
    if (kind == PageKind::kSmallBlock && pages == 1) {
        if (void* spare = spares_.take()) {
            if (!pageMap_.markSmallBlock(spare, mayFail)) {
                spares_.keep(spare);
                return nullptr;
            }
            // A spare page still holds its former contents, so it is cleared only on request.
            if (zero) std::memset(spare, 0, GCHeap::kPageSize);
            policy_.pagesTaken(1);
            return spare;
        }
    }
    uint32_t flags = GCHeap::kExpand;
    if (zero) flags |= GCHeap::kZero;
    if (mayFail) flags |= GCHeap::kCanFail;
    void* run = heap_.allocPages(pages, flags);
    if (run == nullptr) return nullptr;
    const bool recorded = kind == PageKind::kSmallBlock ? pageMap_.markSmallBlock(run, mayFail)
                                                        : pageMap_.markLargeObject(run, pages, mayFail);
    if (!recorded) {
        heap_.freePages(run);
        return nullptr;
    }
    policy_.pagesTaken(pages);
    return run;
}

// The map is cleared before the heap gets the pages: they may be handed out again at once, and an
// old entry would make findBeginning take them for blocks of this collector.
void GC::freeBlockPages(void* first, std::size_t pages) {
    pageMap_.clear(first, pages);
    policy_.pagesReturned(pages);
    heap_.freeAdjacentRuns(first, pages);
}

// On false the page is untouched and the caller still has to free it. A kept page counts as
// returned for the policy, and allocBlockPages counts it again when it is reused.
bool GC::keepSparePage(void* page) {
    if (!spares_.hasRoom()) return false;
    pageMap_.clear(page, 1);
    policy_.pagesReturned(1);
    spares_.keep(page);
    return true;
}

// Puts the block in front of a list linked through its own header, so queueing needs no memory.
// The block has to stay intact until the list is worked off.
void GC::queueBlockRelease(GCBlockHeader* block) {
    block->common.next = blocksToRelease_ != nullptr ? &blocksToRelease_->common : nullptr;
    blocksToRelease_ = block;
}

void GC::queueLargeRelease(LargeObjectHeader* block) {
    block->common.next = largeToRelease_ != nullptr ? &largeToRelease_->common : nullptr;
    largeToRelease_ = block;
}

bool GC::memoryStatistics() const { return heap_.settings().memoryStatistics; }

// A line longer than 4095 characters is cut off. The finished text is passed on through "%s", so a
// percent sign in it is not taken for a format again.
void GC::logMemoryLine(const char* format, ...) {
    char line[4096];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    gcLog("%s", line);
}

double GC::millisSince(uint64_t ticks) const {
    // The difference becomes a double before it is multiplied, so long spans cannot overflow. At
    // 1,000,000,000 ticks per second, 2,500,000 ticks give 2.5 ms.
    return static_cast<double>(platform::machAbsoluteTime() - ticks) * 1000.0 /
           static_cast<double>(platform::tickFrequency());
}

double GC::secondsSinceCreation() const { return millisSince(creationTicks_) / 1000.0; }

double GC::longestSliceMillis() const {
    return static_cast<double>(policy_.maxTicks(GCPolicy::Phase::sliceStart)) * 1000.0 /
           static_cast<double>(platform::tickFrequency());
}

double GC::longestCollectionWorkMillis() const {
    return static_cast<double>(longestWorkTicks_) * 1000.0 / static_cast<double>(platform::tickFrequency());
}

double GC::longestFinishMillis() const {
    return static_cast<double>(longestFinishTicks_) * 1000.0 / static_cast<double>(platform::tickFrequency());
}

uint32_t GC::bitsChunk(uint32_t sizeClass) {
    return std::max<uint32_t>(kMinimumBitsChunk, SizeClasses::bitsLength(SizeClasses::kSizes[sizeClass]));
}

// Answers an array of zeros in either case: recycled arrays were cleared when returned, and fresh
// ones are cut from a page requested zeroed.
uint8_t* GC::takeBitsArray(uint32_t sizeClass, bool mayFail) {
    // A returned array of the class (arrays are cleared when returned).
    if (uint8_t* bits = bitsFreeLists_[sizeClass]) {
        // Moves the list head to the next array; the link is then wiped, as it is the only part of
        // the array that is not zero.
        std::memcpy(&bitsFreeLists_[sizeClass], bits, sizeof(uint8_t*));
        constexpr std::size_t kLinkBytes = sizeof(uint8_t*);
        std::memset(bits, 0, kLinkBytes);
        return bits;
    }
    const std::size_t chunk = bitsChunk(sizeClass);
    for (;;) {
        // Carve from the current bits page.
        if (bitsLeft_ >= chunk) {
            uint8_t* bits = bitsCursor_;
            bitsCursor_ += chunk;
            bitsLeft_ -= chunk;
            return bits;
        }
        // The remainder goes to the first class whose array fits in it (classes grow, arrays shrink).
        if (bitsLeft_ >= kMinimumBitsChunk) {
            for (uint32_t fitting = 0; fitting < SizeClasses::kCount; ++fitting) {
                if (bitsChunk(fitting) <= bitsLeft_) {
                    returnBitsArray(fitting, bitsCursor_);
                    break;
                }
            }
        }
        // A new page, chained to the others through its first word.
        uint32_t flags = GCHeap::kExpand | GCHeap::kZero;
        if (mayFail) flags |= GCHeap::kCanFail;
        auto* page = static_cast<uint8_t*>(heap_.allocPages(1, flags));
        if (page == nullptr) return nullptr;
        std::memcpy(page, &bitsPages_, sizeof bitsPages_);
        bitsPages_ = page;
        bitsCursor_ = page + sizeof(uint8_t*);
        // The chain link takes 8 bytes, which leaves 4088 to carve on the next pass: with arrays
        // of 24 bytes, 170 of them and 8 bytes over.
        bitsLeft_ = GCHeap::kPageSize - sizeof(uint8_t*);
    }
}

void GC::returnBitsArray(uint32_t sizeClass, uint8_t* bits) {
    // Clearing has to come before the link is written, or it would erase it.
    std::memset(bits, 0, bitsChunk(sizeClass));
    std::memcpy(bits, &bitsFreeLists_[sizeClass], sizeof(uint8_t*));
    bitsFreeLists_[sizeClass] = bits;
}

// Takes bytes from the shared budget. While the budget is not larger than the charge, allocators
// are made to give up their quick lists one by one, so that it stays above zero afterwards.
void GC::chargeQuickListBudget(std::size_t bytes) {
    // Each allocator keeps at most one block's worth charged after returning its quick list, which
    // together stays far below the budget: one round over all allocators always frees enough.
    for (uint32_t returned = 0; quickListBudget_ <= static_cast<std::ptrdiff_t>(bytes); ++returned) {
        if (returned == kAllocatorCount) consistencyAbort("quick-list budget cannot be met");
        // The cursor runs through all kinds of one size class before the next class: if there were
        // 5 kinds, cursor 7 would mean kind 2 of class 1. It keeps its place between calls, so the
        // burden is spread over the allocators.
        allocators_[quickListCursor_ % GCAlloc::kKindCount][quickListCursor_ / GCAlloc::kKindCount]
            ->returnQuickList();
        quickListCursor_ = (quickListCursor_ + 1) % kAllocatorCount;
    }
    quickListBudget_ -= static_cast<std::ptrdiff_t>(bytes);
}

// Ends the process at once and does not return; no abort unwinding or listener is involved,
// because the collector's own state can no longer be relied on.
void GC::consistencyAbort(const char* what) {
    std::fprintf(stderr, "Inconsistent collector state: %s\n", what);
    std::abort();
}

}  // namespace pelgc
