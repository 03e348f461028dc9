#pragma once

#include <cstdint>

#include "platform/gc/GC.h"

namespace pelgc {

// A pointer field whose low bits carry a small tag (the bits of kTagMask) saying what the pointer
// refers to. Every store of a new word runs the write barrier on the pointer it carries, and the field
// reports that pointer (without its tag) to the marker.
//
// Only for fields inside collected objects; trace it with trace(gc) from the object's trace operation.
// The referents are not reference-counted through the field.
template <typename T, uintptr_t kTagMask>
class GCTaggedMember {
public:
    // Collected objects are 8-byte aligned: the tag bits are free in every pointer to one.
    static_assert(kTagMask != 0 && kTagMask < 8);

    GCTaggedMember() = default;

    // Stores pointer (null allowed) with tag in its low bits.
    void set(T* pointer, uintptr_t tag) {
        const uintptr_t word = reinterpret_cast<uintptr_t>(pointer) | (tag & kTagMask);
        GC::writeBarrierNoContainer(&word_, reinterpret_cast<const void*>(word));
    }

    [[nodiscard]] T* pointer() const { return reinterpret_cast<T*>(word_ & ~kTagMask); }
    [[nodiscard]] uintptr_t tag() const { return word_ & kTagMask; }
    // The stored word: the pointer with its tag.
    [[nodiscard]] uintptr_t word() const { return word_; }

    // Reports the pointer to the marker.
    void trace(GC* gc) const { gc->traceObject(pointer()); }

private:
    uintptr_t word_ = 0;
};

}  // namespace pelgc
