#pragma once

#include <cstddef>
#include <cstdint>

namespace pelgc {

class GC;
class GCHeap;

// The zero-count table of deferred reference counting. Counts of RCObjects record only references from
// other heap objects, never from thread stacks or registers, so an object whose count falls to zero is
// not freed at once: it is listed here, and a later reap frees every listed object that no thread stack
// and no scratch-stack segment still points to. Cycles and sticky counts are left to the collector.
//
// Entries live in one-page segments of 512; entry i sits in segment i >> 9, slot i & 511, which is what
// the index bits of a listed object's count word name. A null entry is an object that left the table.
// Below 2^20 entries can be indexed (the last segment's indices are never used, one of them names the
// deferred entry); an object the table cannot take is left to mark and sweep.
//
// An object whose count falls to zero is not written into a segment at once: it becomes the deferred
// entry, held apart with the index kDeferredIndex in its count word, and enters a segment only when the
// next count falls to zero while it is still deferred, or, in a reap, once the segments are empty. Objects moved from one
// holder to another fall to zero and rise again at once; the deferred entry makes each such move a
// swap of one pointer instead of a push and a pop. A deferred object is listed all the same: a reap
// frees it unless a stack points at it, freeing it otherwise forgets it (forget), and its count rising
// takes it off (removeListed).
class ZeroRefTable {
public:
    static constexpr uint32_t kSlotsPerSegment = 512;
    static constexpr uint32_t kMaxEntries = 0x100000;
    // The segments stop a segment short of kMaxEntries; the index below it names the deferred entry.
    static constexpr uint32_t kMaxListed = kMaxEntries - kSlotsPerSegment;
    static constexpr uint32_t kDeferredIndex = kMaxEntries - 1;
    static constexpr uint32_t kDirectorySlots = kMaxEntries / kSlotsPerSegment;

    // Count-word bits (see RCObject).
    static constexpr uint32_t kKeptOnAdd = 0x500000FF;  // count, reserved bit and sticky bit
    static constexpr uint32_t kUnlisted = 0x700000FF;   // the above and the pinned bit
    static constexpr uint32_t kPinned = 1u << 29;
    static constexpr uint32_t kListed = 1u << 31;
    static constexpr uint32_t kIndexShift = 8;
    static constexpr uint32_t kIndexMask = 0x0FFFFF00;
    // topBits_ while no entry can be taken off the top: a count bit, which no listed bits hold.
    static constexpr uint32_t kNoTop = 1;
    // The listed bits of the deferred entry's count word.
    static constexpr uint32_t kDeferredBits = kListed | kDeferredIndex << kIndexShift;

    ZeroRefTable() = default;
    ZeroRefTable(const ZeroRefTable&) = delete;
    ZeroRefTable& operator=(const ZeroRefTable&) = delete;
    ~ZeroRefTable();

    void init(GC& gc, GCHeap& heap, bool enabled);
    void destroy();

    // Lists an object whose count word is `word` (count zero).
    void add(void* object, uint32_t& word) {
        if (hasRoom()) {
            push(object, word);
            return;
        }
        addSlow(object, word);
    }
    // Whether add lists an object at once, in the current segment's room (never in sweep mode,
    // whose limit sits at the top).
    [[nodiscard]] bool hasRoom() const { return push_ < limit_; }
    // add's listing while hasRoom(), inline in add.
    [[gnu::always_inline]] void push(void* object, uint32_t& word) {
        *push_++ = object;
        topBits_ = count_++ << kIndexShift | kListed;
        word = (word & keptOnAdd_) | topBits_;
    }
    // Lists an object whose count fell to zero (its count word `word`) as the deferred entry; the one
    // deferred before it enters a segment. Forced inline: the counted stores of compiled code drop
    // objects moved between holders to zero on their hot paths. The word keeps what a push keeps: a
    // reap that is running lists the entry before it ends, and a stack word it saw still pins it.
    [[gnu::always_inline]] void defer(void* object, uint32_t& word) {
        void* const previous = deferred_;
        deferred_ = object;
        word = (word & keptOnAdd_) | kDeferredBits;
        if (previous != nullptr) [[unlikely]] listDeferred(previous);
    }
    // The same listing for the count changes outside compiled code's stores; while reaping the object
    // is listed at once, as the reap would list the deferred entry anyway (destructors drop many counts
    // to zero, each of which would then move the one before it into a segment). While sweeping it goes
    // through add, which leaves out an object the sweep frees: a dead object deferred there would stay
    // the deferred entry after its block was released, and the next reap would free it again.
    void addFallen(void* object, uint32_t& word) {
        if (reaping_ || sweepMode_) {
            add(object, word);
            return;
        }
        defer(object, word);
    }
    // Whether the listed object of count word `word` is the deferred entry.
    [[nodiscard]] static bool holdsDeferred(uint32_t word) { return (word & (kListed | kIndexMask)) == kDeferredBits; }

    // Forgets the entry of a listed object (its count rose again, or it is being freed). The deferred
    // entry is dropped. The newest entry of the segments, that of an object moved from one holder to
    // another (its count falls to zero and rises again at once), is taken off the top, so that such
    // moves neither grow the table nor bring reaps nearer; an older one becomes a null entry, cleared in
    // place through the index its word names. Forced inline: the counted stores of compiled code take
    // new objects off the table on their hot paths, an older one whenever another was made after it (a
    // call there cost more instructions and more code than the entry's clearing inline).
    [[gnu::always_inline]] void removeListed(uint32_t word) {
        if (holdsDeferred(word)) {
            deferred_ = nullptr;
            return;
        }
        if (holdsOnTop(word)) {
            --push_;
            --count_;
            topBits_ = topBitsBelowPush();
            return;
        }
        entry(word >> kIndexShift & (kMaxEntries - 1)) = nullptr;
    }
    // Whether the listed object of count word `word` is the newest entry, in the current segment, and
    // the table may take it off the top: not in sweep mode, whose limit sits at the top.
    [[nodiscard]] bool holdsOnTop(uint32_t word) const { return (word & (kListed | kIndexMask)) == topBits_; }
    // Forgets an object that is being freed, wherever the table holds it. Only a listed or pinned
    // object can be held; the reap frees the others, already unlisted, without a call.
    void forget(void* object, uint32_t& word) {
        if ((word & (kListed | kPinned)) != 0) forgetHeld(object, word);
    }

    // Frees every listed object that no scanned stack word points into; scanStack adds the calling
    // thread's stack to the scratch-stack segments that are always scanned.
    void reap(bool scanStack);
    [[nodiscard]] bool isReaping() const { return reaping_; }
    // Listed objects, the deferred entry included.
    [[nodiscard]] uint32_t count() const { return count_ + (deferred_ != nullptr ? 1 : 0); }

    // While the collector sweeps, only marked objects are listed: unmarked ones are being swept anyway.
    void enterSweep();
    void leaveSweep();
    // After an out-of-memory abort cut a reap short.
    void abandonReap();
    // Gives back the segments kept for reuse.
    void releaseSpareSegments();

private:
    void forgetHeld(void* object, uint32_t& word);
    using Segment = void*;

    [[nodiscard, gnu::always_inline]] void*& entry(uint32_t index) {
        return directory_[index / kSlotsPerSegment][index % kSlotsPerSegment];
    }
    void addSlow(void* object, uint32_t& word);
    // Moves a deferred object into a segment, its word unlisted first.
    void listDeferred(void* object);
    // Moves the deferred entry, if any, into a segment (a reap takes only entries of segments).
    void listDeferredEntry();
    [[nodiscard]] bool addSegment();
    void makeCurrentSegment(uint32_t segmentIndex);
    void setReaping(bool reaping) {
        reaping_ = reaping;
        keptOnAdd_ = reaping ? kKeptOnAdd | kPinned : kKeptOnAdd;
    }
    // Pops the top entry (null for a removed object), giving emptied segments back.
    [[nodiscard]] void* popTop();
    void pinReferencedObjects(bool scanStack);
    [[nodiscard]] bool keepPinned(void* object);
    void relistPinned();
    // topBits_ after the top moved.
    void refreshTop() { topBits_ = sweepMode_ ? kNoTop : topBitsBelowPush(); }
    // Outside sweep mode, the top bits of the entry below the push pointer (removeListed takes the top
    // only then).
    [[nodiscard, gnu::always_inline]] uint32_t topBitsBelowPush() const {
        return push_ != segmentStart_ ? (count_ - 1) << kIndexShift | kListed : kNoTop;
    }

    GC* gc_ = nullptr;
    GCHeap* heap_ = nullptr;
    bool enabled_ = false;
    void*** directory_ = nullptr;
    uint32_t segments_ = 0;  // segments in use; the current one is directory_[segments_ - 1]
    bool reaping_ = false;
    // The count-word bits an addition keeps: kKeptOnAdd, and the pinned bit while reaping (set outside a
    // reap, it is left over from the last one).
    uint32_t keptOnAdd_ = kKeptOnAdd;
    uint32_t growCredit_ = 0;
    void** segmentStart_ = nullptr;
    void** push_ = nullptr;
    void** limit_ = nullptr;
    uint32_t count_ = 0;
    // The listed bits (kListed and the index) of a count word that holdsOnTop, or kNoTop: kept with every
    // change of the top, so that the test is one comparison.
    uint32_t topBits_ = kNoTop;
    void* deferred_ = nullptr;
    // Sweep mode: the real limit while every addition takes the filtering slow path.
    bool sweepMode_ = false;
    void** sweepLimit_ = nullptr;
    // Objects found pinned during a reap (not listed meanwhile), and the segments kept for reuse.
    void** pinned_ = nullptr;
    uint32_t pinnedCount_ = 0;
    uint32_t pinnedCapacity_ = 0;
    void* freeSegments_ = nullptr;
};

}  // namespace pelgc
