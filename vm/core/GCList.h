#pragma once

#include <cstdint>

#include "vm/core/ListHeapAccess.h"
#include "vm/core/ListImpl.h"
#include "vm/core/TracedListHelper.h"

namespace vexcore {

// Entries of a GCList: pointers to collected blocks, null allowed. Stored through the write barrier
// with the storage block as container; dropped by storing null; every non-null entry is marked.
template <typename HeapAccess>
struct GCListKind {
    using Entry = void*;
    using Heap = HeapAccess;

    static void store(pelgc::GC* gc, const void* storage, Entry* slot, Entry value) {
        Heap::writeBarrier(gc, storage, slot, value);
    }
    static void storeInit(pelgc::GC* gc, const void* storage, Entry* slot, Entry value) {
        Heap::writeBarrier(gc, storage, slot, value);
    }
    static void dropRange(pelgc::GC*, const void*, Entry* first, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) first[i] = nullptr;
    }
    static void mark(pelgc::GC* gc, Entry entry) {
        if (entry != nullptr) Heap::traceObject(gc, entry);
    }
};

// A growable list of pointers to collected objects of type T (null allowed), for engine structures
// that live on the collected heap.
template <typename T, typename HeapAccess = ListHeapAccess>
class GCList : private ListImpl<TracedListHelper<GCListKind<HeapAccess>>> {
    using Base = ListImpl<TracedListHelper<GCListKind<HeapAccess>>>;

public:
    explicit GCList(pelgc::GC* gc, uint32_t capacity = 0, T* const* initial = nullptr)
        : Base(gc, capacity) {
        // The storage already has room for every initial entry.
        if (initial != nullptr) {
            for (uint32_t i = 0; i < capacity; ++i) Base::add(initial[i]);
        }
    }

    using Base::capacity;
    using Base::clear;
    using Base::ensureCapacity;
    using Base::gc;
    using Base::gcTrace;
    using Base::length;
    using Base::release;
    using Base::setLength;
    using Base::storage;

    // Entry index, which the caller has checked against length().
    [[nodiscard]] T* get(uint32_t index) const { return static_cast<T*>(Base::entries()[index]); }
    void set(uint32_t index, T* value) { Base::storeAt(index, value); }

    void add(T* value) { Base::add(value); }
    void insert(uint32_t index, T* value, uint32_t count = 1) { Base::insert(index, value, count); }
    [[nodiscard]] uint32_t indexOf(const T* value) const { return Base::indexOf(const_cast<T*>(value)); }
    [[nodiscard]] uint32_t lastIndexOf(const T* value) const { return Base::lastIndexOf(const_cast<T*>(value)); }
    T* removeAt(uint32_t index) { return static_cast<T*>(Base::removeAt(index)); }
    T* removeLast() { return static_cast<T*>(Base::removeLast()); }
};

}  // namespace vexcore
