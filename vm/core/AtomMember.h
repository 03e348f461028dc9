#pragma once

#include <cstddef>
#include <utility>

#include "platform/gc/DeadReferenceDrops.h"
#include "platform/gc/RCObject.h"
#include "vm/core/Atom.h"

namespace pelgc {
class GC;
}

namespace vexcore {

// An atom field of a collected object whose every store keeps the rules of stored atoms, so that no
// store can forget one: objects, strings and namespaces are counted (the new value gains a reference,
// the old one loses its), and a store of a value that carries a pointer (boxed doubles included) runs
// the write barrier, so that while the collector marks, the object that holds the field turns grey
// again. The field's destructor (run when its object is reaped or finalized) drops its value.
//
// Only for fields inside collected objects (a trailing array of them too); trace it with trace(gc)
// from the object's trace operation. One word, laid out like a bare Atom.
class AtomMember {
public:
    AtomMember() = default;
    // Initialising a field of a new object needs no barrier while its constructor holds it on the thread
    // stack and has not published it: it is white, or black only because a slice found it there, and the
    // final mark rescans those. A store into any other object, or after publishing, takes the barrier.
    explicit AtomMember(Atom value) : word_(value) { retain(value); }
    AtomMember(const AtomMember&) = delete;
    AtomMember& operator=(const AtomMember&) = delete;
    ~AtomMember() { release(word_); }

    // Stores value, through the barrier of gc (the collector of the object that holds the field).
    void set(pelgc::GC* gc, Atom value);
    // Drops the value and leaves the field empty (kNoAtom).
    void clear() { release(std::exchange(word_, kNoAtom)); }

    [[nodiscard]] Atom get() const { return word_; }
    operator Atom() const { return word_; }  // NOLINT: reads like a plain atom

    // Reports the value's pointer, if it carries one, to the marker.
    void trace(pelgc::GC* gc) const;

    // The rules every store of an atom into collected memory keeps, shared with the containers' stores.
    // A counted value gains a reference.
    static void retain(Atom value) {
        if (isCountedAtom(value)) countedObject(value)->incrementRef();
    }
    // A counted value loses a reference.
    static void release(Atom value) {
        if (isCountedAtom(value)) pelgc::RCObject::decrementRef(countedObject(value));
    }
    // Counted values and boxed doubles refer to collected objects: their stores need the barrier.
    [[nodiscard]] static bool carriesPointer(Atom value) {
        return isCountedAtom(value) || (isDoubleAtom(value) && value >= 8);
    }
    // A store of value into a slot of a collected container: the old value loses the slot's reference,
    // the new one gains one, and a value that carries a pointer is stored through gc's marking barrier
    // (while marking, a marked container turns grey again). Inline: every append and element store of
    // the lists takes it.
    static void storeIntoSlot(pelgc::GC* gc, const void* container, Atom* slot, Atom value) {
        release(*slot);
        storeIntoEmptySlot(gc, container, slot, value);
    }
    // Releases the values of count slots of storage that goes (a dead object's, a given-up list's) as
    // a dead object's references are dropped: a sweep leaves out those of referents it finalizes itself
    // and batches the others. The slots keep their values, which nothing reads again. Inline: a dead
    // vector's destructor drops its elements with no call.
    [[gnu::always_inline]] static void releaseDead(const pelgc::GC& gc, const Atom* slots, std::size_t count) {
        visitDeadWords(gc, [slots, count](auto drop) {
            for (std::size_t i = 0; i < count; ++i) drop(slots[i]);
        });
    }
    // The same for pairCount (key, value) pairs of a dead table's words.
    static void releaseDeadPairs(const pelgc::GC& gc, const Atom* words, std::size_t pairCount);
    // Releases the values of count slots and leaves the null object value in each.
    static void releaseToNull(Atom* slots, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            release(slots[i]);
            slots[i] = kNullObjectAtom;
        }
    }
    // The same for a slot that holds no counted value yet: nothing is released. The count rises
    // inline in the common case (every append of a list takes this store).
    [[gnu::always_inline]] static void storeIntoEmptySlot(pelgc::GC* gc, const void* container, Atom* slot, Atom value) {
        if (isCountedAtom(value)) countedObject(value)->incrementRefInline();
        if (carriesPointer(value)) {
            gc->writeBarrier(container, slot, reinterpret_cast<const void*>(value));
        } else {
            *slot = value;
        }
    }

private:
    // Objects, strings and namespaces are reference-counted collected objects.
    [[nodiscard]] static pelgc::RCObject* countedObject(Atom value) {
        return static_cast<pelgc::RCObject*>(atomPointer(value));
    }
    // Runs visit(drop) for values of dead storage, which lose their references through drop: their
    // counted ones are a dead object's drops.
    template <typename Visit>
    [[gnu::always_inline]] static void visitDeadWords(const pelgc::GC& gc, Visit visit) {
        pelgc::DeadReferenceDrops::run(gc, [&visit](auto drop) {
            visit([&drop](Atom value) {
                if (isCountedAtom(value)) drop(countedObject(value));
            });
        });
    }

    Atom word_ = kNoAtom;
};

static_assert(sizeof(AtomMember) == sizeof(Atom), "an atom field is one word");

}  // namespace vexcore
