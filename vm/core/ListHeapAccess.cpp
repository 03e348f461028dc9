#include "vm/core/ListHeapAccess.h"

#include "platform/gc/GCHeap.h"
#include "vm/core/VmCore.h"

namespace vexcore {

void ListHeapAccess::atomWriteBarrier(pelgc::GC* gc, const void* container, AtomWord* slot, AtomWord value) {
    VmCore::atomWriteBarrier(gc, container, slot, value);
}

void ListHeapAccess::atomWriteBarrierInit(pelgc::GC* gc, const void* container, AtomWord* slot, AtomWord value) {
    VmCore::atomWriteBarrierInit(gc, container, slot, value);
}

void ListHeapAccess::atomRangeRelease(AtomWord* first, uint32_t count) {
    VmCore::atomArrayReleaseToNull(first, static_cast<int32_t>(count));
}

void ListHeapAccess::addExternalMemory(pelgc::GC* gc, size_t bytes) {
    pelgc::GCHeap::instance()->externalAllocated(bytes);
    gc->addExternalMemory(bytes, pelgc::GC::kExternalOtherStorage);
}

void ListHeapAccess::removeExternalMemory(pelgc::GC* gc, size_t bytes) {
    pelgc::GCHeap::instance()->externalReleased(bytes);
    gc->removeExternalMemory(bytes, pelgc::GC::kExternalOtherStorage);
}

}  // namespace vexcore
