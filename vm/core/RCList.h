#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/gc/RCObject.h"
#include "vm/core/ListHeapAccess.h"
#include "vm/core/ListImpl.h"
#include "vm/core/TracedListHelper.h"

namespace vexcore {

// Entries of an RCList: pointers to reference-counted objects, null allowed. A store counts the new
// referent and releases the one it overwrites (the counted store of the heap); a drop releases the
// referent and stores null; every non-null entry is marked.
template <typename HeapAccess>
struct RCListKind {
    using Entry = pelgc::RCObject*;
    using Heap = HeapAccess;

    static void store(pelgc::GC* gc, const void* storage, Entry* slot, Entry value) {
        Heap::writeBarrierRC(gc, storage, slot, value);
    }
    static void storeInit(pelgc::GC* gc, const void* storage, Entry* slot, Entry value) {
        Heap::writeBarrierRC(gc, storage, slot, value);
    }
    static void dropRange(pelgc::GC*, const void*, Entry* first, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) {
            if (first[i] != nullptr) Heap::clearRCSlot(&first[i]);
        }
    }
    static void mark(pelgc::GC* gc, Entry entry) {
        if (entry != nullptr) Heap::traceObject(gc, entry);
    }
};

// A growable list of counted references to T, a reference-counted object type: while an object is
// in the list its count includes the list's reference.
template <typename T, typename HeapAccess = ListHeapAccess>
class RCList : private ListImpl<TracedListHelper<RCListKind<HeapAccess>>> {
    using Base = ListImpl<TracedListHelper<RCListKind<HeapAccess>>>;

public:
    explicit RCList(pelgc::GC* gc, uint32_t capacity = 0, T* const* initial = nullptr)
        : Base(gc, capacity) {
        static_assert(std::is_base_of_v<pelgc::RCObject, T>, "RCList holds reference-counted objects");
        // Each initial entry is stored and counted once; the storage already has room for them all.
        if (initial != nullptr) {
            for (uint32_t i = 0; i < capacity; ++i) Base::add(initial[i]);
        }
    }

    using Base::capacity;
    using Base::clear;
    using Base::ensureCapacity;
    using Base::gc;
    using Base::gcTrace;
    using Base::isReleased;
    using Base::length;
    using Base::release;
    using Base::setLength;
    using Base::storage;

    // Entry index, which the caller has checked against length().
    [[nodiscard]] T* get(uint32_t index) const { return static_cast<T*>(Base::entries()[index]); }
    void set(uint32_t index, T* value) { Base::storeAt(index, value); }

    void add(T* value) { Base::add(value); }
    void insert(uint32_t index, T* value, uint32_t count = 1) { Base::insert(index, value, count); }
    [[nodiscard]] uint32_t indexOf(const T* value) const { return Base::indexOf(asEntry(value)); }
    // The list's reference is released before the object is answered: a caller that keeps it takes
    // its own reference.
    T* removeAt(uint32_t index) { return static_cast<T*>(Base::removeAt(index)); }
    T* removeLast() { return static_cast<T*>(Base::removeLast()); }

private:
    static pelgc::RCObject* asEntry(const T* value) { return const_cast<T*>(value); }
};

}  // namespace vexcore
