#pragma once

#include <cstdint>

#include "vm/core/AtomWord.h"
#include "vm/core/ListHeapAccess.h"
#include "vm/core/ListImpl.h"
#include "vm/core/TracedListHelper.h"

namespace vexcore {

// Entries of an AtomValueList: script values. A store releases the value it overwrites and counts
// the new one (the heap's value barrier; a slot known to be empty skips the release); a drop releases
// the value and leaves the null value; every entry that refers to a heap value is marked.
template <typename HeapAccess>
struct AtomListKind {
    using Entry = AtomWord;
    using Heap = HeapAccess;

    static void store(pelgc::GC* gc, const void* storage, Entry* slot, Entry value) {
        Heap::atomWriteBarrier(gc, storage, slot, value);
    }
    [[gnu::always_inline]] static void storeInit(pelgc::GC* gc, const void* storage, Entry* slot, Entry value) {
        Heap::atomWriteBarrierInit(gc, storage, slot, value);
    }
    static void dropRange(pelgc::GC*, const void*, Entry* first, uint32_t count) { Heap::atomRangeRelease(first, count); }
    [[gnu::always_inline]] static void releaseRange(pelgc::GC* gc, const void*, const Entry* first, uint32_t count) {
        Heap::atomRangeDrop(gc, first, count);
    }
    static void mark(pelgc::GC* gc, Entry entry) {
        if (void* pointer = atomHeapPointer(entry)) Heap::traceObject(gc, pointer);
    }
};

// A growable list of script values: the dense part of arrays and the storage of vectors whose
// element type is not a number type. With kInline, the first kInline entries live in the list itself,
// inside the collected object named as its owner (see ListImpl). With kFrontMoves, entries taken off
// the front move the list's head instead of the other entries (for the lists of owners that trace them
// exactly: see ListImpl).
template <typename HeapAccess = ListHeapAccess, uint32_t kInline = 0, bool kFrontMoves = false>
class BasicAtomValueList : private ListImpl<TracedListHelper<AtomListKind<HeapAccess>>, kInline, kFrontMoves> {
    using Base = ListImpl<TracedListHelper<AtomListKind<HeapAccess>>, kInline, kFrontMoves>;

public:
    explicit BasicAtomValueList(pelgc::GC* gc, uint32_t capacity = 0, const AtomWord* initial = nullptr,
                                const void* owner = nullptr)
        : Base(gc, capacity, initial, owner) {}

    using Base::add;
    using Base::capacity;
    using Base::destroyInPlace;
    using Base::clear;
    using Base::ensureCapacity;
    using Base::gc;
    using Base::gcTrace;
    using Base::insert;
    using Base::insertValues;
    using Base::isEmptyWithin;
    using Base::isInline;
    using Base::length;
    using Base::release;
    using Base::removeAt;
    using Base::removeFirst;
    using Base::removeLast;
    using Base::reserveExact;
    using Base::resize;
    using Base::reverse;
    using Base::setLength;
    using Base::splice;
    using Base::storage;

    // Entry index, which the caller has checked against length().
    [[nodiscard]] AtomWord get(uint32_t index) const { return Base::entries()[index]; }
    // The entries in place, for compiled code that reads them with the length across a run of reads
    // and reads both again after anything that may grow, shrink or move them. Stores go through set.
    [[nodiscard]] const AtomWord* viewedEntries() const { return Base::entries(); }
    void set(uint32_t index, AtomWord value) { Base::storeAt(index, value); }

    void addAll(const BasicAtomValueList& other) { Base::addAll(other); }
    void spliceFromList(uint32_t insertPoint, uint32_t insertCount, uint32_t deleteCount,
                        const BasicAtomValueList& source, uint32_t offset) {
        Base::spliceFromList(insertPoint, insertCount, deleteCount, source, offset);
    }
};

using AtomValueList = BasicAtomValueList<>;
// The dense part of an array, a queue as often as not.
using DenseValueList = BasicAtomValueList<ListHeapAccess, 0, true>;

}  // namespace vexcore
