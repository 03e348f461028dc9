#include "platform/gc/ZeroRefTable.h"

#include <cstring>

#include "platform/gc/GC.h"
#include "platform/gc/GCAllocFree.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCObject.h"
#include "platform/gc/RCObject.h"
#include "platform/gc/SystemAlloc.h"
#include "platform/os/Clocks.h"
#include "platform/os/RegisterSpill.h"
#include "platform/os/ThreadPrimitives.h"

namespace pelgc {

namespace {

constexpr std::size_t kDirectoryPages = ZeroRefTable::kDirectorySlots * sizeof(void*) / GCHeap::kPageSize;

}  // namespace

ZeroRefTable::~ZeroRefTable() { destroy(); }

void ZeroRefTable::init(GC& gc, GCHeap& heap, bool enabled) {
    gc_ = &gc;
    heap_ = &heap;
    enabled_ = enabled;
    directory_ = static_cast<void***>(heap.allocPages(kDirectoryPages, GCHeap::kExpand | GCHeap::kZero));
    directory_[0] = static_cast<void**>(heap.allocPages(1, GCHeap::kExpand));
    segments_ = 1;
    makeCurrentSegment(0);
    push_ = segmentStart_;
    // Without counting the fast path never appends.
    if (!enabled_) limit_ = segmentStart_;
}

void ZeroRefTable::destroy() {
    if (directory_ == nullptr) return;
    deferred_ = nullptr;
    for (uint32_t i = 0; i < segments_; ++i) heap_->freePages(directory_[i]);
    releaseSpareSegments();
    heap_->freePages(directory_);
    directory_ = nullptr;
    systemFree(pinned_);
    pinned_ = nullptr;
}

void ZeroRefTable::makeCurrentSegment(uint32_t segmentIndex) {
    segmentStart_ = static_cast<void**>(directory_[segmentIndex]);
    limit_ = segmentStart_ + kSlotsPerSegment;
}

bool ZeroRefTable::addSegment() {
    if (count_ + kSlotsPerSegment > kMaxListed) return false;
    void** segment = static_cast<void**>(freeSegments_);
    if (segment != nullptr) {
        freeSegments_ = *segment;
    } else {
        segment = static_cast<void**>(heap_->allocPages(1, GCHeap::kExpand | GCHeap::kCanFail));
        if (segment == nullptr) return false;
    }
    directory_[segments_] = segment;
    makeCurrentSegment(segments_++);
    push_ = segmentStart_;
    topBits_ = kNoTop;
    if (growCredit_ != 0) --growCredit_;
    if (sweepMode_) {
        sweepLimit_ = limit_;
        limit_ = push_;
    }
    return true;
}

void ZeroRefTable::addSlow(void* object, uint32_t& word) {
    for (;;) {
        if (!enabled_) return;
        // Objects the running sweep frees anyway are not listed.
        if (gc_->diesInSweep(object)) return;
        void** limit = sweepMode_ ? sweepLimit_ : limit_;
        if (push_ < limit) {
            push(object, word);
            if (sweepMode_) {
                limit_ = push_;
                topBits_ = kNoTop;
            }
            return;
        }
        // The current segment is full: grow while reaping or while credit is left, otherwise reap first.
        if (reaping_ || (growCredit_ != 0 && count_ + kSlotsPerSegment <= kMaxListed) || sweepMode_) {
            if (!addSegment()) return;
            continue;
        }
        reap(true);
        growCredit_ = 1;
        if (push_ < limit_) continue;
        if (!addSegment()) return;
    }
}

void ZeroRefTable::listDeferred(void* object) {
    // Unlisted first: add leaves an object the running sweep frees anyway out, and its word must then
    // not name the deferred entry.
    uint32_t& word = RCObject::countWord(object);
    word &= kUnlisted;
    add(object, word);
}

void ZeroRefTable::listDeferredEntry() {
    void* const object = deferred_;
    if (object == nullptr) return;
    deferred_ = nullptr;
    listDeferred(object);
}

void ZeroRefTable::forgetHeld(void* object, uint32_t& word) {
    if ((word & kListed) != 0) {
        removeListed(word);
        word &= kUnlisted;
        return;
    }
    if (reaping_ && (word & kPinned) != 0) {
        for (uint32_t i = 0; i < pinnedCount_; ++i) {
            if (pinned_[i] == object) pinned_[i] = nullptr;
        }
    }
}

// Inline in the reap, its one caller, which pops every entry.
[[gnu::always_inline]] inline void* ZeroRefTable::popTop() {
    if (push_ == segmentStart_) [[unlikely]] {
        // The current segment is empty: keep it for reuse and continue in the one before.
        void** emptied = segmentStart_;
        *emptied = freeSegments_;
        freeSegments_ = emptied;
        directory_[--segments_] = nullptr;
        makeCurrentSegment(segments_ - 1);
        push_ = limit_;
    }
    --count_;
    // The reap takes every entry from the top itself: until it ends, only an entry its destructors list
    // is taken off the top by a rising count.
    topBits_ = kNoTop;
    return *--push_;
}

void ZeroRefTable::reap(bool scanStack) {
    // 1. Not during a sweep or another reap, and not for an empty table.
    if (!enabled_ || gc_->isSweeping() || reaping_ || count() == 0) return;
    setReaping(true);
    GCPolicy& policy = gc_->policy();
    policy.signal(GCPolicy::Phase::reapStart);
    const uint64_t startTicks = platform::machAbsoluteTime();
    const std::size_t pagesBefore = policy.pagesInUse();

    // 2. Pin every counted object that a scanned stack word points into.
    pinReferencedObjects(scanStack);
    gc_->forEachObserver([](GCObserver& observer) { observer.prereap(); });
    pinnedCount_ = 0;

    // 3. From the top down: pinned objects wait for the next reap, the others are destroyed and freed.
    // Destructors that drop counts to zero list more objects at the top, which this loop then takes,
    // and the deferred entry once the segments are empty (adding grows the table while reaping).
    uint32_t freedObjects = 0;
    std::size_t freedBytes = 0;
    for (;;) {
        if (count_ == 0) {
            listDeferredEntry();
            if (count_ == 0) break;
        }
        void* object = popTop();
        // The entry after the next (its count word) is loaded ahead: entries were listed long ago and
        // are rarely still in the cache. A removed entry is null, which a prefetch ignores.
        if (push_ - segmentStart_ >= 2) __builtin_prefetch(push_[-2]);
        if (object == nullptr) continue;
        uint32_t& word = RCObject::countWord(object);
        if ((word & RCObject::kStickyFlag) != 0) {
            // Its count went sticky after it was listed: counting never frees it, marking decides.
            word &= kUnlisted;
            continue;
        }
        if ((word & kPinned) != 0) {
            // Kept in the pinned list, or, when that cannot grow, simply left to mark and sweep.
            if (!keepPinned(object)) word &= ~kPinned;
            word &= kUnlisted;
            continue;
        }
        word &= kUnlisted;
        if (gc_->reapedObjectsWatched()) [[unlikely]] {
            gc_->forEachObserver([object](GCObserver& observer) {
                if (observer.watchesReapedObjects()) observer.prereapObject(object);
            });
        }
        freedBytes += GC::headerOf(object)->itemSize;
        ++freedObjects;
        GC::runDestructor(object);
        GC::freeObject(object);
    }

    // 4. The pinned objects that still have a count of zero are listed again.
    setReaping(false);
    refreshTop();
    relistPinned();
    gc_->forEachObserver([](GCObserver& observer) { observer.postreap(); });

    // 5. What it freed, with the memory statistics on.
    if (freedObjects != 0 && gc_->memoryStatistics()) {
        const std::size_t pagesAfter = policy.pagesInUse();
        const std::size_t pagesFreed = pagesBefore > pagesAfter ? pagesBefore - pagesAfter : 0;
        gc_->logMemoryLine("[mem] DRC reaped %u objects (%u kb) freeing %u pages (%u kb) in %.2f millis (%.4f s)\n",
                           freedObjects, static_cast<unsigned>(freedBytes >> 10), static_cast<unsigned>(pagesFreed),
                           static_cast<unsigned>(pagesFreed * 4), gc_->millisSince(startTicks),
                           gc_->secondsSinceCreation());
    }
    policy.signal(GCPolicy::Phase::reapEnd);
}

bool ZeroRefTable::keepPinned(void* object) {
    if (pinnedCount_ == pinnedCapacity_) {
        const uint32_t capacity = pinnedCapacity_ == 0 ? kSlotsPerSegment : pinnedCapacity_ * 2;
        auto* grown = static_cast<void**>(systemAlloc(capacity * sizeof(void*), kSystemAllocCanFail));
        if (grown == nullptr) return false;
        if (pinnedCount_ != 0) std::memcpy(grown, pinned_, pinnedCount_ * sizeof(void*));
        systemFree(pinned_);
        pinned_ = grown;
        pinnedCapacity_ = capacity;
    }
    pinned_[pinnedCount_++] = object;
    return true;
}

void ZeroRefTable::relistPinned() {
    for (uint32_t i = 0; i < pinnedCount_; ++i) {
        void* object = pinned_[i];
        if (object == nullptr) continue;
        uint32_t& word = RCObject::countWord(object);
        // Listed again meanwhile, or already handled through an earlier copy of the entry.
        if ((word & (kListed | kPinned)) != kPinned) continue;
        word &= ~kPinned;
        if ((word & RCObject::kCountMask) == 1) add(object, word);
    }
    pinnedCount_ = 0;
}

namespace {

struct PinScan {
    GC* gc;
    uintptr_t lowest;
    uintptr_t highest;
};

// Reads every aligned word of a stack or scratch range, which may hold anything, including bytes that
// the address sanitizer keeps poisoned between frames.
__attribute__((no_sanitize("address"))) void pinRange(const PinScan& scan, const void* start, const void* end) {
    for (auto* word = static_cast<const uintptr_t*>(start); word < static_cast<const uintptr_t*>(end); ++word) {
        const uintptr_t candidate = *word & ~uintptr_t{7};
        if (candidate < scan.lowest || candidate >= scan.highest) continue;
        void* object = scan.gc->findBeginningOfInterior(reinterpret_cast<void*>(candidate));
        if (object == nullptr || GC::headerOf(object)->referenceCounted == 0) continue;
        uint32_t& countWord = RCObject::countWord(object);
        if (countWord != 0) countWord |= ZeroRefTable::kPinned;
    }
}

void pinThreadStack(void* stackPointer, void* argument) {
    pinRange(*static_cast<const PinScan*>(argument), stackPointer, reinterpret_cast<void*>(platform::stackTop()));
}

}  // namespace

void ZeroRefTable::pinReferencedObjects(bool scanStack) {
    const PinScan scan{gc_, gc_->pageMap().lowest(), gc_->pageMap().highest()};
    if (scanStack) platform::callWithRegistersSpilled(pinThreadStack, const_cast<PinScan*>(&scan));
    gc_->forEachScratchRange([&scan](const void* start, std::size_t size) {
        pinRange(scan, start, static_cast<const char*>(start) + size);
    });
}

void ZeroRefTable::enterSweep() {
    sweepMode_ = true;
    sweepLimit_ = limit_;
    limit_ = push_;
    topBits_ = kNoTop;
}

void ZeroRefTable::leaveSweep() {
    if (!sweepMode_) return;
    sweepMode_ = false;
    limit_ = enabled_ ? sweepLimit_ : segmentStart_;
    refreshTop();
}

void ZeroRefTable::abandonReap() {
    leaveSweep();
    // Objects still waiting in the pinned list are left to mark and sweep.
    for (uint32_t i = 0; i < pinnedCount_; ++i) {
        if (pinned_[i] != nullptr) RCObject::countWord(pinned_[i]) &= ~kPinned;
    }
    pinnedCount_ = 0;
    setReaping(false);
    refreshTop();
}

void ZeroRefTable::releaseSpareSegments() {
    while (freeSegments_ != nullptr) {
        void** segment = static_cast<void**>(freeSegments_);
        freeSegments_ = *segment;
        heap_->freePages(segment);
    }
}

}  // namespace pelgc
