#pragma once

#include <cstdint>
#include <type_traits>

#include "vm/core/DataListHelper.h"
#include "vm/core/ListImpl.h"

namespace vexcore {

// A growable list of raw pointers that the collector must not see (engine bookkeeping: listener
// lists, iterators, pools). T is the pointer type itself. Storage is outside the collected heap;
// the collector named at construction (or none) is charged for it as external memory.
template <typename T>
class UnmanagedPointerList : private ListImpl<DataListHelper<void*>> {
    static_assert(std::is_pointer_v<T> && std::is_object_v<std::remove_pointer_t<T>>,
                  "an unmanaged pointer list holds object pointers");
    using Base = ListImpl<DataListHelper<void*>>;

public:
    explicit UnmanagedPointerList(pelgc::GC* gc, uint32_t capacity = 0) : Base(gc, capacity) {}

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
    [[nodiscard]] T get(uint32_t index) const { return static_cast<T>(Base::entries()[index]); }
    void set(uint32_t index, T value) { Base::entries()[index] = toEntry(value); }

    void add(T value) { Base::add(toEntry(value)); }
    void insert(uint32_t index, T value, uint32_t count = 1) { Base::insert(index, toEntry(value), count); }
    [[nodiscard]] uint32_t indexOf(T value) const { return Base::indexOf(toEntry(value)); }
    T removeAt(uint32_t index) { return static_cast<T>(Base::removeAt(index)); }
    T removeLast() { return static_cast<T>(Base::removeLast()); }

private:
    static void* toEntry(T value) { return const_cast<void*>(static_cast<const void*>(value)); }
};

}  // namespace vexcore
