#include "vm/core/ListHeapAccess.h"

#include "platform/gc/DeadReferenceDrops.h"
#include "platform/gc/GCHeap.h"
#include "vm/core/VmCore.h"

namespace vexcore {

void ListHeapAccess::addExternalMemory(pelgc::GC* gc, size_t bytes) {
    pelgc::GCHeap::instance()->externalAllocated(bytes);
    gc->addExternalMemory(bytes, pelgc::GC::kExternalOtherStorage);
}

void ListHeapAccess::atomRangeDrop(pelgc::GC* gc, const AtomWord* first, uint32_t count) {
    if (!gc->isSweeping()) {
        for (uint32_t i = 0; i < count; ++i) AtomMember::release(first[i]);
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (isCountedAtom(first[i])) pelgc::DeadReferenceDrops::drop(*gc, static_cast<pelgc::RCObject*>(atomPointer(first[i])));
    }
}

void ListHeapAccess::removeExternalMemory(pelgc::GC* gc, size_t bytes) {
    pelgc::GCHeap::instance()->externalReleased(bytes);
    gc->removeExternalMemory(bytes, pelgc::GC::kExternalOtherStorage);
}

}  // namespace vexcore
