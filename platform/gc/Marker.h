#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCPageHeader.h"
#include "platform/gc/GCPolicy.h"
#include "platform/gc/MarkStack.h"

namespace pelgc {

class GC;
class GCHeap;
class GCRoot;

// Receives the objects that marking code finds instead of marking them: the heap verifier and the heap
// graph dump walk the same edges that marking follows.
class MarkEdgeSink {
public:
    virtual void edge(void* target) = 0;

protected:
    ~MarkEdgeSink() = default;
};

// Finds every object reachable from the roots, the owning thread's stack and the scratch stack. Object
// colours live in the per-object bits byte: white (neither bit), grey (queued: on the mark stack or the
// barrier stack) and black (marked: scanned, or being scanned in pieces).
//
// Invariant while marking: a black object never holds the only reference to a white one. Marking keeps
// it by scanning an object as it turns black; the write barriers keep it by turning a black object that
// is written to grey again, so that it is rescanned. A push that fails never loses work: the object is
// left white and the overflow flag makes the final mark rescan every black object until a drain ends
// without overflow.
//
// Work units are bounded: at most 1968 bytes of conservative scanning per popped item, one trace cursor
// per large exactly traced object per item, and recursion at most 20 levels deep before the mark stack
// takes over. A drain of n entries scans at most n objects and items, counting those that recursion
// marks at once, so that a bushy graph cannot make one step of a slice run long; outside a drain every
// object found is queued, so that the roots (at the start and at the final mark alike) are pushed for the
// drain that follows rather than marked recursively as they are scanned. While a drain runs, an object due for scanning first waits (grey) in the
// prefetch queue behind fewer than kPrefetchDepth others, so that its memory is fetched ahead of its
// scan; the scan of a small conservative object leaving the queue sends what it finds through the mark
// stack and so into the queue again, recursing nowhere.
class Marker {
public:
    // Ranges scanned conservatively, by where they come from.
    enum class RangeType {
        freshObject,  // the first visit of an object that is not exactly traced
        stack,        // a thread stack: interior pointers count
        largePiece,   // a later piece of a large object, or a scratch-stack range
        root,         // a root's range
    };

    static constexpr std::size_t kPieceBytes = 1968;
    static constexpr int kRecursionBudget = 20;

    explicit Marker(GC& gc);
    Marker(const Marker&) = delete;
    Marker& operator=(const Marker&) = delete;

    void init(GCHeap& heap);
    void destroy();
    void setFiller(const void* filler);

    // Mark or queue what a word may point to; interior pointers count only when allowed.
    void markConservative(uintptr_t word, bool interiorAllowed);
    // One pointer field of an exactly traced object: an object start or null.
    void traceObject(const void* object) {
        if (object == nullptr) return;
        if (edgeSink_ != nullptr) {
            edgeSink_->edge(const_cast<void*>(object));
            return;
        }
        GCPageHeader* header = GCPageHeader::of(object);
        uint8_t& bits = header->bitsOf(object);
        if ((bits & ObjectBits::kFreeSlot) != 0) return;
        queueWhite(const_cast<void*>(object), header, bits);
    }
    // Pushes an object without touching its bits; false when the stack cannot grow.
    [[nodiscard]] bool pushObject(const void* object) { return markStack_.push(reinterpret_cast<uintptr_t>(object)); }
    // Queues an object that is about to be handed out by a presweep observer.
    void queueUnmarked(void* object);

    // Scans an object as it turns black.
    void markItem(void* object);
    void scanRange(const void* start, std::size_t size, RangeType type, const void* origin);

    void drain();
    void drain(std::size_t limit);
    // Roots of one pass: 0 the ordinary roots, 1 the StackMemory ones (scratch stacks).
    void markRoots(bool drainAfterEachRoot, int pass);
    // The calling thread's stack, with its registers spilled, then a drain.
    void scanThreadStack();
    // Queues the objects the calling thread's stack (registers spilled) points to, marking none of them
    // at once, so that a slice marks what they reach in bounded drains, and remembers them for
    // rescanStackObjects. The final mark scans the stack again: what the mutator stores on its stack
    // afterwards is found then.
    void queueThreadStack();
    // The final mark's rescan of what slices found on the thread stack: every such object that is black
    // turns grey on the barrier stack. An object still being built when a slice found it may have
    // turned black before its constructor stored its first fields, and those initialising stores pass
    // no barrier; the rescan finds what they stored.
    void rescanStackObjects();
    // scanThreadStack's body: the range of the spilled stack, then a drain.
    void scanStackAndDrain(const void* start, std::size_t size);
    // After an overflow: every black object is scanned again so that the white children whose push failed
    // are found again.
    void rescanMarked();
    // Barrier work goes below the mark stack's entries.
    void moveBarrierStack();
    // Moves the barrier work below the mark stack's entries when a segment can be had for the barrier
    // stack; otherwise the work waits there for the final mark.
    void takeBarrierWork();

    // A black object written to during marking turns grey (the caller flipped its bits).
    void pushBarrier(void* object, uint8_t& bits);
    // A black object turns grey on the mark stack, for a scan of this mark; one whose push fails stays
    // black and the overflow's rescan scans it.
    void queueBlackForRescan(void* object, uint8_t& bits);

    // Cancels the root's pending root-done item and the first range continuation of that root above it.
    // The caller holds the root-list lock.
    void cancelRootEntries(GCRoot& root);
    // Forgets every pending root-done item, empties the stacks and the prefetch queue, and restores the
    // recursion budget.
    void clearStacks();

    [[nodiscard]] bool markStackEmpty() const { return markStack_.empty(); }
    [[nodiscard]] bool overflowed() const { return overflow_; }
    void clearOverflow() { overflow_ = false; }
    void setOverflow() { overflow_ = true; }
    [[nodiscard]] uint32_t nesting() const { return nesting_; }
    void raiseNesting() { ++nesting_; }
    void lowerNesting() { --nesting_; }
    void resetNesting() { nesting_ = 0; }
    [[nodiscard]] MarkStack& markStack() { return markStack_; }
    [[nodiscard]] MarkStack& barrierStack() { return barrierStack_; }

    // With a sink set, marking code reports edges to it and marks nothing.
    void setEdgeSink(MarkEdgeSink* sink) { edgeSink_ = sink; }
    // Reports what one object points to, to the sink: its trace for an exact object, its words otherwise.
    void reportEdgesOf(void* object);
    // Reports what the aligned words of a range point to, as a root's range is scanned.
    void reportRange(const void* start, std::size_t size);

private:
    enum ItemKind : uintptr_t {
        kContinueExact = 0,
        kStackRange = 1,
        kLargePiece = 2,
        kRootPiece = 3,
        kRootDone = 4,
        kLargeDone = 5,
    };
    static constexpr uintptr_t tagOf(ItemKind kind) { return (kind + 1) * 4 + 2; }

    void dispatchItem();
    void queue(void* object, uint8_t& bits) {
        bits |= ObjectBits::kQueued;
        if (!markStack_.push(reinterpret_cast<uintptr_t>(object))) lostPush(bits);
    }
    void lostPush(uint8_t& bits) {
        bits &= static_cast<uint8_t>(~ObjectBits::kQueued);
        overflow_ = true;
    }
    [[nodiscard]] bool pushRange(ItemKind kind, const void* origin, std::size_t size, const void* start);
    void scanWords(const void* start, std::size_t size, bool interiorAllowed);
    // scanWords' loop while no edge sink is set, one for each answer of interiorAllowed, so that no word
    // tests it, nor the sink, nor (in the page map's last region looked up) the map's bounds a second
    // time. With kQueueWhite the white objects found go to queueWhite rather than markWhite. The
    // attribute stands here as well as at the definition; either place alone would do, as for
    // markIfWhite, scanWaiting and beginPiece, whose callers inline them although they come before the
    // definitions.
    template <bool kInteriorAllowed, bool kQueueWhite = false>
    __attribute__((always_inline)) void markWords(const uintptr_t* word, const uintptr_t* end, uintptr_t lowest,
                                                  uintptr_t highest);
    // Counts a piece as a range; the bits of a fresh object, when given, turn it black.
    void beginPiece(std::size_t size, uint8_t* freshBits);
    // Scans the words of one piece and counts it as a range; the bits of a fresh object, when given, turn
    // it black first.
    void scanPiece(const void* start, std::size_t size, bool interiorAllowed, uint8_t* freshBits);
    // Remembers every object with pointers that a word of a stack range selects.
    void rememberStackObjects(const void* start, std::size_t size);
    void countPointerFree(std::size_t bytes) {
        GCPolicy::MarkCounts& counts = policy_.markCounts();
        ++counts.pointerFreeObjects;
        counts.pointerFreeBytes += bytes;
    }
    // The start of the object a word selects, or null.
    [[nodiscard]] void* objectFor(uintptr_t word, bool interiorAllowed);
    // objectFor for a word already known to lie in the page map's [lowest, highest).
    [[nodiscard]] void* objectInRange(uintptr_t word, bool interiorAllowed);
    // Scans a grey object once a few later ones have been queued behind it: each object waits in a short
    // first-in first-out queue after a prefetch of its first line and its block header, so that the
    // fetch overlaps the scans of the objects ahead of it (marking spends most of its time waiting for
    // memory). Only the outermost drain keeps the queue; it scans every waiting object before it returns.
    // Inline in the drain loop: a call for each queued object (its frame and saved registers) would add
    // about a tenth to marking's instructions, and the fewer instructions lie between two misses, the
    // more of them overlap.
    __attribute__((always_inline)) void scanAfterPrefetch(void* object);
    [[nodiscard]] void* takeOldestWaiting();
    // Scans an object that leaves the prefetch queue.
    void scanWaiting(void* object);
    // markConservative's body, and the scanning loop's while an edge sink is set.
    void markWord(uintptr_t word, bool interiorAllowed);
    // Marks an object a word selected unless it is already grey, black or free: inline in the scanning
    // loop, so that such objects cost no call.
    template <bool kQueueWhite>
    void markIfWhite(void* object);
    // A white object a word selected: marked at once, scanned at once or queued.
    void markWhite(void* object, GCPageHeader* header, uint8_t& bits);
    // A white object the scan of a queued object or an exact trace found: marked at once when it holds no
    // pointers, otherwise pushed on the mark stack.
    __attribute__((always_inline)) void queueWhite(void* object, GCPageHeader* header, uint8_t& bits) {
        if (header->containsPointers == 0) {
            markPointerFree(header, bits);
        } else {
            queue(object, bits);
        }
    }
    __attribute__((always_inline)) void markPointerFree(const GCPageHeader* header, uint8_t& bits) {
        bits |= ObjectBits::kMarked;
        countPointerFree(header->itemSize);
    }

    GC& gc_;
    GCPolicy& policy_;
    MarkStack markStack_;
    MarkStack barrierStack_;
    // The objects slices of this cycle found on the thread stack, for rescanStackObjects.
    MarkStack stackObjects_;
    // The bound of stackObjects_ (slices append what they find, again for each slice).
    static constexpr std::size_t kMostStackObjects = std::size_t{1} << 16;
    MarkEdgeSink* edgeSink_ = nullptr;
    uintptr_t filler_ = 0;
    bool overflow_ = false;
    int recursionBudget_ = kRecursionBudget;
    // What the running drain may still scan (entries and objects marked at once); 0 outside drains.
    std::size_t scansLeft_ = 0;
    uint32_t nesting_ = 0;
    // The prefetch queue: waiting_[waitingHead_] is the oldest of waitingCount_ grey objects.
    static constexpr uint32_t kPrefetchDepth = 32;
    void* waiting_[kPrefetchDepth] = {};
    uint32_t waitingHead_ = 0;
    uint32_t waitingCount_ = 0;
    bool queueing_ = false;
};

}  // namespace pelgc
