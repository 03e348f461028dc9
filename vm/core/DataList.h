#pragma once

#include <cstdint>
#include <type_traits>

#include "vm/core/DataListHelper.h"
#include "vm/core/ListImpl.h"

namespace vexcore {

// A growable list of plain 32-bit integers or doubles (the element storage of the number vectors,
// integer tables of pools), kept outside the collected heap and never scanned. The collector named
// at construction (or none) is charged for the storage as external memory. With kInline, the first
// kInline entries live in the list itself (see ListImpl).
template <typename T, uint32_t kInline = 0>
class DataList : private ListImpl<DataListHelper<T>, kInline> {
    static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> || std::is_same_v<T, double>,
                  "data lists hold int32_t, uint32_t or double");
    using Base = ListImpl<DataListHelper<T>, kInline>;

public:
    explicit DataList(pelgc::GC* gc, uint32_t capacity = 0, const T* initial = nullptr, const void* owner = nullptr)
        : Base(gc, capacity, initial, owner) {}

    using Base::add;
    using Base::capacity;
    using Base::destroyInPlace;
    using Base::entries;
    using Base::ensureCapacity;
    using Base::gc;
    using Base::gcTrace;
    using Base::insert;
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
    [[nodiscard]] T get(uint32_t index) const { return Base::entries()[index]; }
    void set(uint32_t index, T value) { Base::entries()[index] = value; }

    void spliceFromList(uint32_t insertPoint, uint32_t insertCount, uint32_t deleteCount, const DataList& source,
                        uint32_t offset) {
        Base::spliceFromList(insertPoint, insertCount, deleteCount, source, offset);
    }
};

}  // namespace vexcore
