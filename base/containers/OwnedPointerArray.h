#pragma once

#include "base/containers/PointerArray.h"

namespace lumio {

// A PointerArray that owns its items: destroying it destroys every item, then the array. It starts
// with room for 10.
template <typename T>
class OwnedPointerArray : public PointerArray<T> {
public:
    static constexpr uint32_t kInitialCapacity = 10;

    OwnedPointerArray() : PointerArray<T>(kInitialCapacity) {}
    ~OwnedPointerArray() {
        for (T* item : *this) delete item;
    }
    OwnedPointerArray(const OwnedPointerArray&) = delete;
    OwnedPointerArray& operator=(const OwnedPointerArray&) = delete;
};

}  // namespace lumio
