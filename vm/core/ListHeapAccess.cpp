/*
 * Reports each change in external memory both to the shared heap and to the given collector, so
 * the bytes removed must match the bytes added.
 */
#include "vm/core/ListHeapAccess.h"

#include "platform/gc/GCHeap.h"
#include "vm/core/VmCore.h"

namespace vexcore {

void ListHeapAccess::addExternalMemory(pelgc::GC* gc, size_t bytes) {
    pelgc::GCHeap::instance()->externalAllocated(bytes);
    gc->addExternalMemory(bytes, pelgc::GC::kExternalOtherStorage);
}

void ListHeapAccess::removeExternalMemory(pelgc::GC* gc, size_t bytes) {
    pelgc::GCHeap::instance()->externalReleased(bytes);
    gc->removeExternalMemory(bytes, pelgc::GC::kExternalOtherStorage);
}

}  // namespace vexcore
