#pragma once

#include "platform/gc/GC.h"
#include "platform/gc/GCWeakRef.h"

namespace pelgc {

// A field that refers to a collected object without keeping it alive, through the object's one weak
// reference (GC::getWeakRef). The field keeps the weak reference itself alive, and every store of a
// new one runs the write barrier; the target reads as null once the collector has taken it. An empty
// field holds the collector's shared empty reference, which lives outside the heap.
//
// Only for fields inside collected objects; trace it with trace(gc) from the object's trace operation.
template <typename T>
class GCWeakMember {
public:
    explicit GCWeakMember(GC* gc) : ref_(gc->emptyWeakRef()) {}

    // Refers to target from now on; null empties the field.
    void set(GC* gc, T* target) {
        if (target == nullptr) {
            // The empty reference is not a heap object: storing it needs no barrier.
            ref_ = gc->emptyWeakRef();
            return;
        }
        GC::writeBarrierNoContainer(&ref_, gc->getWeakRef(target));
    }

    // The target, or null when the field is empty or the target died.
    [[nodiscard]] T* get() const { return ref_->template get<T>(); }
    // Whether the field refers to target, which its caller holds (GCWeakRef::refersTo).
    [[nodiscard]] bool refersTo(const T* target) const { return target != nullptr && ref_->refersTo(target); }

    // Reports the weak reference (not its target) to the marker.
    void trace(GC* gc) const { gc->traceObject(ref_); }

private:
    GCWeakRef* ref_;
};

}  // namespace pelgc
