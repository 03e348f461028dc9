#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "platform/gc/GC.h"

namespace pelgc {

// A field of a collected object that keeps a growable array outside the heap: of pointers to collected
// objects, or of words or small records that may hold one (atoms, tagged entries). Every store of an
// element runs the write barrier on the object that holds the field (found from the field's address),
// so that no store can forget it: while the collector marks, the holder turns grey again. Growing
// moves only the array, which lives in malloc memory.
//
// Only for fields inside collected objects. The holder reports the elements to the marker: trace(gc)
// when they are pointers, its own loop when it must tell pointers from other words.
template <typename E>
class GCVectorMember {
public:
    static_assert(std::is_trivially_copyable_v<E>, "elements are plain words or records of them");

    GCVectorMember() = default;
    GCVectorMember(const GCVectorMember&) = delete;
    GCVectorMember& operator=(const GCVectorMember&) = delete;

    [[nodiscard]] std::size_t size() const { return items_.size(); }
    [[nodiscard]] bool empty() const { return items_.empty(); }
    [[nodiscard]] E operator[](std::size_t index) const { return items_[index]; }
    [[nodiscard]] const E* begin() const { return items_.data(); }
    [[nodiscard]] const E* end() const { return items_.data() + items_.size(); }

    // Stores through the barrier of gc (the collector of the object that holds the field).
    void set(GC* gc, std::size_t index, E value) {
        gc->writeBarrierTrapAddress(this);
        items_[index] = value;
    }
    // The elements of [first, last) from index on; the caller stays inside the array.
    void setRange(GC* gc, std::size_t index, const E* first, const E* last) {
        gc->writeBarrierTrapAddress(this);
        std::copy(first, last, items_.begin() + static_cast<std::ptrdiff_t>(index));
    }
    void push_back(GC* gc, E value) {
        gc->writeBarrierTrapAddress(this);
        items_.push_back(value);
    }
    // count elements, each value.
    void assign(GC* gc, std::size_t count, E value) {
        gc->writeBarrierTrapAddress(this);
        items_.assign(count, value);
    }
    // New elements are value.
    void resize(GC* gc, std::size_t count, E value) {
        gc->writeBarrierTrapAddress(this);
        items_.resize(count, value);
    }
    // Dropping elements stores nothing: no barrier.
    void clear() { items_.clear(); }
    void reserve(std::size_t count) { items_.reserve(count); }

    // Reports pointer elements to the marker.
    void trace(GC* gc) const
        requires std::is_pointer_v<E>
    {
        for (E item : items_) gc->traceObject(item);
    }

private:
    std::vector<E> items_;
};

}  // namespace pelgc
