#pragma once

#include <cstdint>

#include "platform/gc/GC.h"
#include "platform/gc/GCWeakRef.h"
#include "vm/core/ListHeapAccess.h"
#include "vm/core/ListImpl.h"
#include "vm/core/ListLimits.h"
#include "vm/core/TracedListHelper.h"

namespace vexcore {

// Entries of a WeakRefList: the weak references of the listed objects, null allowed. A store keeps
// a reference only while its target lives (a cleared reference, or the empty one handed out for an
// object the sweep is freeing, is stored as null), so copying entries between lists re-derives them;
// a drop stores null; the tracer marks the reference objects and never their targets.
template <typename HeapAccess>
struct WeakRefListKind {
    using Entry = pelgc::GCWeakRef*;
    using Heap = HeapAccess;

    static void store(pelgc::GC* gc, const void* storage, Entry* slot, Entry value) {
        Entry live = value != nullptr && !value->isNull() ? value : nullptr;
        Heap::writeBarrier(gc, storage, reinterpret_cast<void**>(slot), live);
    }
    static void storeInit(pelgc::GC* gc, const void* storage, Entry* slot, Entry value) {
        store(gc, storage, slot, value);
    }
    static void dropRange(pelgc::GC*, const void*, Entry* first, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) first[i] = nullptr;
    }
    static void mark(pelgc::GC* gc, Entry entry) {
        if (entry != nullptr) Heap::traceObject(gc, entry);
    }
};

// A growable list of collected objects of type T that does not keep them alive: listener and
// display-object lists. An entry whose object was collected reads as null until removeCollected
// drops it.
template <typename T, typename HeapAccess = ListHeapAccess>
class WeakRefList : private ListImpl<TracedListHelper<WeakRefListKind<HeapAccess>>> {
    using Base = ListImpl<TracedListHelper<WeakRefListKind<HeapAccess>>>;

public:
    explicit WeakRefList(pelgc::GC* gc, uint32_t capacity = 0, T* const* initial = nullptr) : Base(gc, capacity) {
        // The storage already has room for every initial entry.
        if (initial != nullptr) {
            for (uint32_t i = 0; i < capacity; ++i) add(initial[i]);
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
    using Base::storage;

    // The object at entry index (checked by the caller against length()), or null once collected.
    [[nodiscard]] T* get(uint32_t index) const { return targetOf(Base::entries()[index]); }

    // Appends the object's weak reference (made by its collector on first request); null appends null.
    void add(T* value) { Base::add(value != nullptr ? collectorOf(value)->getWeakRef(value) : nullptr); }
    // Appends other's entries in order; the ones whose objects were collected arrive as null.
    void addAll(const WeakRefList& other) { Base::addAll(other); }

    // First index whose entry refers to value. Null finds the first entry that reads as null (added
    // as null, or its object collected).
    [[nodiscard]] uint32_t indexOf(const T* value) const {
        if (value == nullptr) return firstNullEntry();
        // An object has one weak reference at most; an object without one is in no list.
        const pelgc::GCWeakRef* reference = collectorOf(value)->weakRefTable().find(value);
        if (reference == nullptr) return ListLimits::kNotFound;
        return Base::indexOf(const_cast<pelgc::GCWeakRef*>(reference));
    }

    // Removes entry index and answers its object, null when it was collected.
    T* removeAt(uint32_t index) { return targetOf(Base::removeAt(index)); }
    T* removeLast() { return targetOf(Base::removeLast()); }

    // Drops every entry that reads as null, keeping the order of the rest; answers how many went.
    uint32_t removeCollected() {
        const uint32_t length = this->length();
        uint32_t kept = firstNullEntry();
        if (kept == ListLimits::kNotFound) return 0;
        // Each live entry after the first gap moves down to the next kept place, then the tail is cut.
        for (uint32_t i = kept + 1; i < length; ++i) {
            pelgc::GCWeakRef* entry = Base::entries()[i];
            if (!readsNull(entry)) Base::storeAt(kept++, entry);
        }
        Base::resize(kept);
        return length - kept;
    }

private:
    [[nodiscard]] static pelgc::GC* collectorOf(const T* object) { return pelgc::GC::headerOf(object)->gc; }
    [[nodiscard]] static bool readsNull(const pelgc::GCWeakRef* entry) { return entry == nullptr || entry->isNull(); }
    [[nodiscard]] static T* targetOf(const pelgc::GCWeakRef* entry) {
        return entry != nullptr ? entry->template get<T>() : nullptr;
    }
    [[nodiscard]] uint32_t firstNullEntry() const {
        const uint32_t length = this->length();
        for (uint32_t i = 0; i < length; ++i) {
            if (readsNull(Base::entries()[i])) return i;
        }
        return ListLimits::kNotFound;
    }
};

}  // namespace vexcore
