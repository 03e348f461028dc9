// Weak references of GC: one GCWeakRef per object, found through the weak-reference table and cleared
// by the sweep when its target dies.

#include "platform/gc/GC.h"

namespace pelgc {

GCWeakRef* GC::getWeakRef(const void* object) {
    GC* owner = headerOf(object)->gc;
    if (owner != this) return owner->getWeakRef(object);
    // 1. The reference it already has.
    if (GCWeakRef* reference = weakRefs_.find(object)) return reference;
    // 2. An object the running sweep is about to free gets the empty reference.
    if (sweeping_ && (objectBits(object) & ObjectBits::kMarked) == 0) return &emptyWeakRef_;
    // 3. A new reference, in a block without pointers so that it never keeps its target.
    auto* reference = new (alloc(sizeof(GCWeakRef), 0)) GCWeakRef(const_cast<void*>(object));
    weakRefs_.put(object, reference);
    objectBits(object) |= ObjectBits::kHasWeakRef;
    // Explicit frees in the block now drop weak references; a large object starts 48 bytes in.
    if ((reinterpret_cast<uintptr_t>(object) & 0xFFF) != LargeObjectHeader::kSize) {
        reinterpret_cast<GCBlockHeader*>(headerOf(object))->flags |= GCBlockHeader::kHadWeakRef;
    }
    return reference;
}

void GC::clearWeakRef(const void* object, bool shrink) {
    GCWeakRef* reference = weakRefs_.remove(object, shrink);
    if (reference == nullptr) return;
    reference->target_ = nullptr;
    objectBits(object) &= static_cast<uint8_t>(~ObjectBits::kHasWeakRef);
}

void GC::pruneWeakRefs() {
    // A reference lives exactly as long as its target; a dead target's reference is cleared.
    weakRefs_.forEach([this](void* target, GCWeakRef* reference) {
        if ((objectBits(target) & ObjectBits::kFreeSlot) != 0) {
            objectBits(reference) |= ObjectBits::kMarked;
        } else {
            clearWeakRef(target, false);
        }
    });
    weakRefs_.shrinkIfSparse();
}

}  // namespace pelgc
