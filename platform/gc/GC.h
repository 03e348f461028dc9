#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/gc/DeadBlockMap.h"
#include "platform/gc/GCAlloc.h"
#include "platform/gc/GCConfig.h"
#include "platform/gc/GCObject.h"
#include "platform/gc/GCObjectObserver.h"
#include "platform/gc/GCObserver.h"
#include "platform/gc/GCPolicy.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/GCWeakRef.h"
#include "platform/gc/LargeObjectAllocator.h"
#include "platform/gc/Marker.h"
#include "platform/gc/OOMListener.h"
#include "platform/gc/PageMap.h"
#include "platform/gc/ScratchStack.h"
#include "platform/gc/SizeClasses.h"
#include "platform/gc/SpareBlockPages.h"
#include "platform/gc/WeakRefTable.h"
#include "platform/gc/ZeroRefTable.h"
#include "platform/os/SpinLock.h"

namespace pelgc {

class GCHeap;
class GCOwnerScope;
class RCObject;

// A collected heap for one VM core. It takes its pages from the process-wide GCHeap, hands out small
// objects from 200 size-class allocators (40 sizes, 5 object kinds) and larger ones from its
// LargeObjectAllocator, classifies every page it owns in its page map so that any address can be
// traced back to the object that contains it, and keeps the roots and observers that marking and
// sweeping use.
//
// A collection runs in phases: roots (the root list, the owning thread's stack, the scratch stack),
// mark (incremental slices between which the mutator runs, kept sound by the write barriers), a final
// mark, finalise (dead objects' destructors run) and sweep (blocks without live objects go back to the
// heap, the others are swept lazily by the next allocations). Reference-counted objects whose count
// drops to zero are freed before any collection by reaps of the zero-count table.
//
// One thread owns a collector at a time, from its first enter to its last leave (GCOwnerScope); all
// allocation, barriers, marking, sweeping and reaping happen on that thread under the collector's lock.
// Roots may be made and dropped by any thread; the root list has its own lock.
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

    // External memory kinds.
    static constexpr int kExternalByteArrays = 0;
    static constexpr int kExternalOtherStorage = 1;

    GC(GCHeap& heap, const GCConfig& config);
    // Runs the destructor of every finalizable object that is still alive, then gives every page back.
    ~GC() override;
    GC(const GC&) = delete;
    GC& operator=(const GC&) = delete;

    // A collector lives in memory of the platform allocator.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* memory);

    // size bytes of collected memory; null only with kCanFail. Requests up to the largest size class
    // come from its allocator of the kind the flags ask for; larger ones get pages of their own.
    [[nodiscard]] void* alloc(std::size_t size, uint32_t flags = 0) {
        if (size <= SizeClasses::kLargestSize) return allocOfClass(size, SizeClasses::classFor(size != 0 ? size : 1), flags);
        void* item = allocLarge(size, flags);
        if (objectObserver_ != nullptr) [[unlikely]] reportAllocation(item, size);
        return item;
    }
    // alloc of size bytes (at most the largest class's) whose size class the caller already knows.
    [[nodiscard]] void* allocOfClass(std::size_t size, uint32_t sizeClass, uint32_t flags) {
        // The charge is made here, from the class's size, so that it does not wait on the allocator's
        // fields.
        if ((policy_.budget() -= static_cast<int32_t>(SizeClasses::kSizes[sizeClass])) < 0) collectionWork(flags);
        void* item = allocatorTable_[(flags & 0xE) >> 1][sizeClass]->alloc(flags);
        if (objectObserver_ != nullptr) [[unlikely]] reportAllocation(item, size);
        return item;
    }
    // allocOfClass through an allocator of this collector that the caller keeps (allocatorFor's, with
    // the same flags), for objects of one size made again and again: no size look-up and no read of
    // the allocator table. Only while no object observer watches: its callers take alloc then, which
    // reports the object's own size.
    [[nodiscard]] void* allocFrom(GCAlloc& allocator, uint32_t flags) {
        if ((policy_.budget() -= static_cast<int32_t>(allocator.itemSize())) < 0) collectionWork(flags);
        return allocator.alloc(flags);
    }
    // alloc of base + extra bytes; a sum that wraps or reaches 2^32 aborts as too large. Inline, as
    // alloc is: objects with slot tables of their class's size are made through it.
    [[nodiscard]] void* allocExtra(std::size_t baseSize, std::size_t extraSize, uint32_t flags = 0) {
        const std::size_t total = baseSize + extraSize;
        if (total < baseSize || total >= (std::size_t{1} << 32)) [[unlikely]] abortAllocationTooLarge();
        return alloc(total, flags);
    }
    // Explicit free. Null, addresses that are not the start of a live object of this collector and
    // objects that are already free are left alone. During a collection the collector may take over
    // an object that marking still has queued.
    void free(void* object);
    // Explicit free of what is known to be the start of a live object (a list's own storage block, an
    // object the reap destroyed), without free's search; the same rules otherwise. A small object's
    // common case is made without a call: inline, in GCAllocFree.h, which every caller includes.
    [[gnu::always_inline]] static inline void freeObject(void* object);

    // Start of the object that contains address, or null when it is not inside an object. Without
    // interiorAllowed only the start of an object itself answers.
    [[nodiscard]] void* findBeginning(const void* address, bool interiorAllowed = true);
    // findBeginning(address, true) with the small-block case inline, for the reaps' stack scans, which
    // try every word that falls within the heap's bounds.
    [[nodiscard]] void* findBeginningOfInterior(const void* address) {
        const PageKind kind = pageMap_.kindOf(address);
        if (kind == PageKind::kSmallBlock) [[likely]] return smallItemHolding(address);
        return kind == PageKind::kNone ? nullptr : findBeginning(address, true);
    }
    // The region byte map that classifies the address's page, or null.
    [[nodiscard]] uint8_t* pageMapLookup(const void* address) { return pageMap_.lookup(address); }
    [[nodiscard]] PageMap& pageMap() { return pageMap_; }
    // The bits byte of an object of any collector.
    [[nodiscard]] static uint8_t& objectBits(const void* object) { return headerOf(object)->bitsOf(object); }
    // The page header of the block that holds an object.
    [[nodiscard]] static GCPageHeader* headerOf(const void* object) { return GCPageHeader::of(object); }
    // Runs the destructor of a dead object unless its virtual-table word is null (never constructed).
    // Inline: the sweep and the reap run it for every object they free.
    static void runDestructor(void* object) {
        if (*static_cast<void**>(object) != nullptr) static_cast<GCObject*>(object)->~GCObject();
    }

    // Bytes of live objects: every allocator's figure plus the large objects.
    [[nodiscard]] std::size_t bytesInUse() const;
    // Bytes that the allocators hold for objects not known to be free (the policy's live size).
    [[nodiscard]] std::size_t bytesAllocated() const;

    // ---- Collection ----------------------------------------------------------------------------------

    // A complete collection: reap, mark (finishing one in progress), sweep, finish the lazy sweeps.
    // scanStack: the calling thread's stack may hold references into the heap. shrinkableBudget is false
    // only when the caller asks that the next budget not shrink.
    void collect(bool scanStack = true, bool shrinkableBudget = true);
    // Called when the allocation budget ran out: starts a collection, runs a slice or finishes it.
    void collectionWork(uint32_t flags);
    // Starts marking: the root list is marked, then (incremental collectors) a first slice runs.
    void startIncrementalMark();
    void incrementalMarkSlice();
    void finishIncrementalMark(bool scanStack, bool shrinkableBudget);
    void sweep();
    // Sweeps every block that still awaits a lazy sweep.
    void finishLazySweep();
    // Sweeps awaiting blocks for one slice; true when none awaits any more.
    bool lazySweepSlice();
    // Drops a collection in progress: stacks emptied, marks cleared.
    void abandonCollection();
    // Frees every listed reference-counted object that no stack points to.
    void reap(bool scanStack) { zeroRefTable_.reap(scanStack); }
    // Collects when the mutator has come further than `imminence` (0.25 .. 1) towards the end of the
    // current cycle; a value that is not a number always collects.
    void collectIfImminent(double imminence);
    // Asks for a full collection at the next maintenance step.
    void requestCollection() { policy_.requestCollection(); }
    // Whether a stalled mark asked the observers for a safe point and has not had it yet.
    [[nodiscard]] bool markStallNoted() const { return markStallNoted_; }
    // At that safe point (where an allocation could have run collection work): a slice of the stalled
    // mark, and its finish once the slice left nothing to mark.
    void stalledMarkWork();

    [[nodiscard]] bool isMarking() const { return marking_; }
    [[nodiscard]] bool isSweeping() const { return sweeping_; }
    // Whether object dies in the running sweep (it was left unmarked): the destructors of that sweep
    // leave such objects alone, as they may be finalized already.
    [[nodiscard]] bool diesInSweep(const void* object) const {
        return sweeping_ && (objectBits(object) & ObjectBits::kMarked) == 0;
    }
    // Whether the running sweep finalizes object itself, so that a count a dead object's destructor
    // drops from it changes nothing: it is unmarked in a small block the sweep has not passed yet,
    // where everything that survives is marked (what is made meanwhile is born marked). Unlike
    // diesInSweep it is never true of a survivor: a block the sweep has passed may have its marks
    // cleared, and a large object's mark is not looked at.
    [[nodiscard]] bool finalizedLaterInSweep(const void* object) const {
        const GCBlockHeader* block = smallBlockInSweep(object);
        return block != nullptr && !sweepHasPassed(block) && (block->common.bitsOf(object) & ObjectBits::kMarked) == 0;
    }
    // Whether a count that a dead object's destructor drops from object changes nothing in the running
    // sweep: the sweep finalizes object later (finalizedLaterInSweep), or has finalized it already. In a
    // block the sweep has passed, an object it finalized (or that was freed while marking held it) has
    // its finalizable bit cleared and its count word 0, on which the drop does nothing; a survivor there
    // keeps the bit, every counted object being finalizable. A large object's drop is always made.
    [[nodiscard]] bool dropIsMootInSweep(const void* object) const { return sweeping_ && dropIsMootWhileSweeping(object); }
    // dropIsMootInSweep for a caller that knows a sweep runs: a run of one dead object's drops tests
    // isSweeping once, not at each of its referents.
    [[nodiscard]] bool dropIsMootWhileSweeping(const void* object) const {
        const GCBlockHeader* block = smallBlockOf(object);
        if (block == nullptr) return false;
        return (block->common.bitsOf(object) & survivorBitInSweep(block)) == 0;
    }
    // The blocks the running sweep frees whole, for the destructors' runs of drops (DeadReferenceDrops),
    // which test it before dropIsMootWhileSweeping; empty outside the finalize pass.
    [[nodiscard]] const DeadBlockMap& deadBlocks() const { return deadBlocks_; }
    // An object made in block while the sweep runs: the block no longer dies whole.
    void noteMadeInSweep(const void* block) { deadBlocks_.remove(block); }
    [[nodiscard]] bool inPresweep() const { return presweepCallbacks_; }
    [[nodiscard]] uint32_t sweeps() const { return sweeps_; }

    // ---- Permanent objects ---------------------------------------------------------------------------

    // After a complete collection, every live object turns permanent: it lives as long as the collector
    // and is black whenever no mark rescans it, so that marks stop at it and no sweep frees it, and
    // counting never frees it (its count goes sticky). None is scanned by later marks until a store
    // into it; from then on every mark scans it, so that what it refers to stays alive although no
    // other scan reaches it. For data made once that the collector's owner keeps for its whole life
    // (the engine's classes and methods, made before any program runs), which the marks would
    // otherwise scan again in every cycle. Nothing happens while collection is disabled or a collection
    // cannot run to its end here. Call it where no object is being built: an object's initialising
    // stores pass no barrier.
    void makeLiveObjectsPermanent();
    [[nodiscard]] bool hasPermanentObjects() const { return hasPermanentObjects_; }

    // ---- Marking -------------------------------------------------------------------------------------

    // What a trace operation reports: one pointer field (an object start or null).
    void traceObject(const void* object) {
        if (object != &emptyWeakRef_) marker_.traceObject(object);
    }
    // An atom field: object, string, namespace, undefined-tagged and double atoms carry a pointer.
    void traceAtom(uintptr_t atom);
    // A word that may point into an object; interior pointers count only when allowed.
    void markConservative(const void* word, bool interiorAllowed) {
        marker_.markConservative(reinterpret_cast<uintptr_t>(word), interiorAllowed);
    }
    // Pushes an object for marking without touching its bits; false when the stack cannot grow.
    [[nodiscard]] bool pushMarkStack(const void* object) { return marker_.pushObject(object); }

    // ---- Write barriers ------------------------------------------------------------------------------
    // Every store of a collected pointer into a collected object goes through one of these (GCMember
    // and GCRef do it on assignment). While marking, a black container written to turns grey again; at
    // any time, a permanent container that no mark scans is listed for the scans.

    void writeBarrier(const void* container, void* slot, const void* value) {
        if (watchesStores() && trapContainer(container)) [[unlikely]] noteBarrierTrap();
        *static_cast<const void**>(slot) = value;
    }
    // Whether the barriers look at the containers they store into: while marking runs, and at all times
    // once objects are permanent (makeLiveObjectsPermanent), so that a store into an unscanned one lists
    // it for the scans of the marks.
    [[nodiscard]] bool watchesStores() const { return marking_ || hasPermanentObjects_; }
    // Whether writeBarrier's store into container does more than store: marking runs and the container
    // is black (it turns grey again), or the container is a permanent object no mark scans yet (it is
    // listed for the scans). A white or grey container (one made since marking began, or already
    // queued) is left as it is.
    // Outside marking only a container in a page that holds permanent objects has its bits read.
    [[nodiscard]] bool storeIsWatched(const void* container) const {
        if (marking_) return (objectBits(container) & ObjectBits::kFreeSlot) == ObjectBits::kMarked;
        if (!hasPermanentObjects_) return false;
        return headerOf(container)->holdsPermanent != 0 && (objectBits(container) & ObjectBits::kUnscanned) != 0;
    }
    // The container is found from the slot's page, the collector from the value's.
    static void writeBarrierNoContainer(void* slot, const void* value) {
        if (reinterpret_cast<uintptr_t>(value) >= 8) {
            GC* gc = headerOf(value)->gc;
            if (gc->watchesStores() && gc->trapSlot(slot)) [[unlikely]] gc->noteBarrierTrap();
        }
        *static_cast<const void**>(slot) = value;
    }
    // The same for reference-counted referents: the new value gains a count, the old one loses one.
    void writeBarrierRC(const void* container, void* slot, RCObject* value);
    static void writeBarrierRCNoContainer(void* slot, RCObject* value);
    // Drops the counted referent held in the slot and stores null.
    static void clearRCSlot(void* slot);
    // Before a whole object is modified in place: address may be anywhere inside it.
    void writeBarrierTrapAddress(const void* address);
    // Moves count pointer slots inside one object (memmove semantics); with zeroVacated the bytes the
    // move leaves behind are cleared.
    void moveSlots(void* object, std::size_t destinationOffset, std::size_t sourceOffset, std::size_t count,
                   bool zeroVacated);
    void reverseSlots(void* object, std::size_t offset, std::size_t count);

    // ---- Weak references -----------------------------------------------------------------------------

    // The object's one weak reference, made on first request. Answers the shared empty reference for an
    // object that the running sweep is about to free.
    [[nodiscard]] GCWeakRef* getWeakRef(const void* object);
    // Whether a weak reference names the object (of any collector).
    [[nodiscard]] static bool hasWeakRef(const void* object) {
        return (objectBits(object) & ObjectBits::kHasWeakRef) != 0;
    }
    // Forgets the object's weak reference, which then answers null.
    void clearWeakRef(const void* object, bool shrink = true);
    [[nodiscard]] GCWeakRef* emptyWeakRef() { return &emptyWeakRef_; }
    [[nodiscard]] WeakRefTable& weakRefTable() { return weakRefs_; }
    // GCWeakRef::get of an unmarked target during the presweep callbacks queues it.
    void keepAliveForPresweep(void* target) {
        if (presweepCallbacks_) marker_.queueUnmarked(target);
    }

    // ---- External memory -----------------------------------------------------------------------------

    // Memory held outside the heap on behalf of collected objects: adding it charges the budget (and
    // may run collection work), removing it credits the budget.
    void addExternalMemory(std::size_t bytes, int kind);
    void removeExternalMemory(std::size_t bytes, int kind);
    [[nodiscard]] std::size_t externalMemory(int kind) const { return externalMemory_[kind == 0 ? 0 : 1]; }

    // ---- Scratch stack -------------------------------------------------------------------------------

    // LIFO scratch memory whose contents count as roots; the guard releases it.
    [[nodiscard]] void* stackAllocPush(std::size_t size, ScratchGuard& guard) { return scratch_.push(size, guard); }
    void stackAllocPopTo(void* savedTop) { scratch_.popTo(static_cast<char*>(savedTop)); }
    [[nodiscard]] ScratchStack& scratchStack() { return scratch_; }
    // visit(start, size) for the allocated part of every scratch-stack segment and every range rooted by
    // callWithStackRooted.
    template <typename Visit>
    void forEachScratchRange(Visit&& visit) {
        scratch_.forEachRootRange(visit);
    }
    // Runs a blocking function with the collector released to other threads while the caller's stack
    // stays a root.
    void callWithStackRooted(void (*function)(void*), void* data);

    // ---- Checks --------------------------------------------------------------------------------------

    // After marking: every object reachable from a marked object or a root is marked. Answers the
    // number of violations found (each is reported on standard error).
    [[nodiscard]] std::size_t verifyMarking();
    // Writes every live object and the edges marking would follow: one line per object, its address,
    // size and bits byte, then the objects it points to.
    void dumpHeapGraph(std::FILE* out);

    // ---- Ownership -----------------------------------------------------------------------------------

    // enter answers false only in try-only mode when another thread holds the collector.
    // The maintenance step runs at the first entry and the last exit when asked.
    [[nodiscard]] bool enter(GCOwnerScope* scope, bool runMaintenance, bool tryOnly);
    void leave(bool runMaintenance, GC* previous);
    // Drops every level of ownership after an out-of-memory abort passed the owner scope.
    void abandonOwnership(GC* previous);
    [[nodiscard]] bool isOwnedByCurrentThread() const;
    [[nodiscard]] uint32_t ownerNesting() const { return ownerNesting_; }
    // The calling thread's current collector, kept in its EnterFrame (null without a frame).
    [[nodiscard]] static GC* current();

    // From the heap: a free-memory request runs a full collection; status changes are ignored.
    void memoryStatusChanged(MemoryStatus oldStatus, MemoryStatus newStatus) override;

    [[nodiscard]] bool isGreedy() const { return greedy_; }
    [[nodiscard]] bool isCollectionDisabled() const { return collectionDisabled_; }
    [[nodiscard]] bool isIncremental() const { return incremental_; }
    [[nodiscard]] bool referenceCountingEnabled() const { return referenceCounting_; }
    [[nodiscard]] bool isStressed() const { return stress_; }
    [[nodiscard]] bool isDestroying() const { return destroying_; }
    [[nodiscard]] uint32_t markParity() const { return markParity_; }
    // How often the owner-scope maintenance step has run.
    [[nodiscard]] uint64_t maintenanceSteps() const { return maintenanceSteps_; }

    [[nodiscard]] GCPolicy& policy() { return policy_; }
    [[nodiscard]] ZeroRefTable& zeroRefTable() { return zeroRefTable_; }
    // The next identity serial of this collector's objects and weak references (taken when a table
    // first stores one as a key): 1, 2, 3, ... in the order they are asked for, never 0.
    [[nodiscard]] uint32_t takeIdentitySerial() {
        if (++lastIdentitySerial_ == 0) lastIdentitySerial_ = 1;
        return lastIdentitySerial_;
    }
    [[nodiscard]] Marker& marker() { return marker_; }
    [[nodiscard]] GCHeap& heap() { return heap_; }
    // Longest mark slice, longest final mark with sweep, and longest pause of the mutator in
    // collection work (start, slice or finish), in milliseconds.
    [[nodiscard]] double longestSliceMillis() const;
    [[nodiscard]] double longestFinishMillis() const;
    [[nodiscard]] double longestCollectionWorkMillis() const;
    // Real milliseconds (never an installed clock source's) that the collection work of the stress
    // switch has taken over the collector's life; 0 without the switch. Any thread may read it: the
    // player's script clock leaves that time out.
    [[nodiscard]] uint64_t stressWorkMillis() const { return stressWorkMicros_.load(std::memory_order_relaxed) / 1000; }

    // Roots and observers link themselves in and out.
    void addRoot(GCRoot* root);
    void removeRoot(GCRoot* root);
    // A root whose range changes cancels what marking still has pending for the old range.
    void rootRangeChanging(GCRoot* root);
    template <typename Visit>
    void forEachRoot(Visit&& visit);
    // The one observer of object allocations and releases, or null.
    [[nodiscard]] GCObjectObserver* objectObserver() const { return objectObserver_; }
    void setObjectObserver(GCObjectObserver* observer) { objectObserver_ = observer; }
    // The allocators report an object that is gone, or dead and about to be finalized.
    void reportRelease(const void* item, std::size_t size) {
        if (objectObserver_ != nullptr) [[unlikely]] objectObserver_->onObjectReleased(item, size);
    }
    // Called on an explicit free of an object of size bytes, before `bits` loses the permanent flag: a
    // permanent object's bytes leave the permanent bytes.
    void explicitlyFreed(uint8_t bits, std::size_t size) {
        if ((bits & ObjectBits::kPermanent) != 0) [[unlikely]] permanentBytes_ -= std::min(size, permanentBytes_);
    }
    // A dead object the sweep found: off the zero-count table, then finalized once. A counted object's
    // count word is cleared after its destructor, so the references that the other dead objects of its
    // cycle drop in their destructors leave it alone. `bits` holds its allocation flags. Inline, in
    // DeadObjectFinalization.h, which the allocators' sweeps include.
    inline void finalizeDead(void* object, bool referenceCounted, uint8_t& bits);
    void addObserver(GCObserver* observer);
    void removeObserver(GCObserver* observer);
    template <typename Visit>
    void forEachObserver(Visit&& visit);
    // Whether an observer watches the objects a reap destroys.
    [[nodiscard]] bool reapedObjectsWatched() const { return reapedObjectWatchers_ != 0; }

    // The allocators.
    [[nodiscard]] GCAlloc& allocator(GCAlloc::Kind kind, uint32_t sizeClass) { return *allocators_[kind][sizeClass]; }
    [[nodiscard]] GCAlloc& allocatorFor(std::size_t size, uint32_t flags) {
        return *allocatorTable_[(flags & 0xE) >> 1][SizeClasses::classFor(size != 0 ? size : 1)];
    }
    [[nodiscard]] LargeObjectAllocator& largeAllocator() { return *largeAllocator_; }
    template <typename Visit>
    void forEachAllocator(Visit&& visit) {
        for (auto& row : allocators_) {
            for (GCAlloc* allocator : row) visit(*allocator);
        }
    }

    // Page runs for blocks: taken from the heap and recorded in the page map, or cleared from it and
    // given back. The neighbouring runs (or the one large object) that together cover `pages` pages from
    // `first` go back at once and unzeroed: a block freed and taken again tens of thousands of times a
    // second would otherwise be zeroed each time, though most requests do not ask for zeroed pages and
    // those that do zero only what they take.
    // A one-page small block is made on a spare page when one is kept.
    [[nodiscard]] void* allocBlockPages(std::size_t pages, PageKind kind, bool zero, bool mayFail);
    void freeBlockPages(void* first, std::size_t pages);
    // The page of a dead small block, kept as a spare when there is room (cleared from the page map
    // and the policy's pages, as a page given back is); false when the caller must give it back.
    [[nodiscard]] bool keepSparePage(void* page);
    [[nodiscard]] const SpareBlockPages& sparePages() const { return spares_; }
    // Gives every spare page back to the heap.
    void releaseSparePages();

    // Out-of-line bits arrays, carved from bits pages and kept per size class once returned.
    [[nodiscard]] uint8_t* takeBitsArray(uint32_t sizeClass, bool mayFail);
    void returnBitsArray(uint32_t sizeClass, uint8_t* bits);

    // The collector-wide budget of quick-list bytes. Charging more than is left returns the quick
    // lists of the allocators in cursor order until enough is back.
    void chargeQuickListBudget(std::size_t bytes);
    void creditQuickListBudget(std::size_t bytes) { quickListBudget_ += static_cast<std::ptrdiff_t>(bytes); }
    [[nodiscard]] std::ptrdiff_t quickListBudget() const { return quickListBudget_; }
    [[nodiscard]] uint32_t quickListCursor() const { return quickListCursor_; }

    // A dead small block waits here until the sweep releases it; a dead large object likewise.
    void queueBlockRelease(GCBlockHeader* block);
    void queueLargeRelease(LargeObjectHeader* block);

    // "[mem]" lines, written with the heap's memory statistics setting only.
    [[nodiscard]] bool memoryStatistics() const;
    void logMemoryLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
    [[nodiscard]] double millisSince(uint64_t ticks) const;
    [[nodiscard]] double secondsSinceCreation() const;

    // Damage that must not go on: reports it and stops the process.
    [[noreturn]] static void consistencyAbort(const char* what);

private:
    friend class Marker;

    [[nodiscard]] void* allocLarge(std::size_t size, uint32_t flags);
    [[noreturn]] static void abortAllocationTooLarge();
    void reportAllocation(const void* item, std::size_t size);
    // Run at the first entry and the last exit of an owner scope.
    void maintenance();
    // The size of the out-of-line bits array of a class: its bits length, 8 bytes at least.
    [[nodiscard]] static uint32_t bitsChunk(uint32_t sizeClass);

    // Barrier slow paths: a permanent container no mark scans yet is listed for the scans; while marking
    // runs, a black container turns grey. True when it turned grey.
    bool trapContainer(const void* container) {
        if (!marking_ && headerOf(container)->holdsPermanent == 0) return false;
        uint8_t& bits = objectBits(container);
        if ((bits & ObjectBits::kFreeSlot) != ObjectBits::kMarked) return false;
        if ((bits & ObjectBits::kUnscanned) != 0) [[unlikely]] listForScans(container, bits);
        if (!marking_) return false;
        bits ^= ObjectBits::kFreeSlot;
        marker_.pushBarrier(const_cast<void*>(container), bits);
        return true;
    }
    // A store into an unscanned permanent object: every mark from now on scans it.
    void listForScans(const void* container, uint8_t& bits);
    // At the start of a mark: the permanent objects that stores were made into go grey, for its scan.
    void queuePermanentScans();
    // Permanent objects turn ordinary again, so that the collector's last sweep finalizes them.
    void forgetPermanentObjects();
    bool trapSlot(void* slot);
    // Whether the page of address belongs to a block or a large object that holds permanent objects.
    [[nodiscard]] bool pageHoldsPermanent(const void* address);
    // Marking is paced by allocation alone: a mutator that keeps storing into marked objects without
    // allocating would keep a started mark (and every store's test of its container's mark) forever.
    // Once the barriers' slow paths have run often enough with nothing allocated in between
    // (GCPolicy::barrierStallsMark, counted here at each trap outside the sweep), the observers are
    // asked, once, for a safe point (markStalled). A store is no such point: its caller may hold
    // objects where no mark finds them. Stores into containers made since the mark began never trap;
    // they cost only the test of the mark bits, and a mutator that stores into nothing else keeps the
    // mark until it allocates again.
    void noteBarrierTrap();
    // The start of the object that holds a slot, or null when the slot is not in this heap.
    [[nodiscard]] void* containerOf(const void* slot);

    // The start of the item of a small block that holds address, or null for an address between the
    // block's header and its first item, which belong to no object.
    [[nodiscard]] static void* smallItemHolding(const void* address) {
        const auto* block = reinterpret_cast<const GCBlockHeader*>(GCPageHeader::of(address));
        const uintptr_t at = reinterpret_cast<uintptr_t>(address);
        const uintptr_t first = reinterpret_cast<uintptr_t>(block->firstItem);
        if (at < first) return nullptr;
        const auto* allocator = static_cast<const GCAlloc*>(block->common.allocator);
        return reinterpret_cast<void*>(first + uintptr_t{allocator->itemIndex(at - first)} * block->common.itemSize);
    }
    // The small block that holds object; null for a large object.
    [[nodiscard]] static const GCBlockHeader* smallBlockOf(const void* object) {
        const GCPageHeader* header = headerOf(object);
        if (header->bitsShift == LargeObjectHeader::kBitsShift) return nullptr;
        return reinterpret_cast<const GCBlockHeader*>(header);
    }
    // The same while a sweep runs; null outside a sweep.
    [[nodiscard]] const GCBlockHeader* smallBlockInSweep(const void* object) const {
        return sweeping_ ? smallBlockOf(object) : nullptr;
    }
    // Whether the running sweep has finalized the block's dead objects (it gives the block the mark's parity).
    [[nodiscard]] bool sweepHasPassed(const GCBlockHeader* block) const { return (block->parity & 1) == markParity_; }
    // The bit that every survivor in the block holds while the sweep runs: the mark before the sweep
    // passes the block, the finalizable bit after (see dropIsMootInSweep). Worked out without a
    // branch: whether the sweep has passed the block of a dead object's referent follows no pattern
    // a predictor learns.
    [[nodiscard]] uint8_t survivorBitInSweep(const GCBlockHeader* block) const {
        const auto passed = static_cast<uint8_t>(sweepHasPassed(block));
        return static_cast<uint8_t>(ObjectBits::kMarked + passed * (ObjectBits::kFinalizable - ObjectBits::kMarked));
    }
    // The sweep's passes.
    void pruneWeakRefs();
    void finalizePass();
    // Fills deadBlocks_ with the blocks of counted objects that hold no live item.
    void mapDeadBlocks();
    // Answers the pages given back.
    std::size_t releaseDeadBlocks();
    // startIncrementalMark without its slice: a collection that finishes at once takes no slice, which
    // could keep what the thread stack holds for a moment.
    void beginMarking();
    // The final mark's loop over the StackMemory roots and the thread stack.
    void markUntilNoOverflow(bool scanStack);
    // Turns a black large object grey before its slots move.
    void trapLargeObject(void* object);

    GCHeap& heap_;
    const bool greedy_;
    const bool collectionDisabled_;
    const bool incremental_;
    const bool referenceCounting_;
    const bool stress_;
    const bool verifyAfterMark_;

    // Collection state. The marking flag is set from the start of marking to the end of the sweep; while
    // it is set, the barriers keep a black object from holding the only reference to a white one.
    bool marking_ = false;
    // Some objects are permanent; those stores were made into (kUnscanned cleared) are listed in
    // scannedPermanents_, or, once a listing failed for want of memory, every permanent one without
    // kUnscanned is scanned.
    bool hasPermanentObjects_ = false;
    bool scanEveryPermanent_ = false;
    // The bytes the permanent objects take: left out of the live size that sizes the next cycle's
    // allowance, since no mark scans them and a collection costs no more for their sake.
    std::size_t permanentBytes_ = 0;
    MarkStack scannedPermanents_;
    bool markStallNoted_ = false;
    bool sweeping_ = false;
    bool presweepCallbacks_ = false;
    uint32_t slicesThisCollection_ = 0;
    // Some slice of this collection queued what the thread stack held.
    bool slicesTookStack_ = false;
    // The last slice queued what the thread stack held and drained it all; valid only for that slice, so
    // the next slice sets it afresh.
    bool stackCaughtUp_ = false;
    uint32_t sweeps_ = 0;
    uint64_t creationTicks_ = 0;
    uint64_t markEndTicks_ = 0;
    uint64_t finishStartTicks_ = 0;
    uint64_t longestFinishTicks_ = 0;
    uint64_t longestWorkTicks_ = 0;
    // Written by the owning thread only.
    std::atomic<uint64_t> stressWorkMicros_{0};
    std::size_t externalMemory_[2] = {};

    GCPolicy policy_;
    Marker marker_;
    ZeroRefTable zeroRefTable_;
    DeadBlockMap deadBlocks_;
    uint32_t lastIdentitySerial_ = 0;
    WeakRefTable weakRefs_;
    ScratchStack scratch_;
    // The reference every dead object's weak request answers; also the filler of cancelled mark-stack
    // entries. It lives in the collector itself and is never marked or swept.
    GCWeakRef emptyWeakRef_{nullptr};

    platform::SpinLock lock_;
    // The owning thread's identity (platform::currentThreadIdentity), 0 while no thread owns it.
    std::atomic<uintptr_t> ownerThread_{0};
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
    SpareBlockPages spares_;

    // Flips at the end of every sweep: a block whose parity equals it has been swept in this sweep.
    uint32_t markParity_ = 1;
    // Dead blocks and large objects found by the finalize pass, released at its end.
    GCBlockHeader* blocksToRelease_ = nullptr;
    LargeObjectHeader* largeToRelease_ = nullptr;

    std::ptrdiff_t quickListBudget_ = kQuickListBudget;
    // 0 .. kAllocatorCount - 1: kind cursor % 5, size class cursor / 5.
    uint32_t quickListCursor_ = 0;

    platform::SpinLock rootLock_;
    GCRoot* roots_ = nullptr;
    GCObserver* observers_ = nullptr;
    uint32_t reapedObjectWatchers_ = 0;
    GCObjectObserver* objectObserver_ = nullptr;
};

template <typename Visit>
void GC::forEachRoot(Visit&& visit) {
    platform::SpinLock::Guard guard(rootLock_);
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
