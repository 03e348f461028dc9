/*
 * Takes collected objects' storage from their collector and gives it back there.
 */
#include "platform/gc/GCObject.h"

#include "platform/gc/GC.h"

namespace pelgc {

bool GCObject::trace(GC*, std::size_t) { return false; }

void* GCObject::operator new(std::size_t bytes, GC* gc, uint32_t flags) { return gc->alloc(bytes, flags); }

void GCObject::operator delete(void* memory, GC* gc, uint32_t) { gc->free(memory); }

// No collector is passed in, so the memory's header supplies it.
void GCObject::operator delete(void* memory) {
    if (memory != nullptr) GC::headerOf(memory)->gc->free(memory);
}

}  // namespace pelgc
