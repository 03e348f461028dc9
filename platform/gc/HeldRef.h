#pragma once

#include <utility>

#include "platform/gc/RCObject.h"

namespace pelgc {

// One counted reference to a reference-counted collected object, kept in memory outside the collected
// heap (an engine object's field, a vector's element). Counts record heap references only, so an object
// that only a root over such memory reaches would be reaped as soon as no stack word points to it: the
// count held here keeps it from the reap, and the root that covers this word keeps it through a
// collection's mark. One word, laid out like a bare pointer, so that a root over an array of them
// scans them as pointers. Movable (the moved-from holder is left empty), not copyable.
template <typename T>
class HeldRef {
public:
    HeldRef() = default;
    explicit HeldRef(T* object) : object_(object) { retain(object_); }
    // The moves take over the count; vexcore::HeldAtom moves its atom the same way.
    HeldRef(HeldRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    HeldRef& operator=(HeldRef&& other) noexcept {
        if (this != &other) release(std::exchange(object_, std::exchange(other.object_, nullptr)));
        return *this;
    }
    HeldRef(const HeldRef&) = delete;
    HeldRef& operator=(const HeldRef&) = delete;
    ~HeldRef() { release(object_); }

    // Holds object (null for none) in place of what was held.
    HeldRef& operator=(T* object) {
        retain(object);
        release(std::exchange(object_, object));
        return *this;
    }

    [[nodiscard]] T* get() const { return object_; }
    operator T*() const { return object_; }  // NOLINT: reads like a plain pointer
    T* operator->() const { return object_; }

private:
    static void retain(T* object) {
        if (object != nullptr) object->incrementRef();
    }
    static void release(T* object) {
        if (object != nullptr) RCObject::decrementRef(object);
    }

    T* object_ = nullptr;
};

static_assert(sizeof(HeldRef<RCObject>) == sizeof(RCObject*), "a held reference is one pointer");

}  // namespace pelgc
