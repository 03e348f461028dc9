#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GC.h"
#include "platform/gc/GCObject.h"
#include "platform/gc/ZeroRefTable.h"

namespace pelgc {

// A collected object with a reference-count word right after its virtual table. The word packs:
//   bits 0-7   count + 1 (1 means a count of zero); 255 makes the count sticky
//   bits 8-27  the object's zero-count table slot while it is listed (17-27 segment, 8-16 slot)
//   bit 28     left alone by every count operation
//   bit 29     pinned: seen on a thread stack during the current reap
//   bit 30     sticky: the count is no longer kept and counting never frees the object
//   bit 31     listed in the zero-count table
// A word of 0 means the object is not counted at all (its collector has reference counting off).
//
// Counts record references from other heap objects only; a count that falls to zero lists the object in
// its collector's zero-count table, and a reap frees it unless a stack still points at it.
class RCObject : public GCObject {
public:
    static constexpr uint32_t kDefaultFlags = 0x1F;  // GCObject's flags plus reference counted

    static constexpr uint32_t kCountMask = 0xFF;
    static constexpr uint32_t kStickyCount = 0xFF;
    static constexpr uint32_t kZctIndexShift = 8;
    static constexpr uint32_t kZctIndexMask = 0x0FFFFF00;
    static constexpr uint32_t kZctSlotBits = 9;  // 512 slots per zero-count table segment
    static constexpr uint32_t kReservedFlag = 1u << 28;
    static constexpr uint32_t kPinnedFlag = 1u << 29;
    static constexpr uint32_t kStickyFlag = 1u << 30;
    static constexpr uint32_t kInZctFlag = 1u << 31;

    // Born with a count of zero and listed, so that an object that never gets a heap reference is
    // reaped; uncounted when its collector does not count. Inline: compiled code makes objects in place.
    RCObject() : composite_(gc()->referenceCountingEnabled() ? 1 : 0) {
        if (composite_ != 0) gc()->zeroRefTable().add(this, composite_);
    }

    // Inline, without GCObject's call: the object's size and flags are constants of the call site, so its
    // allocation is GC::alloc's fast path alone.
    static void* operator new(std::size_t bytes, GC* gc, uint32_t flags = kDefaultFlags) {
        return gc->alloc(bytes, flags);
    }
    static void operator delete(void* memory, GC* gc, uint32_t flags) { GCObject::operator delete(memory, gc, flags); }
    static void operator delete(void* memory) { GCObject::operator delete(memory); }

    // A reference from a heap object was made or dropped.
    void incrementRef() {
        uint32_t word = composite_;
        if (word == 0 || (word & kStickyFlag) != 0) return;
        ++word;
        if ((word & kCountMask) == kStickyCount) {
            composite_ = word | kStickyFlag;
            return;
        }
        if ((word & kInZctFlag) != 0) {
            gc()->zeroRefTable().removeListed(word);
            word &= ~(kInZctFlag | kZctIndexMask);
        }
        composite_ = word;
    }
    // incrementRef with its common case inline, for the stores compiled code makes in its loops: a
    // count that only rises by one is changed in place, any other word takes incrementRef.
    [[gnu::always_inline]] void incrementRefInline() {
        const uint32_t word = composite_;
        if (risesWithinCount(word)) [[likely]] {
            composite_ = word + 1;
        } else {
            incrementRef();
        }
    }
    // incrementRefInline for a referent that many holders share (the prototype or the class that a new
    // object's fields name), mostly sticky: an uncounted or sticky word is left alone at once.
    [[gnu::always_inline]] void incrementSharedRefInline() {
        if (!keepsItsCount(composite_)) incrementRefInline();
    }
    // Static and through the untyped count word: the destructors of a dead cycle drop references to
    // objects of the cycle already finalized, which are no RCObject any more; their count word was
    // cleared when their destructor ran, so the drop leaves them alone.
    static void decrementRef(RCObject* object) {
        uint32_t& composite = countWord(object);
        const uint32_t word = composite;
        if (word == 0 || (word & kStickyFlag) != 0 || (word & kCountMask) == 1) return;
        composite = word - 1;
        if ((word & kCountMask) == 2) GC::headerOf(object)->gc->zeroRefTable().addFallen(object, composite);
    }
    // decrementRef with its common cases inline, for the references that end with their holder (a
    // counted field's, a dead vector's elements outside a sweep): an uncounted or sticky referent is
    // left alone and a count that stays above zero falls in place; a count that falls to zero takes
    // decrementRef.
    [[gnu::always_inline]] static void decrementRefInline(RCObject* object) {
        uint32_t& composite = countWord(object);
        const uint32_t word = composite;
        if (keepsItsCount(word)) return;
        // A count that stays above zero: a count byte of 3 or more (1 is a count of zero).
        if ((word & kCountMask) > 2) [[likely]] {
            composite = word - 1;
        } else {
            decrementRef(object);
        }
    }

    // GC::writeBarrierRC's store: the new referent gains a count, the container turns grey again
    // while marking, and the old referent loses its count after the store. Storing the referent the
    // slot already holds changes nothing: no count moves and the container gains no edge the marker
    // must see.
    static void storeCountedGeneral(GC* gc, const void* container, void* slot, RCObject* value) {
        RCObject* const old = *static_cast<RCObject**>(slot);
        if (old == value) return;
        if (value != nullptr) value->incrementRef();
        gc->writeBarrier(container, slot, value);
        if (old != nullptr) decrementRef(old);
    }
    // The same store for the stores compiled code makes in its loops (list links, record fields),
    // always inline unless the barrier must see the store (a black container while marking runs, an
    // unscanned permanent one at any time) or a count turns sticky, else through GC::writeBarrierRC.
    // Inline are the steady case (a link moved between records that other references keep alive),
    // sticky referents stored or replaced (ones that many objects share, such as constants), an
    // object moved from one holder to another with the old holder cleared first (its count falls
    // to zero, making it the zero-count table's deferred entry, and rises again, taking it off), and a
    // new object stored, listed on the top of the table's segments, which takes it off, or below
    // another made after it, whose entry is cleared in place. Marking runs for most of an incremental
    // collector's cycle, so its stores into white and grey containers (the objects made since it began,
    // and those already queued) stay inline too. A call at every such store would also cost compiled code its live
    // Numbers, which no floating-point register keeps across a call. The container, the value and the
    // old referent all live in gc's heap, so the inline cases use gc's zero-count table without reading
    // the value's or the old referent's page header; outside marking the container's is read only for a
    // container that may be permanent (storeIntoCountedIsWatched).
    [[gnu::always_inline]] static void storeCounted(GC* gc, const RCObject* container, void* slot, RCObject* value) {
        RCObject*& field = *static_cast<RCObject**>(slot);
        RCObject* const old = field;
        if (old == value) return;
        if (!storeIntoCountedIsWatched(gc, container)) [[likely]] {
            // The steady case first: both count words are loaded before anything is written (the two
            // objects differ), each tested with one range check and changed from the word loaded; an
            // old referent that falls to zero becomes the table's deferred entry; a sticky or uncounted
            // one keeps its count. Then the cases of a sticky or uncounted new referent, whose count
            // stays, and of a listed one, which leaves the table.
            const uint32_t valueWord = value != nullptr ? value->composite_ : 0;
            const uint32_t oldWord = old != nullptr ? countWord(old) : 0;
            ZeroRefTable& table = gc->zeroRefTable();
            // A null old referent's word reads 0, which keeps its count as an uncounted one's does.
            const bool oldFalls = fallsInline(oldWord);
            if (oldFalls || keepsItsCount(oldWord)) [[likely]] {
                if (value == nullptr || risesWithinCount(valueWord)) [[likely]] {
                    if (value != nullptr) value->composite_ = valueWord + 1;
                    field = value;
                    if (oldFalls) fallInline(table, old, oldWord);
                    return;
                }
                const bool valueCountStays = keepsItsCount(valueWord);
                if (valueCountStays || leavesTableInline(valueWord)) {
                    if (!valueCountStays) leaveTable(table, value, valueWord);
                    field = value;
                    if (oldFalls) fallInline(table, old, oldWord);
                    return;
                }
            }
        }
        gc->writeBarrierRC(container, slot, value);
    }

    [[nodiscard]] uint32_t composite() const { return composite_; }

    // A number that names this object for its whole life, taken from its collector's counter the
    // first time it is asked for: hashed tables place identity-compared keys by it, so that their
    // slots (and enumeration order) repeat from run to run, as addresses do not.
    [[nodiscard]] uint32_t identitySerial() {
        if (identitySerial_ == 0) identitySerial_ = gc()->takeIdentitySerial();
        return identitySerial_;
    }
    // The number, or 0 while nothing has asked for one.
    [[nodiscard]] uint32_t identitySerialIfTaken() const { return identitySerial_; }
    [[nodiscard]] bool isCounted() const { return composite_ != 0; }
    [[nodiscard]] uint32_t count() const { return (composite_ & kCountMask) - 1; }
    [[nodiscard]] bool isSticky() const { return (composite_ & kStickyFlag) != 0; }
    [[nodiscard]] bool isPinned() const { return (composite_ & kPinnedFlag) != 0; }
    [[nodiscard]] bool inZct() const { return (composite_ & kInZctFlag) != 0; }
    // Slot index in the zero-count table; meaningful while inZct().
    [[nodiscard]] uint32_t zctIndex() const { return (composite_ & kZctIndexMask) >> kZctIndexShift; }
    [[nodiscard]] uint32_t zctSegment() const { return zctIndex() >> kZctSlotBits; }
    [[nodiscard]] uint32_t zctSlot() const { return zctIndex() & ((1u << kZctSlotBits) - 1); }

    // Whether exactly one heap reference holds the object and its count is kept: counted, not sticky,
    // not left alone by counting.
    [[nodiscard]] bool hasOneCountedReference() const {
        return isCounted() && (composite_ & (kStickyFlag | kReservedFlag)) == 0 && count() == 1;
    }

    // An uncounted object (word 0) stays uncounted: a bare sticky flag would read as a counted word.
    void stick() {
        if (composite_ != 0) composite_ |= kStickyFlag;
    }
    void pin() { composite_ |= kPinnedFlag; }
    void unpin() { composite_ &= ~kPinnedFlag; }
    void setZctIndex(uint32_t index) {
        composite_ = (composite_ & ~kZctIndexMask) | kInZctFlag | ((index << kZctIndexShift) & kZctIndexMask);
    }
    void clearZctIndex() { composite_ &= ~(kZctIndexMask | kInZctFlag); }

    // The count word of an object of a reference-counted block, found at its fixed offset from the
    // object's start without a typed access: the stack scan of a reap also reaches objects whose
    // construction has not begun or not finished, which are no RCObject yet.
    [[nodiscard]] static uint32_t& countWord(void* object) {
        return *reinterpret_cast<uint32_t*>(static_cast<char*>(object) + kCountWordOffset);
    }

private:
    // GC::storeIsWatched for a counted container, answered outside marking from the container's count
    // word, on the line the store writes, before its page header and bits: only a permanent object is
    // watched then, and every permanent object of a counted block has a sticky count (or none, its
    // collector not counting). A word of 0 wraps to all ones, so one test takes both.
    [[nodiscard]] static bool storeIntoCountedIsWatched(const GC* gc, const RCObject* container) {
        if (!gc->isMarking() && ((container->composite_ - 1) & kStickyFlag) == 0) return false;
        return gc->storeIsWatched(container);
    }
    // Whether incrementRef of an object with this count word only adds one to its count: counted,
    // not sticky, not listed in the zero-count table, and below the count that turns sticky.
    // A counted word's count byte is at least 1, so the test is one range check of the count byte
    // with the two flags: 1 to kStickyCount - 2 with neither flag set.
    [[nodiscard]] static bool risesWithinCount(uint32_t word) {
        return (word & (kStickyFlag | kInZctFlag | kCountMask)) - 1 < kStickyCount - 2;
    }
    // Whether incrementRef leaves an object of this count word as it is: uncounted or sticky (a referent
    // that many objects share, such as a constant, stored again and again). A word of 0 wraps to all
    // ones, and a counted word's count byte is at least 1, so one test takes both.
    [[nodiscard]] static bool keepsItsCount(uint32_t word) { return ((word - 1) & kStickyFlag) != 0; }
    // Whether storeCounted makes incrementRef's change inline for an object whose count does not rise
    // within the count, once keepsItsCount said no: a listed object (its count of zero rises and the
    // zero-count table takes it off) rather than a count that turns sticky. The listed bit is the
    // word's sign.
    [[nodiscard]] static bool leavesTableInline(uint32_t word) { return (word & kInZctFlag) != 0; }
    // incrementRef once leavesTableInline said so, from the word it tested.
    [[gnu::always_inline]] static void leaveTable(ZeroRefTable& table, RCObject* object, uint32_t word) {
        table.removeListed(word);
        object->composite_ = (word + 1) & ~(kInZctFlag | kZctIndexMask);
    }
    // Whether storeCounted makes decrementRef's change inline: counted, not sticky and a count above
    // zero, which falls by one (to zero it defers the object, without a segment's room to check).
    // A counted word's count byte is at least 1 (1 is a count of zero), an uncounted word's is 0, and a
    // word without the sticky flag never holds kStickyCount: one range check of the count byte with the
    // sticky flag, 2 to kStickyCount.
    [[nodiscard]] static bool fallsInline(uint32_t word) {
        return (word & (kStickyFlag | kCountMask)) - 2 < kStickyCount - 1;
    }
    // decrementRef once fallsInline said so, from the word it tested.
    [[gnu::always_inline]] static void fallInline(ZeroRefTable& table, RCObject* object, uint32_t before) {
        uint32_t& word = countWord(object);
        word = before - 1;
        if ((before & kCountMask) == 2) [[unlikely]] table.defer(object, word);
    }

    // The count word follows the virtual table pointer, the only field of GCObject.
    static constexpr std::size_t kCountWordOffset = sizeof(GCObject);

    uint32_t composite_;
    // In the padding after the count word; 0 until identitySerial() is first called.
    uint32_t identitySerial_ = 0;
};

static_assert(sizeof(RCObject) == sizeof(GCObject) + sizeof(uint64_t),
              "the count word sits right after GCObject, padded to a word");

}  // namespace pelgc
